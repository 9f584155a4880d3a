#include "platform/posix/save_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/end_signals.h"
#include "platform/posix/link_walk_posix.h"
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

// What the lock is taken on: the regular file the path leads to, through the links the
// guard on links lets the user follow, or the folder it would be made in while there is
// none. Nothing where the path leads to something else (a FIFO, a device, a folder),
// which is not opened at all: opening a device may act on it, and the check refuses
// it; nor where the links cannot be followed, which the check and the write report.
struct LockObject {
    std::string path;
    bool folder = false;
};

std::optional<LockObject> lock_object(const std::string& path, const FileOps& ops) {
    FollowedPath followed;
    int error = 0;
    do
        error = follow_guarded_links(path, ops, followed);
    while (call_again(error));
    if (error != 0)
        return std::nullopt;
    if (!followed.exists)
        return LockObject{folder_of(followed.path), true};
    if (!S_ISREG(followed.info.st_mode))
        return std::nullopt;
    return LockObject{followed.path, false};
}

// Whether the locked descriptor is still what path leads to: the file itself, or the
// folder path's file would be made in while there is still no file.
bool still_named(const std::string& path, int fd, const FileOps& ops) {
    struct stat locked {};
    struct stat named {};
    const std::optional<LockObject> now = lock_object(path, ops);
    return now && ops.fstat(fd, &locked) == 0 && ops.stat(now->path.c_str(), &named) == 0 &&
           same_file(locked, named) && S_ISDIR(locked.st_mode) == now->folder;
}

// Opens what is to be locked; -1 where it cannot be opened as it was found.
int open_lock_object(const LockObject& object, int access, const FileOps& ops) {
    if (object.folder)
        return ops.open_folder(object.path.c_str());
    // Not blocking, and no terminal of the name becomes the program's own, should a
    // FIFO or a device have been put there since it was looked at.
    const int fd =
        ops.open(object.path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0);
    struct stat info {};
    if (fd >= 0 && (ops.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ops.close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SaveLock take_save_lock(const std::string& path, const FileOps& ops, int& held) {
    held = -1;
    // Nothing is written while the lock is taken: the end signals come through, so that
    // a folder that hangs (a share gone away) holds the save no more than the check's
    // read, and one that comes ends the wait for another copy's save. A call it cuts
    // short fails, and the lock with it.
    const EndSignalsThrough through;
    const SaveLock ended{SaveLock::Status::Failed, std::strerror(EINTR)};
    const auto nothing_to_lock = [&] {
        return pending_end_signal() != 0 ? ended : SaveLock{SaveLock::Status::Unlocked, {}};
    };
    for (int step = 0;; ++step) {
        const std::optional<LockObject> object = lock_object(path, ops);
        if (!object)
            return nothing_to_lock();
        int fd = open_lock_object(*object, O_RDONLY, ops);
        if (fd < 0)
            return nothing_to_lock();
        int locked = ops.flock(fd, LOCK_EX | LOCK_NB);
        // NFS makes flock a lock of the server's, which it gives exclusively only to a
        // file open for writing; a folder cannot be, and is no lock there.
        if (locked != 0 && errno == EBADF) {
            ops.close(fd);
            if (object->folder)
                return nothing_to_lock();
            fd = open_lock_object(*object, O_RDWR, ops);
            if (fd < 0)
                return nothing_to_lock();
            locked = ops.flock(fd, LOCK_EX | LOCK_NB);
            if (locked != 0 && errno == EBADF) {
                ops.close(fd);
                return nothing_to_lock();
            }
        }
        if (locked == 0) {
            if (still_named(path, fd, ops)) {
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
        // Nothing is written yet: an end signal, come before the wait or during it,
        // ends it.
        if (pending_end_signal() != 0)
            return ended;
        ops.sleep(kLockStepMilliseconds);
        if (pending_end_signal() != 0)
            return ended;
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
