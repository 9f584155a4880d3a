// The terminal as the program sees it: shows the virtual screen, reads keys, beeps.
// Each platform's terminal and the scripted keyboard of the tests implement it.
#pragma once

#include <stdexcept>
#include <string>

#include "console/pc_keys.h"
#include "console/screen.h"

namespace aspects {

// Thrown by read_key when the session must end: the keyboard went away for good, or
// a signal asked the program to end. Carries the exit status to end with. Thrown, not
// returned: keys are read in a dozen places deep in the screens (line entry, each
// question and menu), and a returned end would have to be passed up unchanged through
// every one of them and their loops; thrown, it ends them all at once and reaches
// main, which ends as it says. Nothing between holds anything to undo: the table's
// changes are only in memory, and the terminal is restored by its own destructor.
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
    // Blocks until the keyboard gives something, and returns the key. An empty key
    // means nothing to act on (a resize, a sequence that names no PC key): show the
    // screen and ask again. Throws SessionEnd when the session must end.
    [[nodiscard]] virtual Key read_key() = 0;
    virtual void beep() = 0;
    // The next show draws the whole terminal again, whatever it holds now, with the
    // terminal's modes set again as the program needs them.
    virtual void repaint() = 0;
};

}  // namespace aspects
