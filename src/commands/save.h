// Saving the table to DATA1.SEQ with its message at row 11, column 43: asked first
// where another program changed the file; a failed save does not end the program, but
// shows the reason and keeps every edit. A save that the system could not make
// durable says so, wrapped as a failure is.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"
#include "data/file_store.h"

namespace aspects {

// True when the file was written. DATA1.SEQ is looked up again in the drive's folder
// first, whatever the case of its name there now. Where it is no longer what was last
// loaded or saved, "FILE CHANGED ON DISK. SAVE (Y/N)?" is asked first; any key but Y
// writes nothing and gives false. On failure the reason stands highlighted from
// row 11, column 43, a beep sounds and a key is awaited. A save the system could not
// sync is a save, said so at row 11 with a beep and a key.
[[nodiscard]] bool save_with_message(Console& con, AspectTable& table, FileStore& files);

}  // namespace aspects
