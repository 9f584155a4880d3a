// Replacing a file's whole content on Windows so that a failure at any point leaves the
// old content, or says which file holds each table. The system calls come in through
// WindowsFileOps (file_calls_windows) so that tests can fail any step.
//
// The life cycle of a save on Windows:
//
// 1. A path that no file system takes (long_paths_windows) is refused as too long. A
//    folder or a read-only file of the name is refused, as opening it for writing
//    would be. An existing file is opened to learn its kind, its hard links and its
//    final path (GetFinalPathNameByHandleW), the file that symbolic links and junctions
//    lead to; that file is the one replaced, so that a link stays a link. Where the
//    system cannot tell the final path (Wine beyond MAX_PATH), the name may be a link
//    that nothing else reveals: the file is rewritten in place, as below.
// 2. A new file, or one with no other hard link, gets a temporary file beside it,
//    ASPxxxxxx.TMP, created new with the old file's hidden and system attributes. The
//    bytes are written and flushed to the disk and the file is closed. A failed write or
//    flush closes the handle, then deletes the file; the old file is untouched. Until
//    the replace, a crash deletes the file too (crash_restore_windows).
// 3. The temporary file takes the old one's place: ReplaceFileW with a backup name
//    beside it (ASPxxxxxx.BAK), or, where there was no old file, MoveFileExW with
//    write-through. A sharing violation or a denied access, which a virus scanner or an
//    indexer that has just opened the new file gives, is tried again for up to a second;
//    so is the delete of any file that the save made, and the opening of the old file.
// 4. A failed replace is undone from where it stopped. The old file still in place
//    (error 1176 among others): only the temporary file is deleted. The old file left
//    under the backup name (1177), or where it cannot be told whether the backup is
//    there: it is renamed back, which writes over nothing. A rename back that finds
//    the name taken again means that another program saved meanwhile: its file stays,
//    the temporary file, a copy of what is still in memory, is deleted, and the reason
//    says so. Where no step puts it right, the reason names the file that holds the old
//    table and the one that holds the new table. A file that holds the only copy of
//    either is never deleted.
// 5. Once the new file is in place, the backup is deleted.
//
// A file with other hard links, or whose final path is unknown, is rewritten in place
// instead, so that every name sees the new table; so is one that the replace cannot
// delete though it may be written (access denied, or held open without
// FILE_SHARE_DELETE for longer than the wait). Its old content is copied to a flushed
// ASPxxxxxx.TMP beside it (or held in memory only, where the folder takes no new file),
// which a crash deletes while it is written, since the old file is whole then; then the
// file is truncated, written and flushed. On a failure the old content is written back
// and the copy deleted; where that fails too, the reason names the copy. An old file in
// a folder that takes no new file is rewritten in place the same way.
//
// No path has a fixed size: every name is a std::wstring, and a long one is used in its
// \\?\ form.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"
#include "platform/windows/file_calls_windows.h"

namespace aspects {

// Replaces the content of the file at path (a full path) with bytes, by the life cycle
// told at the top of safe_write_windows.cpp. Failed: the old content is in the file
// (unless the reason says where it is) and no other file is left. WrittenNotDurable:
// the new content is in place, but the system did not confirm it on the disk.
[[nodiscard]] FileWrite replace_file_windows(const std::wstring& path, std::string_view bytes,
                                             const WindowsFileOps& ops = windows_file_ops());

}  // namespace aspects
