// Whether a path names a file that a program can be started from, as the file system
// tells it: the check behind the search for a typed program name.
#pragma once

#include <string>

namespace aspects {

// True when path (UTF-8, relative or full) names a file, not a folder, that exists.
[[nodiscard]] bool is_program_file(const std::string& path);

// Whether the search for the program name (UTF-8) looks in the current folder, as the
// system asks programs that search for themselves to tell it: not while the variable
// NoDefaultCurrentDirectoryInExePath is set (NeedCurrentDirectoryForExePathW).
[[nodiscard]] bool searches_current_folder(const std::string& name);

}  // namespace aspects
