// Saving the table to DATA1.SEQ with its message at row 11; a failed save shows the
// reason and keeps every edit in memory.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"
#include "data/file_store.h"

namespace aspects {

// True when the file was written. On failure the reason stands highlighted from
// row 11, column 43, a beep sounds and a key is awaited.
bool save_with_message(Console& con, AspectTable& table, FileStore& files);

}  // namespace aspects
