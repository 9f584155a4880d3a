/*
 * Gives the file store its system calls through one table of function pointers, mostly lambdas
 * that pass their arguments straight on, with the metadata calls taken as they are. Beside the
 * table stands the rule for interrupted calls: call_again decides by the error and the noted end
 * signal, and read_retrying loops over the table's read entry by that rule. Both read errno, so
 * nothing may run between a failed call and the moment its errno is taken.
 */
#include "platform/posix/file_ops_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/end_signals.h"
#include "platform/posix/file_metadata_posix.h"

namespace aspects {

namespace {

// fsync, or on systems where fsync only reaches the drive's cache (macOS), F_FULLFSYNC,
// which asks the drive to write its cache too; fsync where the file system refuses it.
int sync_to_storage(int fd) {
#ifdef F_FULLFSYNC
    // Where the drive refuses this command, control falls through, and the result and errno are
    // those of fsync alone.
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return 0;
#endif
    return ::fsync(fd);
}

}  // namespace

const FileOps& posix_file_ops() {
    // Built on the first call and kept until the program ends, so a reference to it may be held
    // for as long as a store lives. The unary plus turns each captureless lambda into the plain
    // function pointer that its field takes.
    static const FileOps ops = {
        .open = +[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .read = +[](int fd, void* bytes, std::size_t size) { return ::read(fd, bytes, size); },
        .write =
            +[](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
        .fsync = sync_to_storage,
        .fchmod = +[](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        .close = +[](int fd) { return ::close(fd); },
        .rename = +[](const char* from, const char* to) { return ::rename(from, to); },
        .unlink = +[](const char* path) { return ::unlink(path); },
        .open_folder =
            +[](const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
        .stat = +[](const char* path, struct stat* info) { return ::stat(path, info); },
        .lstat = +[](const char* path, struct stat* info) { return ::lstat(path, info); },
        .fstat = +[](int fd, struct stat* info) { return ::fstat(fd, info); },
        .readlink = +[](const char* path, char* buffer,
                        std::size_t size) { return ::readlink(path, buffer, size); },
        .realpath = +[](const char* path) { return ::realpath(path, nullptr); },
        .opendir = +[](const char* path) { return ::opendir(path); },
        .readdir = +[](DIR* folder) { return ::readdir(folder); },
        .closedir = +[](DIR* folder) { return ::closedir(folder); },
        .may_write =
            +[](const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); },
        .fchown = +[](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
        .ftruncate = +[](int fd, off_t length) { return ::ftruncate(fd, length); },
        .lseek = +[](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); },
        .fcntl = +[](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
        .has_access_list = has_access_list,
        .remove_access_list = remove_access_list,
        .list_attributes = list_attributes,
        .get_attribute = get_attribute,
        .set_attribute = set_attribute,
        .get_inode_flags = get_inode_flags,
        .set_inode_flags = set_inode_flags,
        .flock = +[](int fd, int operation) { return ::flock(fd, operation); },
        .sleep =
            +[](unsigned milliseconds) {
                // The nanoseconds must stay below one second, hence the split: 1500 ms becomes 1 s
                // and 500000000 ns. A signal ends the pause early and the rest is not slept, so a
                // caller cannot count on the full time.
                const timespec pause{static_cast<time_t>(milliseconds / 1000),
                                     static_cast<long>(milliseconds % 1000) * 1000000L};
                ::nanosleep(&pause, nullptr);
            },
    };
    return ops;
}

bool call_again(int error) {
    // An error other than EINTR answers false without asking about signals; EINTR from a resize,
    // with no end signal noted, answers true.
    return error == EINTR && pending_end_signal() == 0;
}

ssize_t read_retrying(int fd, void* bytes, std::size_t size, const FileOps& ops,
                      EndSignalDuringRead end_signal) {
    for (;;) {
        const ssize_t got = ops.read(fd, bytes, size);
        const int error = errno;
        // A count of 0 (end of file) or one short of size goes back as it is: this makes one
        // successful read and does not fill the buffer.
        if (got >= 0 || error != EINTR)
            return got;
        // With Waits the test stops at its first half, so the loop reads again even while an end
        // signal is pending.
        if (end_signal == EndSignalDuringRead::EndsIt && !call_again(error)) {
            errno = error;  // as the read left it, whatever the question of signals did
            return got;
        }
    }
}

}  // namespace aspects
