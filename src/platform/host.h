// What the entry point needs of the host, one implementation per platform: the
// locale, the check for a terminal, the terminal itself and the file store.
#pragma once

#include <memory>
#include <string>

#include "base/outcome.h"
#include "console/terminal.h"
#include "data/file_store.h"

namespace aspects {

// Takes the user's locale for the terminal's character set and the system's messages.
void prepare_locale();
// Whether the program can run here: it fails without a terminal on standard input and
// output, and says so.
[[nodiscard]] Outcome terminal_check();
// The terminal, restored when it is destroyed; throws std::runtime_error when there is
// no usable one.
[[nodiscard]] std::unique_ptr<Terminal> open_terminal();
[[nodiscard]] std::unique_ptr<FileStore> open_file_store();

}  // namespace aspects
