// The lock that every copy of this program holds on Windows for the whole of a save of
// DATA1.SEQ: a byte-range lock beyond the end of the file the name leads to, which
// no reader of the file meets and the system drops when the process ends.
#pragma once

#include <windows.h>

#include <string>

#include "data/file_store.h"
#include "platform/windows/file_calls_windows.h"

namespace aspects {

// Another copy's save is waited for this long at most, in steps: a save takes
// milliseconds, one on a slow disk or share some seconds.
inline constexpr DWORD kLockStepMilliseconds = 50;
inline constexpr int kLockSteps = 200;  // ten seconds in all
// The byte locked: far beyond the end of any DATA1.SEQ (the load takes at most 1 MiB),
// so that reading and writing the file, by this program or another, never meets it.
inline constexpr ULONGLONG kLockOffset = 1ull << 30;

// Takes the lock for a save of the file at path (a full path), without blocking, tried
// every kLockStepMilliseconds while another holds it, kLockSteps times at most, or
// until an end event comes (or is there when the wait begins). The file is opened for reading,
// shared for everything, so that the save's own opens, its replace and other programs' reads go on;
// once locked it is checked to be still the file the name leads to (its volume serial and file
// index), else it is let go and the new one taken. Held: held is the handle, for release_save_lock.
// Unlocked: nothing of the name can be opened (a file to be made anew, whose move into place
// refuses a name taken meanwhile; the check and the write report the rest), or the file system
// keeps no locks. Failed: the wait ended (kLockedElsewhere) or the lock failed otherwise.
[[nodiscard]] SaveLock take_save_lock(const std::wstring& path, const WindowsFileOps& ops,
                                      HANDLE& held);

// Unlocks and closes held, where it is a handle; then it is INVALID_HANDLE_VALUE.
void release_save_lock(HANDLE& held, const WindowsFileOps& ops);

}  // namespace aspects
