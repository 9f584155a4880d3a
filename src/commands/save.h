// Saving the table to DATA1.SEQ with its message at row 11, column 43: asked first
// where another program changed the file; a failed save does not end the program, but
// shows the reason and keeps every edit. A save that the system could not make
// durable, or one beside a file whose name differs only in case, says so, wrapped as
// a failure is.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"
#include "data/data_file.h"

namespace aspects {

// True when the file was written. The file checked and written is the one loaded
// while its name is there, else DATA1.SEQ as the drive's folder now names it, in
// whatever case. Where it is no longer what was last loaded or saved, "FILE CHANGED ON
// DISK. SAVE (Y/N)?" is asked first; any key but Y writes nothing and gives false. The
// check, the write and the replace are made under the store's save lock, so that a
// second copy of this program saving at once finds this one's table; no key is awaited
// while the lock is held, and after Y the check is made again under it. On
// failure the reason stands highlighted from row 11, column 43, a beep sounds and a
// key is awaited. A save the system could not sync is a save, said so at row 11 with
// a beep and a key; so is a save beside another file whose name differs only in case.
[[nodiscard]] bool save_with_message(Console& con, AspectTable& table, DataFile& file);

}  // namespace aspects
