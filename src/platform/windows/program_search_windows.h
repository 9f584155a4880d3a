// The program a typed name stands for on Windows, found as the DOS loader finds it:
// the candidates in the loader's order, and the first of them that is a file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aspects {

// The extensions tried when PATHEXT is not set.
inline constexpr std::string_view kDefaultPathExt = ".COM;.EXE;.BAT;.CMD";

// The paths, in the order they are tried, that a typed name (UTF-8) may stand for:
// with a drive prefix ("B:Q47") only that drive's current folder, or the current
// folder when there is no such drive, as at the drive prompt; with a "\" or "/"
// only that path; otherwise the current folder and then each folder of PATH (split at
// ";", quotes dropped, empty entries skipped). In each place a name that ends in an
// extension of PATHEXT is taken as it is, any other gets each of those extensions in
// turn. Letter case is the file system's business, which ignores it.
std::vector<std::string> program_candidates(std::string_view typed, std::string_view path_env,
                                            std::string_view path_ext,
                                            const std::function<bool(char letter)>& drive_exists);

// The first candidate that is a regular file; nothing when none is.
std::optional<std::string> resolve_program(std::string_view typed, std::string_view path_env,
                                           std::string_view path_ext,
                                           const std::function<bool(char letter)>& drive_exists);

}  // namespace aspects
