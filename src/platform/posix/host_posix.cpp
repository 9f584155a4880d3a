// The host services of the entry point on POSIX: the arguments and standard output,
// the curses terminal on standard input and output, and the POSIX file store.
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/posix/files_posix.h"
#include "platform/posix/terminal_curses.h"

namespace aspects {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

Outcome write_standard_output(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return Outcome::failure(std::strerror(errno));
    return Outcome::done();
}

bool output_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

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
