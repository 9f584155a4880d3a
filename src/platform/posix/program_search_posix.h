// The path a typed program name stands for on POSIX, found as the DOS loader would
// find it: a drive prefix dropped, the current folder, then PATH, every letter matched
// regardless of case. Pure enough to test on a folder.
#pragma once

#include <optional>
#include <string>

namespace aspects {

// A drive prefix ("B:Q47") is the current folder, a name holding "/" is a path,
// otherwise the current folder and then PATH (split at ":") are searched; letters
// match regardless of case; a runnable file is preferred over one that is not.
// Nothing when no such file exists.
[[nodiscard]] std::optional<std::string> resolve_program(const std::string& typed,
                                                         const std::string& path_env);

}  // namespace aspects
