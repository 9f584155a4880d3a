/*
 * Follows the links of a path's last part hop by hop, then notes the folder reached, by number and
 * by real path, with the name in it.
 */
#include "platform/posix/file_place_posix.h"

#include <sys/stat.h>

#include <cstdlib>

#include "notation/text.h"
#include "platform/posix/paths_posix.h"

namespace aspects {

void note_place(const std::string& path, const FileOps& ops, FileRead& read) {
    std::string at = path;
    struct stat info {};
    for (int hops = 0; ops.lstat(at.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++hops) {
        std::string next;
        // A chain still on a link after kMaxLinkHops hops, as a loop is, leaves both fields unset.
        if (hops == kMaxLinkHops || next_in_link_chain(at, ops, next) != 0)
            return;
        at = std::move(next);
    }
    const std::string folder = folder_of(at);
    struct stat held {};
    if (ops.stat(folder.c_str(), &held) != 0)
        return;
    const std::string name = base_of(at);
    std::string folded = name;
    for (char& c : folded)
        c = ascii_upper(c);
    // With device 5 and inode 12, "data1.seq" gives "5:12/DATA1.SEQ".
    read.place = std::to_string(held.st_dev) + ":" + std::to_string(held.st_ino) + "/" + folded;
    if (char* real = ops.realpath(folder.c_str()); real != nullptr) {
        read.leads_to = join_path(real, name);
        std::free(real);
    } else {
        read.leads_to = at;
    }
}

}  // namespace aspects
