// The program a typed name stands for on Windows, found as the DOS loader finds it:
// the candidates in the loader's order, and the first of them that is a file. Pure:
// the system is asked through the callbacks, so that the rules are tested anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace aspects {

// The extensions of the programs that CreateProcessW starts, and those tried when
// PATHEXT names none of them.
inline constexpr std::string_view kDefaultPathExt = ".COM;.EXE;.BAT;.CMD";

// Whether the search for a name without a folder looks in the current folder first,
// as the system says for it (NeedCurrentDirectoryForExePathW: not while
// NoDefaultCurrentDirectoryInExePath is set); none given means it does.
using CurrentFolderSearched = std::function<bool(const std::string& name)>;

// The paths, in the order they are tried, that a typed name (UTF-8, without the quotes
// the user may have typed around it) may stand for:
// with a drive prefix ("B:Q47") only that drive's current folder, or the current
// folder when there is no such drive, as at the drive prompt; with a "\" or "/"
// only that path; otherwise the current folder where current_folder_searched says so,
// and then each folder of PATH (split at
// ";" outside double quotes, quotes dropped, empty entries skipped). The extensions are
// those of PATHEXT that CreateProcessW can start (.COM, .EXE, .BAT, .CMD), in PATHEXT's
// order. In each place a name that ends in one of them is taken as it is, any other
// gets each of them in turn. Letter case is the file system's business, which ignores
// it.
[[nodiscard]] std::vector<std::string> program_candidates(
    std::string_view typed, std::string_view path_env, std::string_view path_ext,
    const std::function<bool(char letter)>& drive_exists,
    const CurrentFolderSearched& current_folder_searched = nullptr);

// Whether the program found at path may be started, failed with the reason for a
// batch file (.BAT or .CMD), which cmd.exe runs, whose path holds a character that
// cmd.exe would expand or take as special there ("%", "!", "^" or a double quote).
[[nodiscard]] Outcome batch_check(std::string_view path);

// The first candidate that is_file says is a file, not a folder; nothing when none is.
[[nodiscard]] std::optional<std::string> resolve_program(
    std::string_view typed, std::string_view path_env, std::string_view path_ext,
    const std::function<bool(char letter)>& drive_exists,
    const std::function<bool(const std::string& path)>& is_file,
    const CurrentFolderSearched& current_folder_searched = nullptr);

}  // namespace aspects
