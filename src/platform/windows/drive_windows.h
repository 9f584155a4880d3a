// The drive answer on Windows: which DATA1.SEQ it names, as DOS named it. A drive
// letter is that drive's current folder, a letter that names no drive the current
// folder, anything else a folder path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace aspects {

// The path of DATA1.SEQ for a drive answer (code page 437), in UTF-8 and relative as
// typed, for the system to make whole: "B:DATA1.SEQ" for B or B: when drive B exists,
// "DATA1.SEQ" for an empty answer or a letter that names no drive, else the folder
// path and "\DATA1.SEQ". Spaces around the answer are dropped; a path in quotes is
// the path inside them, and the path of DATA1.SEQ itself (any case) its folder's.
[[nodiscard]] std::string data_file_location(std::string_view drive,
                                             const std::function<bool(char letter)>& drive_exists);

// The path of DATA1.SEQ in a folder given in UTF-8: the folder, a backslash unless it
// ends in a slash, a backslash or a drive's colon ("D:" is drive D's current folder),
// then the name; the name alone for an empty folder, the current one.
[[nodiscard]] std::string file_in_folder(std::string folder);

}  // namespace aspects
