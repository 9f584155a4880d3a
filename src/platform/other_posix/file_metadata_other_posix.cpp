// The POSIX systems other than Linux: no extended attributes, access lists or inode
// flags that a file store needs to carry.
#include <cerrno>

#include "platform/posix/file_metadata_posix.h"

namespace aspects {

int has_access_list(const char*) {
    return 0;
}

int remove_access_list(int) {
    return 0;
}

ssize_t list_attributes(const char*, char*, std::size_t) {
    errno = ENOTSUP;
    return -1;
}

ssize_t get_attribute(const char*, const char*, void*, std::size_t) {
    errno = ENOTSUP;
    return -1;
}

int set_attribute(int, const char*, const void*, std::size_t) {
    errno = ENOTSUP;
    return -1;
}

int get_inode_flags(const char*, unsigned*) {
    errno = ENOTTY;
    return -1;
}

int set_inode_flags(int, unsigned) {
    errno = ENOTTY;
    return -1;
}

unsigned carried_inode_flags() {
    return 0;
}

}  // namespace aspects
