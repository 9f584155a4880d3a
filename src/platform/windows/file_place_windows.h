// Where the file that a path names lies on Windows: the folder that holds the file the
// path finally leads to (through links, junctions and drive letters mapped to folders),
// by its volume serial and file index, and the file's name in it, so that a save can
// tell a file put in the loaded one's place from a name that now leads elsewhere.
#pragma once

#include <windows.h>

#include <string>

#include "data/file_store.h"
#include "platform/windows/file_calls_windows.h"

namespace aspects {

// Sets read's place and leads_to for path (a full path): the final path of the file
// (GetFinalPathNameByHandleW), or of its folder where there is no file, gives the
// folder, told by its volume serial and file index, and the name, in upper case as
// Windows matches names; leads_to is that final path as the user reads it. Both stay
// empty where the system cannot tell.
void note_place(const std::wstring& path, const WindowsFileOps& ops, FileRead& read);

}  // namespace aspects
