// Following a path through its symbolic links as Linux does where it guards links
// (protected_symlinks), on every system and for every link the path passes through:
// in a sticky folder that others may write, such as /tmp, only a link of the user's
// own or of the folder's owner is followed.
#pragma once

#include <string>

#include "platform/posix/file_ops_posix.h"

namespace aspects {

// Where a path leads once every symbolic link in it is followed: a path through
// folders alone to its last part, which is no link, and that part as lstat tells it.
struct FollowedPath {
    std::string path;
    bool exists = false;  // the last part may be a file still to be made
    struct stat info {};  // when it exists
};

// Follows every symbolic link in path, in any of its parts, into followed. Each link
// must be one the guard lets the user follow: another user's link in a sticky folder
// that others may write is refused (EACCES) unless the folder is that user's, as
// another user may have put it there to lead a read or a save elsewhere. Returns errno,
// or 0: ENOENT for a folder on the way that is missing, ELOOP past kMaxLinkHops links,
// ENAMETOOLONG for a path (or a link's destination and the rest of the path) longer
// than the system takes. The calls go through ops.
[[nodiscard]] int follow_guarded_links(const std::string& path, const FileOps& ops,
                                       FollowedPath& followed);

}  // namespace aspects
