// The system's answers to the search for a typed program (program_search_windows):
// whether a path names a file that a program can be started from, and whether the
// search looks in the current folder; and all of them as the search's questions.
#pragma once

#include <string>

#include "platform/windows/program_search_windows.h"

namespace aspects {

// True when path (UTF-8, relative or full) names a file, not a folder, that exists.
[[nodiscard]] bool is_program_file(const std::string& path);

// Whether the search for the program name (UTF-8) looks in the current folder, as the
// system asks programs that search for themselves to tell it: not while the variable
// NoDefaultCurrentDirectoryInExePath is set (NeedCurrentDirectoryForExePathW).
[[nodiscard]] bool searches_current_folder(const std::string& name);

// The search's questions answered by this system: drive_exists (volumes_windows, by
// the real file calls), is_program_file and searches_current_folder.
[[nodiscard]] ProgramSearchQuestions windows_program_search_questions();

}  // namespace aspects
