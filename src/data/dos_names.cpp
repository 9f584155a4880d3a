/*
 * Sorts a typed drive answer into default, letter or folder, and builds the file's DOS name and
 * its label in messages from that one classification.
 */
#include "data/dos_names.h"

#include "notation/shown_name.h"
#include "notation/text.h"

namespace aspects {

namespace {

// A drive letter, with or without its colon: "B" or "B:".
bool is_drive_letter(std::string_view text) {
    // The exact length of 2 matters: has_drive_prefix alone also accepts "B:PROG", which has to
    // count as a folder.
    return (text.size() == 1 && is_ascii_letter(text[0])) ||
           (text.size() == 2 && has_drive_prefix(text));
}

}  // namespace

DriveAnswer classify_drive(std::string_view answer) {
    std::string trimmed = trim_spaces(answer);
    if (trimmed.empty())
        return {};
    if (is_drive_letter(trimmed))
        return {DriveKind::Letter, ascii_upper(trimmed[0]), {}};
    return {DriveKind::Folder, 0, std::move(trimmed)};
}

std::string_view without_quotes(std::string_view path) {
    // A lone quote is its own front and back; without the length check, size() - 2 would wrap
    // around. The result views the caller's characters, so they must outlive it.
    if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
        path.back() == path.front())
        return path.substr(1, path.size() - 2);
    return path;
}

std::string data_file_name(std::string_view drive) {
    if (classify_drive(drive).kind == DriveKind::Default)
        drive = kDefaultDrive;
    // "B" and "B:" both name B:DATA1.SEQ.
    const bool has_colon = !drive.empty() && drive.back() == ':';
    return std::string(drive) + (has_colon ? "" : ":") + std::string(kDataFileName);
}

std::string data_file_label(std::string_view drive, std::string_view path) {
    if (classify_drive(drive).kind == DriveKind::Folder)
        return shown_name(path);
    return data_file_name(drive) + " (" + shown_name(path) + ")";
}

bool has_drive_prefix(std::string_view name) {
    // The length test comes first so that name[1] exists.
    return name.size() >= 2 && name[1] == ':' && is_ascii_letter(name[0]);
}

}  // namespace aspects
