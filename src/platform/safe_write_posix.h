// Replacing a file's whole content so that a failure at any point leaves the old
// file as it was: a temporary file beside the target, written, synced and renamed
// over it. The system calls come in through FileOps so that tests can fail any step.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace aspects {

// The calls a safe write makes, each with the meaning and errno of its POSIX namesake.
struct FileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, std::size_t size);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* existing, const char* new_path);
    int (*unlink)(const char* path);
    int (*open_folder)(const char* path);  // read-only, for fsync of the folder
    int (*lstat)(const char* path, struct stat* info);
    ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
    int (*may_write)(const char* path);  // access(path, W_OK) for the effective user
    int (*fchown)(int fd, uid_t owner, gid_t group);
};

// The real POSIX calls.
const FileOps& posix_file_ops();

// Replaces the content of the file at path (of the file a symbolic link finally
// names, so that the link stays) with bytes, keeping its permission bits and, where
// the user may, its owner. A file the user may not write is refused, as opening it
// for writing would be: the rename must not get round its permissions. Returns
// the reason (strerror text) on failure; the old file is then as it was and no
// temporary file is left.
std::optional<std::string> write_file_atomically(const std::string& path, std::string_view bytes,
                                                 const FileOps& ops = posix_file_ops());

}  // namespace aspects
