// What a file carries beside its content, owner and permission bits, where the system
// has it: extended attributes, access control lists and inode flags. platform/linux/
// defines these calls on Linux; on other systems platform/other_posix/ has none.
// They answer as the system calls they wrap (-1 and errno), as every call the save's
// table of calls holds does, so a test can fail them the same way.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace aspects {

// 1 when the file at path carries an access control list beyond its permission bits,
// which a new file would not get; 0 when not (always, where the system has none); -1
// and errno when that cannot be told.
[[nodiscard]] int has_access_list(const char* path);
// Takes off the open file's access control list, leaving its permission bits alone; 0
// where it has none or the system has none, else -1 and errno.
[[nodiscard]] int remove_access_list(int fd);

// The extended attributes, as listxattr, getxattr and fsetxattr (-1 and ENOTSUP where
// the system has none).
[[nodiscard]] ssize_t list_attributes(const char* path, char* names, std::size_t size);
[[nodiscard]] ssize_t get_attribute(const char* path, const char* name, void* value,
                                    std::size_t size);
[[nodiscard]] int set_attribute(int fd, const char* name, const void* value, std::size_t size);

// The inode flags (FS_IOC_GETFLAGS, as lsattr and chattr show and set them), of a file
// by its path and on an open one; -1 and errno when they cannot be had (ENOTTY or
// EOPNOTSUPP where the system or the file system has none).
[[nodiscard]] int get_inode_flags(const char* path, unsigned* flags);
[[nodiscard]] int set_inode_flags(int fd, unsigned flags);

// The flags that say how the file is to be kept (such as nodump), which a new file must
// carry to stand in for the old one: the others tell how the file system stores it
// (extents, inline data, encryption), or forbid writing it at all (immutable, append
// only). 0 where the system has none.
[[nodiscard]] unsigned carried_inode_flags();

}  // namespace aspects
