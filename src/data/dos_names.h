// The DOS rules for the names the user types: the data file's name, what a drive
// answer names (the default, a drive letter or a folder), the DOS form of the file's
// name and how messages name it, and a program name that starts with a drive.
#pragma once

#include <string>
#include <string_view>

namespace aspects {

// The name of the aspect table's file, as the programs it serves open it.
inline constexpr std::string_view kDataFileName = "DATA1.SEQ";

// The drive an empty answer (or one of spaces only) names, as the prompt shows it.
inline constexpr std::string_view kDefaultDrive = "B";

// What a drive answer names, with the spaces around it dropped: nothing (the default
// drive), a drive letter with or without its colon ("B", "b:"), or anything else,
// which names a folder.
enum class DriveKind { Default, Letter, Folder };
struct DriveAnswer {
    DriveKind kind = DriveKind::Default;
    char letter = 0;     // the letter in upper case, for a Letter
    std::string folder;  // the answer without its spaces around, for a Folder
};
[[nodiscard]] DriveAnswer classify_drive(std::string_view answer);

// A folder answer as a file manager pastes a path: the path inside the double or
// single quotes around it, else the answer as it stands.
[[nodiscard]] std::string_view without_quotes(std::string_view path);

// The DOS form of the file's name: the drive answer then ":DATA1.SEQ", with one colon
// for an answer that ends in its own; the default drive's for an empty answer.
[[nodiscard]] std::string data_file_name(std::string_view drive);

// How messages name the file found at path for a drive answer: "B:DATA1.SEQ
// (./DATA1.SEQ)" for the default or a letter, the path alone for a folder
// ("/data:DATA1.SEQ" would name no file at all); the path as shown_name shows it.
[[nodiscard]] std::string data_file_label(std::string_view drive, std::string_view path);

// Whether a name starts with a drive letter and its colon, as "B:PROG.EXE" does.
[[nodiscard]] bool has_drive_prefix(std::string_view name);

}  // namespace aspects
