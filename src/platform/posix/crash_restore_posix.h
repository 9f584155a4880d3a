// What a crash puts right: the terminal, with the modes it had before the program
// changed them and the bytes that leave the program's screen modes, both kept ready at
// start; and the temporary file of a save under way, named before it is written. So a
// signal handler needs only async-signal-safe calls (write, tcsetattr, unlink).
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
// Restores the terminal, if armed, and stays armed: for a stop, after which the program
// sets the terminal up again. Async-signal-safe.
void restore_terminal_for_stop();

// From now on until forgotten, a crash removes the file at path: the temporary file of
// a save by rename, which holds only the new table not yet in place.
void remove_after_crash(const char* path);
void forget_removal_after_crash();
// Removes that file, if one is named. Async-signal-safe.
void remove_temporary_file_after_crash();

// For as long as it lives, a crash removes the file at path.
class RemovedAfterCrash {
  public:
    explicit RemovedAfterCrash(const char* path) { remove_after_crash(path); }
    ~RemovedAfterCrash() { forget_removal_after_crash(); }
    RemovedAfterCrash(const RemovedAfterCrash&) = delete;
    RemovedAfterCrash& operator=(const RemovedAfterCrash&) = delete;
};

}  // namespace aspects
