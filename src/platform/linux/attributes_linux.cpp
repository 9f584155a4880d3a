/*
 * Asks Linux about access lists and extended attributes, reading by path and changing through an
 * open descriptor.
 */
#include <sys/xattr.h>

#include <cerrno>
#include <initializer_list>

#include "platform/posix/file_metadata_posix.h"

namespace aspects {

// The access control lists of Linux, POSIX draft and NFSv4 alike, are extended
// attributes of these names.
int has_access_list(const char* path) {
    for (const char* name : {"system.posix_acl_access", "system.nfs4_acl"}) {
        if (::getxattr(path, name, nullptr, 0) >= 0)
            return 1;
        // Either error means this list is absent, so the next name is tried; others leave the
        // answer unknown.
        if (errno != ENODATA && errno != ENOTSUP)
            return -1;
    }
    return 0;
}

int remove_access_list(int fd) {
    // A list that was never there counts as removed.
    if (::fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA || errno == ENOTSUP)
        return 0;
    return -1;
}

ssize_t list_attributes(const char* path, char* names, std::size_t size) {
    return ::listxattr(path, names, size);
}

ssize_t get_attribute(const char* path, const char* name, void* value, std::size_t size) {
    return ::getxattr(path, name, value, size);
}

int set_attribute(int fd, const char* name, const void* value, std::size_t size) {
    // Flags of 0 create the attribute or replace its value.
    return ::fsetxattr(fd, name, value, size, 0);
}

}  // namespace aspects
