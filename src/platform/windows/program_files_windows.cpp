/*
 * Answers the program search's questions from the live system, with paths and names turned from
 * UTF-8 into wide text for the Win32 calls.
 */
#include "platform/windows/program_files_windows.h"

#include <windows.h>

#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"
#include "platform/windows/volumes_windows.h"

namespace aspects {

bool is_program_file(const std::string& path) {
    // The path is made full first because long_path_form gives a relative one back unchanged,
    // however long it is.
    const DWORD attributes = GetFileAttributesW(long_path_form(full_path(to_wide(path))).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool searches_current_folder(const std::string& name) {
    return NeedCurrentDirectoryForExePathW(to_wide(name).c_str()) != FALSE;
}

ProgramSearchQuestions windows_program_search_questions() {
    return {[](char letter) { return drive_exists(letter, windows_file_ops()); }, is_program_file,
            searches_current_folder};
}

}  // namespace aspects
