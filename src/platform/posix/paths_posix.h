// Host paths on POSIX: the home folder, joining a folder and a name, the folder and the
// last part of a path, the next step along a chain of symbolic links, and the answers
// to the DATA1.SEQ lookup's questions, with finding a name in a folder regardless of
// letter case, as DOS names match.
#pragma once

#include <optional>
#include <string>

#include "data/data_location.h"
#include "platform/posix/file_ops_posix.h"

namespace aspects {

// The user's home folder: HOME, else the one the user database gives the effective
// user; nothing when neither says.
[[nodiscard]] std::optional<std::string> home_folder();

// The path of name in folder; an empty folder is the current one, named as typed.
[[nodiscard]] std::string join_path(const std::string& folder, const std::string& name);
// The folder that holds path ("." for a bare name), and its last part.
[[nodiscard]] std::string folder_of(const std::string& path);
[[nodiscard]] std::string base_of(const std::string& path);

// The most symbolic links a chain may hold before it is refused (ELOOP), as the
// kernel's own limit.
inline constexpr int kMaxLinkHops = 40;

// The path that the symbolic link at link leads to, into next: its destination, read
// whole (readlink cuts a name to its buffer without saying so), as it stands where it
// is absolute, else in the link's folder. Returns errno, or 0; an empty destination
// is ENOENT.
[[nodiscard]] int next_in_link_chain(const std::string& link, const FileOps& ops,
                                     std::string& next);

// How the DATA1.SEQ lookup (data/data_location.h) asks about the files through ops:
// what stands at a path and what a folder holds, each call made again where a signal
// that is no end signal interrupted it; an error reading a folder is a failure with its
// reason, never the folder's end.
[[nodiscard]] LocationQuestions posix_location_questions(const FileOps& ops = posix_file_ops());

// The entry of that name and kind in the folder, by the rule of find_any_case:
// regardless of ASCII case, the exact name first, symbolic links followed; nothing where
// there is none, with the reason where the folder could not be read to its end.
[[nodiscard]] NameLookup find_in_folder(const std::string& folder, const std::string& name,
                                        EntryKind kind, const FileOps& ops = posix_file_ops());

}  // namespace aspects
