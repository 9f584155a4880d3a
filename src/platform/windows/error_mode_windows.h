// The process's error mode on Windows: while the program runs, a drive with no medium
// or a file that cannot be opened gives an error, not a dialog that the program would
// wait behind; a program handed over to gets the mode this one was started with.
#pragma once

namespace aspects {

// Adds SEM_FAILCRITICALERRORS and SEM_NOOPENFILEERRORBOX to the mode, keeping the one
// the program was started with; only the first call keeps it.
void quiet_critical_errors();
// Gives back the mode the program was started with, where quiet_critical_errors set
// another.
void restore_error_mode();

}  // namespace aspects
