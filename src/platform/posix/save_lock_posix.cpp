#include "platform/posix/save_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/end_signals.h"
#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

// The errors with which a file system says that it keeps no locks.
bool keeps_no_locks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS ||
           error == EINVAL;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the locked descriptor is still what path leads to: the file itself, or, for
// a folder, the folder path's file would be made in while there is still no file.
bool still_named(const std::string& path, int fd, bool folder, const FileOps& ops) {
    struct stat locked {};
    struct stat named {};
    if (ops.fstat(fd, &locked) != 0)
        return false;
    if (!folder)
        return ops.stat(path.c_str(), &named) == 0 && same_file(locked, named);
    if (ops.stat(path.c_str(), &named) == 0 || errno != ENOENT)
        return false;
    return ops.stat(folder_of(path).c_str(), &named) == 0 && same_file(locked, named);
}

}  // namespace

SaveLock take_save_lock(const std::string& path, const FileOps& ops, int& held) {
    held = -1;
    // An end signal that comes while the save waits ends the wait; one noted before
    // is the caller's to act on.
    const bool ending_before = pending_end_signal() != 0;
    for (int step = 0;; ++step) {
        // Not blocking, so that a FIFO of the name cannot hang the save; the check
        // then refuses it.
        bool folder = false;
        int fd = ops.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
        if (fd < 0 && errno == ENOENT) {
            folder = true;
            fd = ops.open_folder(folder_of(path).c_str());
        }
        if (fd < 0)
            return {SaveLock::Status::Unlocked, {}};
        int locked = ops.flock(fd, LOCK_EX | LOCK_NB);
        // NFS makes flock a lock of the server's, which it gives exclusively only to a
        // file open for writing; a folder cannot be, and is no lock there.
        if (locked != 0 && errno == EBADF) {
            ops.close(fd);
            if (folder)
                return {SaveLock::Status::Unlocked, {}};
            fd = ops.open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
            if (fd < 0)
                return {SaveLock::Status::Unlocked, {}};
            locked = ops.flock(fd, LOCK_EX | LOCK_NB);
            if (locked != 0 && errno == EBADF) {
                ops.close(fd);
                return {SaveLock::Status::Unlocked, {}};
            }
        }
        if (locked == 0) {
            if (still_named(path, fd, folder, ops)) {
                held = fd;
                return {SaveLock::Status::Held, {}};
            }
            // A new file in its place: let go, and lock that one.
            ops.close(fd);
            if (step == kLockSteps)
                return {SaveLock::Status::Failed, kLockedElsewhere};
            continue;
        }
        const int error = errno;
        ops.close(fd);
        if (keeps_no_locks(error))
            return {SaveLock::Status::Unlocked, {}};
        if (error != EWOULDBLOCK && error != EINTR)
            return {SaveLock::Status::Failed, std::strerror(error)};
        if (step == kLockSteps)
            return {SaveLock::Status::Failed, kLockedElsewhere};
        {
            // Nothing is written yet: an end signal may end the wait.
            const EndSignalsThrough through;
            ops.sleep(kLockStepMilliseconds);
        }
        if (!ending_before && pending_end_signal() != 0)
            return {SaveLock::Status::Failed, std::strerror(EINTR)};
    }
}

void release_save_lock(int& held, const FileOps& ops) {
    if (held < 0)
        return;
    ops.flock(held, LOCK_UN);
    ops.close(held);
    held = -1;
}

}  // namespace aspects
