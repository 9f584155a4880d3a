// The terminal put back when the program crashes: the modes it had before the program
// changed them and the bytes that leave the program's screen modes, both kept ready
// at start, so that a signal handler needs only async-signal-safe calls to restore it.
#pragma once

#include <string_view>

namespace aspects {

// Keeps the modes of the terminal on fd as they are now, before it is set up.
void keep_terminal_modes(int fd);
// From now on a crash writes these bytes to that terminal and puts its modes back.
// Bytes too many for the handler's buffer are not kept; the modes still are.
void arm_crash_restore(std::string_view reset_bytes);
// The terminal has been restored the ordinary way: a crash now leaves it alone.
void disarm_crash_restore();
// Restores the terminal once, if armed. Async-signal-safe: called from the handlers of
// the crash signals.
void restore_terminal_after_crash();

}  // namespace aspects
