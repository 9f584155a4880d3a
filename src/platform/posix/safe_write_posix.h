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
// - Follows symbolic links, in every part of the path, to the file they finally name,
//   which is the one replaced, so that a link stays a link; another user's link in a
//   sticky folder that others may write is refused (follow_guarded_links).
// - Refuses a file that is not a regular one, and one the user may not write: the
//   rename must not get round its permissions.
// - A new file, or an old one with one name, no access control list, and an owner,
//   group, permission bits, extended attributes and inode flags that a new file can
//   carry, is replaced by rename.
// - Any other old file is rewritten in place, so that its owner, group, access lists
//   and other names stay; so is one that cannot be replaced but may be written, as a
//   bind mount of it (the rename says EBUSY).
//
// The order of calls, by rename:
// 1. Create a temporary file beside it, which a crash from here on removes; give it
//    the old file's owner and group, take off an access list that the folder's default
//    one gave it, then give it the old one's extended attributes and inode flags.
// 2. Write the bytes, then set the permission bits (a write by a user clears the
//    set-ID bits, as a change of owner does), sync, close.
// 3. Rename the temporary file over the old one, then sync the folder.
//
// The order of calls, in place:
// 1. Open the old file, check it is still a regular file, read its content.
// 2. Write a synced copy of that content beside it (held in memory only where the
//    folder takes no new file), which a crash removes until step 3 begins.
// 3. Truncate the old file, write the bytes, sync, set the set-ID bits again for the
//    owner, close; remove the copy.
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
