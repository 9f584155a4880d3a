// Replacing a file's whole content so that a failure at any point leaves the old
// content: by a temporary file renamed over the old one, or by a rewrite in place
// where a new file could not carry everything the old one has. The system calls come
// in through FileOps so that tests can fail any step.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// Replaces the content of the file at path with bytes.
//
// What it does:
// - Follows symbolic links to the file they finally name, which is the one replaced,
//   so that a link stays a link.
// - Refuses a file that is not a regular one, and one the user may not write: the
//   rename must not get round its permissions.
// - A new file, or an old one with one name, no access control list, and an owner,
//   group, permission bits, extended attributes and inode flags that a new file can
//   carry, is replaced by rename.
// - Any other old file is rewritten in place, so that its owner, group, access lists
//   and other names stay.
//
// The order of calls, by rename:
// 1. Create a temporary file beside it, which a crash from here on removes; give it
//    the old file's owner and group, then its permission bits (a change of owner
//    clears the set-ID bits), then its extended attributes and inode flags.
// 2. Write the bytes, sync, close.
// 3. Rename the temporary file over the old one, then sync the folder.
//
// The order of calls, in place:
// 1. Open the old file, check it is still a regular file, read its content.
// 2. Write a synced copy of that content beside it (held in memory only where the
//    folder takes no new file), which a crash removes until step 3 begins.
// 3. Truncate the old file, write the bytes, sync, close; remove the copy.
//
// What each result leaves:
// - Written: the new content is in place and synced; no other file is left.
// - WrittenNotDurable: the new content is in place, but the system could not sync it
//   (or the folder) to the disk.
// - Failed: the old content as it was and no temporary file left; except where a
//   rewrite in place failed and the old content could not be written back either,
//   when the reason names the copy that holds it.
[[nodiscard]] FileWrite replace_file(const std::string& path, std::string_view bytes,
                                     const FileOps& ops = posix_file_ops());

}  // namespace aspects
