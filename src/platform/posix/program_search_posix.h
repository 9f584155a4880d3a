// The path a typed program name stands for on POSIX, found as the DOS loader would
// find it: a drive prefix dropped, the current folder, then PATH, every letter matched
// regardless of case. Pure enough to test on a folder.
#pragma once

#include <optional>
#include <string>

#include "data/data_location.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// A drive prefix ("B:Q47") is the current folder, a name holding "/" is a path,
// otherwise the current folder and then PATH (split at ":") are searched; letters
// match regardless of case; a runnable file is preferred over one that is not.
// Nothing when no such file exists, with the reason where the current folder (or a
// folder of a path typed) could not be read to its end, so that a name it may hold in
// another case is not taken for missing without a word. The folders are read through
// ops.
[[nodiscard]] NameLookup resolve_program(const std::string& typed, const std::string& path_env,
                                         const FileOps& ops = posix_file_ops());

}  // namespace aspects
