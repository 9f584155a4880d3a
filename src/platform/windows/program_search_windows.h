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

// What the search asks the system, each question a callback: which drive letters
// stand for a drive, whether a path names a file (not a folder), and whether the
// search for a name without a folder looks in the current folder first, as the system
// says for that name (NeedCurrentDirectoryForExePathW: not while the variable
// NoDefaultCurrentDirectoryInExePath is set).
struct ProgramSearchQuestions {
    std::function<bool(char letter)> drive_exists;
    std::function<bool(const std::string& path)> is_file;
    std::function<bool(const std::string& name)> current_folder_searched;
};

// The paths, in the order they are tried, that a typed name (UTF-8, without the quotes
// the user may have typed around it) may stand for:
// with a drive prefix ("B:Q47") only that drive's current folder, or the current
// folder when there is no such drive, as at the drive prompt; with a "\" or "/"
// only that path; otherwise the current folder where the system says so, and then
// each folder of PATH (split at
// ";" outside double quotes, quotes dropped, empty entries skipped). The extensions are
// those of PATHEXT that CreateProcessW can start (.COM, .EXE, .BAT, .CMD), in PATHEXT's
// order. In each place a name that ends in one of them is taken as it is, any other
// gets each of them in turn. Letter case is the file system's business, which ignores
// it.
[[nodiscard]] std::vector<std::string> program_candidates(std::string_view typed,
                                                          std::string_view path_env,
                                                          std::string_view path_ext,
                                                          const ProgramSearchQuestions& system);

// Whether the program found at path may be started, failed with the reason for a
// batch file (.BAT or .CMD), which cmd.exe runs, whose path holds a character that
// cmd.exe would expand or take as special there ("%", "!", "^" or a double quote).
[[nodiscard]] Outcome batch_check(std::string_view path);

// The first candidate that the system says is a file, not a folder; nothing when none
// is.
[[nodiscard]] std::optional<std::string> resolve_program(std::string_view typed,
                                                         std::string_view path_env,
                                                         std::string_view path_ext,
                                                         const ProgramSearchQuestions& system);

}  // namespace aspects
