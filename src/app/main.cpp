// The entry point: checks for a terminal, runs the session on the curses terminal,
// and carries out how it ended once the terminal is restored.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/main_screen.h"
#include "console/curses_terminal.h"
#include "console/platform.h"

int main() {
    using namespace aspects;
    std::setlocale(LC_ALL, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "aspects: needs a terminal on standard input and output\n");
        return 1;
    }
    install_end_signals();
    Ending ending;
    try {
        CursesTerminal terminal;
        Console con;
        con.terminal = &terminal;
        AspectTable table;
        ending = run_session(con, table);
    } catch (const InputClosed& closed) {
        ending = error_ending(closed.what(), closed.status);
    } catch (const std::exception& error) {
        ending = error_ending(error.what());
    }
    // The terminal is restored here, whichever way the session ended.
    release_end_signals();
    if (int sig = pending_end_signal(); sig != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return carry_out(ending);
}
