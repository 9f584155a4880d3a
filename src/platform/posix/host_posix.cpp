// The host services of the entry point on POSIX: the curses terminal on standard
// input and output, and the POSIX file store.
#include <unistd.h>

#include <clocale>

#include "platform/host.h"
#include "platform/posix/files_posix.h"
#include "platform/posix/terminal_curses.h"

namespace aspects {

void prepare_locale() {
    // Only the character set, which the terminal's glyphs and keys need, and the
    // language of the system's messages; the rest stays "C", so numbers are always
    // written and read with a point, and no other locale file is opened.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
}

Outcome terminal_check() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return Outcome::failure("needs a terminal on standard input and output");
    return Outcome::done();
}

std::unique_ptr<Terminal> open_terminal() {
    return std::make_unique<CursesTerminal>();
}

std::unique_ptr<FileStore> open_file_store() {
    return std::make_unique<PosixFileStore>();
}

}  // namespace aspects
