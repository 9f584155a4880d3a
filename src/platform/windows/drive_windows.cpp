#include "platform/windows/drive_windows.h"

#include "data/dos_names.h"
#include "notation/cp437.h"

namespace aspects {

std::string data_file_location(std::string_view drive,
                               const std::function<bool(char letter)>& drive_exists) {
    const DriveAnswer answer = classify_drive(drive);
    if (answer.kind == DriveKind::Default)
        return std::string(kDataFileName);
    if (answer.kind == DriveKind::Letter) {
        if (!drive_exists(answer.letter))
            return std::string(kDataFileName);
        return std::string{answer.letter, ':'} + std::string(kDataFileName);
    }
    // A folder typed in code page 437 letters, or pasted as Explorer copies a path: in
    // quotes, and the path of the file itself, which names the folder it is in.
    std::string path(without_quotes(cp437_to_utf8(answer.folder)));
    if (const std::size_t name_at = data_file_name_at(path); name_at != std::string::npos)
        path.resize(name_at);
    return file_in_folder(std::move(path));
}

std::string file_in_folder(std::string folder) {
    if (folder.empty())
        return std::string(kDataFileName);
    const char last = folder.back();
    if (last != '\\' && last != '/' && last != ':')
        folder += '\\';
    return folder + std::string(kDataFileName);
}

}  // namespace aspects
