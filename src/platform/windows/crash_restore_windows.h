// The console put back when the program crashes on Windows: an exception that nothing
// handles (an access violation among them), abort, or a C++ exception that no one
// catches. Each of them removes the temporary file of a save under way and puts the
// console back first, then the process ends as the crash would have ended it. The
// state to restore and the file's name are kept ready before, so the restore is
// plain calls.
#pragma once

#include "platform/windows/console_state_windows.h"

namespace aspects {

// From now on a crash puts this state back; it must stay alive until disarmed. The
// handlers are installed with the first call.
void arm_crash_restore(const SavedConsole& saved);
// The console has been restored the ordinary way: a crash now leaves it alone.
void disarm_crash_restore();
// Restores the armed state once; later calls, or calls when disarmed, do nothing.
void restore_console_after_crash();

// From now on until forgotten, a crash deletes the file at path: a file that a save
// made and holds nothing of value yet, named once it is created and before it is
// written: the new table not yet in place, or the copy of a file still whole.
void remove_after_crash(const wchar_t* path);
void forget_removal_after_crash();
// Deletes that file, if one is named, once; true where one was named.
bool remove_temporary_file_after_crash();

}  // namespace aspects
