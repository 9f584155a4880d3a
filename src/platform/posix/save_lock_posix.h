// The lock that every copy of this program holds on POSIX for the whole of a save of
// DATA1.SEQ: flock on the file the name leads to, or on its folder while there is no
// file, which the kernel drops when the process ends, however it ends.
#pragma once

#include <string>

#include "data/file_store.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// Another copy's save is waited for this long at most, in steps: a save takes
// milliseconds, one on a slow disk or share some seconds.
inline constexpr unsigned kLockStepMilliseconds = 50;
inline constexpr int kLockSteps = 200;  // ten seconds in all

// Takes an exclusive flock for a save of the file at path, without blocking, tried
// every kLockStepMilliseconds while another holds it, kLockSteps times at most, or
// until an end signal comes (or is there when the wait begins). The object locked is
// the regular file that path leads to, through the links that the guard on links
// (link_walk_posix.h) lets the user follow, opened read-only (for writing where flock
// says EBADF, as NFS does for an exclusive lock), or the folder that file would be
// made in while nothing of that name exists; once locked it is checked to be still
// what the name leads to (a save by rename has put a new file in its place meanwhile),
// else it is let go and taken again. Held: held is the descriptor that holds it, for
// release_save_lock. Unlocked: the file system keeps no locks (flock fails with
// ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, or EBADF for a folder or a file that cannot be
// opened for writing either), or the name leads to no regular file (a FIFO, a device
// or a folder, which is never opened), or to nothing that can be opened: the save's
// check and write then report it. Failed: the wait ended (kLockedElsewhere, or the
// reason of EINTR for an end signal) or flock failed otherwise.
[[nodiscard]] SaveLock take_save_lock(const std::string& path, const FileOps& ops, int& held);

// Unlocks and closes held, where it is a descriptor; then it is -1.
void release_save_lock(int& held, const FileOps& ops);

}  // namespace aspects
