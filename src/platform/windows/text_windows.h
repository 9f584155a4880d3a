// Text at the Win32 edge: UTF-8 to UTF-16 and back for the W calls, the system's own
// message text for an error code, and a path made whole by the system.
#pragma once

#include <string>
#include <string_view>

namespace aspects {

[[nodiscard]] std::wstring to_wide(std::string_view utf8);
[[nodiscard]] std::string to_utf8(std::wstring_view wide);

// The system's message for a Win32 error code (UTF-8), without its line end, and with
// each of its inserts ("%1") given as subject; "error" and the code when the system
// has no text for it.
[[nodiscard]] std::string system_message(unsigned long code, std::string_view subject = "the file");

// The full path the system makes of a relative one (from the current folder, or that
// of the path's drive); the path itself when the system cannot.
[[nodiscard]] std::wstring full_path(const std::wstring& path);

}  // namespace aspects
