// What the entry point needs of the host, one implementation per platform: the
// arguments and standard output, the locale, the check for a terminal, the terminal
// itself and the file store.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "console/terminal.h"
#include "data/file_store.h"

namespace aspects {

// The arguments after the program's name, in UTF-8: on Windows read from the wide
// command line, so that a folder of any name arrives whole.
[[nodiscard]] std::vector<std::string> program_arguments(int argc, char** argv);
// Writes UTF-8 text, its lines ended by "\n", to standard output and flushes it: on a
// Windows console through the wide calls, so that every character shows. Fails with
// the reason when the text did not all arrive (a closed output, a full disk).
[[nodiscard]] Outcome write_standard_output(std::string_view text);

// Whether standard output shows UTF-8 text as such: on POSIX where the user's locale
// has that character set, on Windows where it is a console, which is written through
// the wide calls (a file gets the bytes, for whatever reads them).
[[nodiscard]] bool output_is_utf8();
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
