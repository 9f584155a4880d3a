// Whether a path names a file that a program can be started from, as the file system
// tells it: the check behind the search for a typed program name.
#pragma once

#include <string>

namespace aspects {

// True when path (UTF-8, relative or full) names a file, not a folder, that exists.
[[nodiscard]] bool is_program_file(const std::string& path);

}  // namespace aspects
