// Replacing a file's whole content so that a failure at any point leaves the old
// content: by a temporary file renamed over the old one where the new file can be
// the old one's equal, else by a rewrite in place. The system calls come in through
// FileOps so that tests can fail any step.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "data/file_store.h"

namespace aspects {

// The reason given for a DATA1.SEQ that is a folder, a device, a FIFO or the like.
inline constexpr const char* kNotRegularFile = "not a regular file";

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
    int (*lstat)(const char* path, struct stat* info);
    int (*fstat)(int fd, struct stat* info);
    ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
    int (*may_write)(const char* path);  // access(path, W_OK) for the effective user
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*ftruncate)(int fd, off_t length);
    off_t (*lseek)(int fd, off_t offset, int whence);
    // 1 when the file carries an access control list beyond its permission bits, which
    // a new file would not get; 0 when not (always, where the system has none); -1 and
    // errno when that cannot be told.
    int (*has_access_list)(const char* path);
    // The extended attributes, as listxattr, getxattr and fsetxattr (ENOTSUP where the
    // system or the file system has none).
    ssize_t (*list_attributes)(const char* path, char* names, std::size_t size);
    ssize_t (*get_attribute)(const char* path, const char* name, void* value, std::size_t size);
    int (*set_attribute)(int fd, const char* name, const void* value, std::size_t size);
    // The inode flags of Linux, of a file by its path and on an open file (ENOTTY where
    // the system or the file system has none).
    int (*get_inode_flags)(const char* path, unsigned* flags);
    int (*set_inode_flags)(int fd, unsigned flags);
};

// The real POSIX calls.
const FileOps& posix_file_ops();

// Replaces the content of the file at path (of the file a symbolic link finally names,
// so that the link stays) with bytes.
//
// A new file, or an old one with no other hard link and no access control list whose
// owner, group, permission bits, extended attributes and inode flags a new file can
// carry, is replaced by a synced temporary file renamed over it; the folder is synced
// after. Any other old file is rewritten in place, so that
// its owner, group, access lists and hard links stay: a synced copy of the old content beside it
// (held in memory where the folder takes no new file), then truncate, write and sync; on failure
// the old content is written back, and the copy removed.
//
// A file the user may not write, or one that is not a regular file, is refused: the
// rename must not get round its permissions. Failed: the old content is as it was and
// no temporary file is left (unless the old content could not be written back, when
// the reason names the copy that holds it). WrittenNotDurable: the new content is in
// place, but the system could not sync it to the disk.
FileWrite replace_file(const std::string& path, std::string_view bytes,
                       const FileOps& ops = posix_file_ops());

}  // namespace aspects
