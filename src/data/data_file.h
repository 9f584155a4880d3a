// DATA1.SEQ as a file: its DOS name, the messages that name it, and its load, save and
// check through the platform's FileStore. Its text format is in data_text.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/aspect_table.h"
#include "data/file_store.h"
#include "notation/outcome.h"

namespace aspects {

// The DOS form of the file's name: the drive answer then ":DATA1.SEQ", with one colon
// for an answer that ends in its own.
[[nodiscard]] std::string data_file_name(std::string_view drive);

// Whether a drive answer names a drive: a single letter, with or without its colon
// (spaces around it dropped), or nothing. Any other answer names a folder.
[[nodiscard]] bool names_a_drive(std::string_view drive);

// "B:DATA1.SEQ (./DATA1.SEQ): reason", the form of every file message, in the
// host's UTF-8 (the DOS name is typed in code page 437); for a folder answer the
// file's path alone, "/data/DATA1.SEQ: reason".
[[nodiscard]] std::string file_message(const AspectTable& table, std::string_view reason);

// Finds and reads DATA1.SEQ for the table's drive, sets data_path, disk_text and the
// saved flag. On failure the reason is the whole error message (file_message).
[[nodiscard]] Outcome load_data_file(AspectTable& table, FileStore& files);

// Writes the table to data_path through the store; sets the saved flag and disk_text
// unless the write failed, in which case the old file is as it was.
[[nodiscard]] FileWrite save_data_file(AspectTable& table, FileStore& files);

// DATA1.SEQ on disk against its bytes as last loaded or saved (disk_text), read again
// before a save so that another program's changes are not written over unasked.
struct DiskCheck {
    enum class State { Unchanged, Changed, Vanished, Unreadable };
    State state = State::Unreadable;
    std::string reason;  // the platform's reason, when Unreadable
};
[[nodiscard]] DiskCheck check_data_file(const AspectTable& table, FileStore& files);

}  // namespace aspects
