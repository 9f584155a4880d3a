// Whether a program found in the current folder may be started: not when someone
// other than the user or root could have put it there, by the rule with which git
// refuses a repository that another user owns.
#pragma once

#include <sys/types.h>

#include <string>

#include "base/outcome.h"

namespace aspects {

// The owner and permission bits of a file or folder, as stat gives them.
struct Ownership {
    uid_t owner = 0;
    mode_t mode = 0;
};

// Whether the user may start a program file in that folder, failed with the reason
// when not: the folder and the file must belong to the user or to root, and neither
// may be written by group or others, unless the folder is sticky (as /tmp is) and
// the file the user's own.
[[nodiscard]] Outcome trust_program(const Ownership& folder, const Ownership& file, uid_t user);

// The same for the program at path, found in the current folder, and the effective
// user; a file or folder that cannot be looked at is not started either.
[[nodiscard]] Outcome trust_program_here(const std::string& path);

}  // namespace aspects
