// The terminal as the program sees it: shows the virtual screen, reads keys, beeps.
// The ncurses terminal and the scripted keyboard of the tests implement it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "console/screen.h"

namespace aspects {

// A key text: one CP437 character, or a NUL and the PC scan code.
using Key = std::string;

inline Key scan_key(char code) {
    return Key{'\0', code};
}
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;

// Thrown when no key can ever come again: the terminal went away or a signal asked
// the program to end. Carries the exit status to end with.
struct InputClosed : std::runtime_error {
    int status;
    InputClosed(const std::string& why, int status_) : std::runtime_error(why), status(status_) {}
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    virtual void show(const Screen& screen) = 0;
    // The next key; blocks when wait is true, else nothing when none is waiting.
    virtual std::optional<Key> read_key(bool wait) = 0;
    virtual void beep() = 0;
};

}  // namespace aspects
