// Where the file that a path names lies on Windows: the final path of an open file, and
// the folder that holds the file the path finally leads to (through links, junctions
// and drive letters mapped to folders), by its volume serial and file index, and the
// file's name in it, so that a save can tell a file put in the loaded one's place from
// a name that now leads elsewhere.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "data/file_store.h"
#include "platform/windows/file_calls_windows.h"

namespace aspects {

// The final path of an open file or folder (GetFinalPathNameByHandleW), asked again
// where the name grew between the call that sizes it and the call that gives it: the
// path, or the error where there is none (the system's, or ERROR_FILENAME_EXCED_RANGE
// where it kept growing). The save's replace and the file's place both ask it so.
struct FinalPath {
    std::optional<std::wstring> path;
    DWORD error = ERROR_SUCCESS;
};
[[nodiscard]] FinalPath final_path_of(HANDLE handle, const WindowsFileOps& ops);

// Sets read's place and leads_to for path (a full path): the final path of the file
// (GetFinalPathNameByHandleW), or of its folder where there is no file, gives the
// folder, told by its volume serial and file index, and the name, in upper case as
// Windows matches names; leads_to is that final path as the user reads it. Both stay
// empty where the system cannot tell.
void note_place(const std::wstring& path, const WindowsFileOps& ops, FileRead& read);

}  // namespace aspects
