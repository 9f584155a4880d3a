// The host services of the entry point on POSIX: the curses terminal on standard
// input and output, and the POSIX file store.
#include <unistd.h>

#include <clocale>

#include "platform/posix/files_posix.h"
#include "platform/host.h"
#include "platform/posix/terminal_curses.h"

namespace aspects {

void prepare_locale() {
    std::setlocale(LC_ALL, "");
}

std::optional<std::string> missing_terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "needs a terminal on standard input and output";
    return std::nullopt;
}

std::unique_ptr<Terminal> open_terminal() {
    return std::make_unique<CursesTerminal>();
}

std::unique_ptr<FileStore> open_file_store() {
    return std::make_unique<PosixFileStore>();
}

}  // namespace aspects
