// The inode flags of Linux (FS_IOC_GETFLAGS, as lsattr and chattr show and set them):
// read from a file by its path and set on an open one, so that a file that replaces
// another can be given the flags the old one had, such as nodump.
#pragma once

namespace aspects {

// The flags of the file at path; -1 and errno when they cannot be read (ENOTTY or
// EOPNOTSUPP where the file system has none).
int get_inode_flags(const char* path, unsigned* flags);
// Sets the flags of the open file; -1 and errno when they cannot be set.
int set_inode_flags(int fd, unsigned flags);

// The flags that say how the file is to be kept, which a new file must carry to stand
// in for the old one: the others tell how the file system stores it (extents, inline
// data, encryption), or forbid writing it at all (immutable, append only).
unsigned carried_inode_flags();

}  // namespace aspects
