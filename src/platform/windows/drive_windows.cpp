#include "platform/windows/drive_windows.h"

#include "data/dos_names.h"
#include "notation/cp437.h"
#include "notation/text.h"

namespace aspects {

std::string data_file_location(std::string_view drive,
                               const std::function<bool(char letter)>& drive_exists) {
    const std::string answer = trim_spaces(drive);
    if (answer.empty())
        return std::string(kDataFileName);
    if (is_drive_letter(answer)) {
        const char letter = ascii_upper(answer[0]);
        if (!drive_exists(letter))
            return std::string(kDataFileName);
        return std::string{letter, ':'} + std::string(kDataFileName);
    }
    // A folder typed in code page 437 letters.
    std::string folder = cp437_to_utf8(answer);
    const char last = folder.back();
    if (last != '\\' && last != '/' && last != ':')
        folder += '\\';
    return folder + std::string(kDataFileName);
}

}  // namespace aspects
