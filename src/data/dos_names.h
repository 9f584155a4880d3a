// The DOS rules for the names the user types: the data file's name, an answer that
// names a drive by its letter, and a name that starts with a drive.
#pragma once

#include <string_view>

namespace aspects {

// The name of the aspect table's file, as the programs it serves open it.
inline constexpr std::string_view kDataFileName = "DATA1.SEQ";

// Whether the text is a drive letter, with or without its colon: "B" or "B:".
[[nodiscard]] bool is_drive_letter(std::string_view text);

// Whether a name starts with a drive letter and its colon, as "B:PROG.EXE" does.
[[nodiscard]] bool has_drive_prefix(std::string_view name);

}  // namespace aspects
