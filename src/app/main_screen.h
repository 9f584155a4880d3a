// Start-up and the hub of the program: the drive prompt, the main screen with the
// aspect table, and the key loop that hands each command key to its command.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/ending.h"
#include "data/aspect_table.h"
#include "data/data_file.h"
#include "data/file_store.h"

namespace aspects {

// A drive answer, or the default drive for an empty one (or one of spaces only), as the
// prompt takes it.
[[nodiscard]] std::string drive_or_default(std::string answer);

// The drive prompt: answers the drive in UTF-8 ("B" for an empty answer).
[[nodiscard]] std::string ask_drive(Console& con);

// Draws the main screen from a cleared screen; the cursor ends at column 1 of row 9 + n.
void draw_main_screen(Console& con, const AspectTable& table);

// The main loop: draws the main screen, reads command keys; returns only when the
// program is to end.
[[nodiscard]] Ending show_main_screen(Console& con, AspectTable& table, DataFile& file);

// The whole run: init, drive prompt, load, main loop. A drive answer given, as the
// command line gives one, stands for the prompt, which is then not shown.
[[nodiscard]] Ending run_session(Console& con, AspectTable& table, FileStore& files,
                                 const std::optional<std::string>& drive = std::nullopt);

}  // namespace aspects
