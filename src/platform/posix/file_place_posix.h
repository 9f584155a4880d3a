// Where the file that a path names lies on POSIX: the folder that holds the file the
// path finally leads to, by its device and inode, and the file's name in it, so that a
// save can tell a file put in the loaded one's place from a name that now leads into
// another folder.
#pragma once

#include <string>

#include "data/file_store.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// Sets read's place and leads_to for path: the symbolic links of its last part are
// followed to their end (links in its folders are followed by stat), the folder there
// is told by its device and inode, and the name by its ASCII letters in upper case, as
// DOS names match; leads_to is that folder's real path with the name. Both stay empty
// where the folder cannot be looked at; a missing file is no hindrance.
void note_place(const std::string& path, const FileOps& ops, FileRead& read);

}  // namespace aspects
