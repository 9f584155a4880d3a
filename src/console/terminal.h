// The terminal as the program sees it: shows the virtual screen, reads keys, beeps.
// Each platform's terminal and the scripted keyboard of the tests implement it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "console/pc_keys.h"
#include "console/screen.h"

namespace aspects {

// Thrown by read_key when the session must end: the keyboard went away for good, or
// a signal asked the program to end. Carries the exit status to end with.
struct SessionEnd : std::runtime_error {
    int status;
    SessionEnd(const std::string& why, int status_) : std::runtime_error(why), status(status_) {}
};

// The key of a character that code page 437 lacks (Alt+x in xterm sends ø, the € key
// sends €): no PC key gives it, so it means nothing outside line entry, where it beeps.
inline const Key kUntypableKey = scan_key('\0');

class Terminal {
  public:
    virtual ~Terminal() = default;
    virtual void show(const Screen& screen) = 0;
    // The next key; blocks when wait is true, else nothing when none is waiting.
    virtual std::optional<Key> read_key(bool wait) = 0;
    virtual void beep() = 0;
};

}  // namespace aspects
