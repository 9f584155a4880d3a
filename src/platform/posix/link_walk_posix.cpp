#include "platform/posix/link_walk_posix.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

// Whether the user may follow the link in folder, by the guard's rule. Returns errno,
// or 0.
int may_follow(const std::string& folder, const struct stat& link_info, const FileOps& ops) {
    if (link_info.st_uid == ::geteuid())
        return 0;
    struct stat folder_info {};
    if (ops.stat(folder.empty() ? "." : folder.c_str(), &folder_info) != 0)
        return errno;
    const bool guarded =
        (folder_info.st_mode & S_ISVTX) != 0 && (folder_info.st_mode & S_IWOTH) != 0;
    return guarded && link_info.st_uid != folder_info.st_uid ? EACCES : 0;
}

// The folder above at, which holds no link: ".." of a path that starts with ".." (or
// of the current folder) is one more "..".
std::string parent_of(const std::string& at) {
    if (at.empty() || at == ".." || at.ends_with("/.."))
        return join_path(at, "..");
    if (at == "/")
        return at;
    const std::string folder = folder_of(at);
    return folder == "." ? std::string() : folder;
}

}  // namespace

int follow_guarded_links(const std::string& path, const FileOps& ops, FollowedPath& followed) {
    std::string walk = path;  // what is still to be followed, from the top
    int hops = 0;
    for (;;) {
#ifdef PATH_MAX
        // Too long as a whole, as the system tells before it looks at any part.
        if (walk.size() >= PATH_MAX)
            return ENAMETOOLONG;
#endif
        std::string at = walk.starts_with("/") ? "/" : "";  // followed so far, no links
        std::size_t start = walk.find_first_not_of('/');
        bool restarted = false;
        while (start != std::string::npos && !restarted) {
            const std::size_t end = walk.find('/', start);
            const std::string part =
                walk.substr(start, end == std::string::npos ? end : end - start);
            const std::size_t next =
                end == std::string::npos ? end : walk.find_first_not_of('/', end);
            const bool last = next == std::string::npos;
            start = next;
            if (part == ".")
                continue;
            if (part == "..") {
                at = parent_of(at);
                continue;
            }
            const std::string here = join_path(at, part);
            struct stat info {};
            if (ops.lstat(here.c_str(), &info) != 0) {
                if (errno == ENOENT && last) {  // a file still to be made
                    followed = {here, false, {}};
                    return 0;
                }
                return errno;
            }
            if (!S_ISLNK(info.st_mode)) {
                at = here;
                if (last) {
                    followed = {here, true, info};
                    return 0;
                }
                continue;
            }
            if (hops++ == kMaxLinkHops)
                return ELOOP;
            if (const int error = may_follow(at, info, ops); error != 0)
                return error;
            std::string destination;
            if (const int error = next_in_link_chain(here, ops, destination); error != 0)
                return error;
            // The link's destination, then the rest of the path, followed from the top.
            walk = last ? destination : join_path(destination, walk.substr(next));
            restarted = true;
        }
        if (!restarted) {  // the path ends in "/", "." or "..": a folder
            followed.path = at.empty() ? "." : at;
            followed.exists = ops.lstat(followed.path.c_str(), &followed.info) == 0;
            return followed.exists ? 0 : errno;
        }
    }
}

}  // namespace aspects
