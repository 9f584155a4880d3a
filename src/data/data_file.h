// DATA1.SEQ: where it lies for a drive answer, how its text reads into the table
// and how the table is written back. Parsing and formatting are pure; loading and
// saving touch the disk, a save always through a temporary file and a rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/aspect_table.h"

namespace aspects {

// The DOS form of the file's name: the drive answer then ":DATA1.SEQ".
std::string data_file_name(std::string_view drive);

// The host folder a drive answer stands for: trimmed of spaces, a single letter
// (with or without a colon) or an empty answer is the current folder ".", anything
// else is a folder path, turned from code page 437 into the host's UTF-8.
std::string drive_folder(std::string_view drive);

// The host path of DATA1.SEQ in a folder, matching the name regardless of case;
// folder/DATA1.SEQ when no such file is there.
std::string find_data_file(const std::string& folder);

// "B:DATA1.SEQ (./DATA1.SEQ): reason", the form of every file message, in the
// host's UTF-8 (the DOS name is typed in code page 437).
std::string file_message(const AspectTable& table, std::string_view reason);

// Reads DATA1.SEQ text into count, slots, map and pass-through lines. Returns the
// reason when the text ends before all its fields or lists more than 15 aspects;
// the table is then unchanged.
std::optional<std::string> parse_data_text(std::string_view text, AspectTable& table);

// The text of DATA1.SEQ for the table, every line ended by CR LF.
std::string format_data_text(const AspectTable& table);

// Finds and reads DATA1.SEQ for the table's drive, sets data_path and the saved
// flag. Returns the whole error message (file_message) on failure.
std::optional<std::string> load_data_file(AspectTable& table);

// Writes the table to data_path safely and sets the saved flag. Returns the
// platform's reason on failure; the old file is then as it was.
std::optional<std::string> save_data_file(AspectTable& table);

}  // namespace aspects
