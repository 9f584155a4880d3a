// Whether a program found in the current folder may be started: not when someone
// other than the user or root could have put it there or changed it, by the rule with
// which git refuses a repository that another user owns, for the file that runs and
// every symbolic link that leads to it.
#pragma once

#include <sys/types.h>

#include <string>

#include "base/outcome.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// The owner and type and permission bits of a file, link or folder, as lstat gives them.
struct Ownership {
    uid_t owner = 0;
    mode_t mode = 0;
};

// Whether the user may start the program that entry (a file, or a symbolic link on the
// way to it) stands for in folder, failed with the reason when not: the folder and the
// entry must belong to the user or to root; no one else may write the folder, unless
// it is sticky (as /tmp is) and the entry the user's own; no one else may write a
// file. The reason names the entry and the folder by these names, as shown_name shows
// them, and says "its group" where only the group may write.
[[nodiscard]] Outcome trust_program(const Ownership& folder, const std::string& folder_name,
                                    const Ownership& entry, const std::string& entry_name,
                                    uid_t user);

// The program at path, found in the current folder, opened read-only and close-on-exec
// into fd for the effective user, once the file opened, the folder it is in, and every
// symbolic link on the way there and the folder of each pass trust_program. Failed with
// the reason, fd closed, when not; a file, link or folder that cannot be looked at is
// not started either. Every call goes through ops.
[[nodiscard]] Outcome open_trusted_program(const std::string& path, int& fd,
                                           const FileOps& ops = posix_file_ops());

}  // namespace aspects
