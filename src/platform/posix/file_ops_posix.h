// The system calls that the file store makes, as one table of named entries (after
// SQLite's os_unix.c), so that a test can fail, stall or count any of them; and the one
// rule for a call that a signal interrupted.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace aspects {

// The calls the file store makes, each with the meaning and errno of its POSIX namesake.
struct FileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* bytes, std::size_t size);
    ssize_t (*write)(int fd, const void* bytes, std::size_t size);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*open_folder)(const char* path);  // read-only, for fsync of the folder
    int (*stat)(const char* path, struct stat* info);
    int (*lstat)(const char* path, struct stat* info);
    int (*fstat)(int fd, struct stat* info);
    ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
    // realpath with no buffer: the path it makes is the caller's to free.
    char* (*realpath)(const char* path);
    // The entries of a folder, for finding a name in it regardless of case.
    DIR* (*opendir)(const char* path);
    dirent* (*readdir)(DIR* folder);
    int (*closedir)(DIR* folder);
    int (*may_write)(const char* path);  // access(path, W_OK) for the effective user
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*ftruncate)(int fd, off_t length);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fcntl)(int fd, int command, int argument);  // the commands that take an int
    // What a file carries beside its content: platform/posix/file_metadata_posix.h.
    int (*has_access_list)(const char* path);
    int (*remove_access_list)(int fd);
    ssize_t (*list_attributes)(const char* path, char* names, std::size_t size);
    ssize_t (*get_attribute)(const char* path, const char* name, void* value, std::size_t size);
    int (*set_attribute)(int fd, const char* name, const void* value, std::size_t size);
    int (*get_inode_flags)(const char* path, unsigned* flags);
    int (*set_inode_flags)(int fd, unsigned flags);
    // The save's lock (platform/posix/save_lock_posix.h), and the pause between its tries.
    int (*flock)(int fd, int operation);
    void (*sleep)(unsigned milliseconds);
};

// The real POSIX calls.
[[nodiscard]] const FileOps& posix_file_ops();

// Whether a call that failed with error is made again: one that a signal interrupted
// is, unless an end signal came, which the caller let through to cut it short.
[[nodiscard]] bool call_again(int error);

// Whether an end signal that is pending ends an interrupted read: where the caller let
// the end signals through to cut a read that hangs short, it does; where it holds them
// back, as a save does so that it finishes, a read is made again.
enum class EndSignalDuringRead { EndsIt, Waits };

// One read of fd into bytes, as ops.read makes it, made again where a signal
// interrupted it by the rule above. The bytes read, or -1 with errno set.
[[nodiscard]] ssize_t read_retrying(int fd, void* bytes, std::size_t size, const FileOps& ops,
                                    EndSignalDuringRead end_signal);

}  // namespace aspects
