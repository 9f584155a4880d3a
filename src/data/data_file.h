// DATA1.SEQ as a file: the messages that name it, and its load, save and check
// through the platform's FileStore. Its text format is in data_text.h, its names in
// dos_names.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "data/aspect_table.h"
#include "data/dos_names.h"
#include "data/file_store.h"

namespace aspects {

// "B:DATA1.SEQ (./DATA1.SEQ): reason", the form of every file message, with the file
// named as data_file_label names it; for a folder answer "/data/DATA1.SEQ: reason".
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
