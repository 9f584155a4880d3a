// Paths as the Windows file calls take them whatever their length, and as the user
// reads them: the \\?\ form and back, the lengths no file system takes, and a path's
// folder and name. Pure text rules, so that they are tested on every platform.
#pragma once

#include <string>

namespace aspects {

// A full path as the file calls take it whatever its length: one too long for the
// plain form gets its \\?\ form ("\\?\C:\...", "\\?\UNC\server\..."); any other
// path is given back as it is.
[[nodiscard]] std::wstring long_path_form(const std::wstring& path);
// A path as the user reads it: without the \\?\ that long_path_form or the system put
// before it.
[[nodiscard]] std::wstring plain_path(const std::wstring& path);

// Whether a path is longer than any Windows file system takes: one of its names (a
// file's or a folder's) longer than 255 characters, or the whole longer than the 32767
// of the long form. Such a path names nothing, and the file calls say only that they
// did not find it.
[[nodiscard]] bool beyond_path_limits(const std::wstring& path);

// The folder of a path with its separator, either slash, so that a drive's root stays
// its root folder ("\\?\R:\"), not the drive's volume ("\\?\R:"), and a name beside
// the path is the folder and that name; empty for a bare name.
[[nodiscard]] std::wstring folder_part(const std::wstring& path);
// The last name of a path, after its last separator; the whole of a bare name.
[[nodiscard]] std::wstring name_part(const std::wstring& path);

}  // namespace aspects
