// The entry point: checks for a terminal, runs the session on it, and carries out how
// the session ended once the terminal is restored.
#include <cstdio>
#include <exception>

#include "app/main_screen.h"
#include "platform/end_signals.h"
#include "platform/handover.h"
#include "platform/host.h"

int main() {
    using namespace aspects;
    prepare_locale();
    if (auto why = missing_terminal()) {
        std::fprintf(stderr, "aspects: %s\n", why->c_str());
        return 1;
    }
    install_end_signals();
    Ending ending;
    try {
        auto terminal = open_terminal();
        auto files = open_file_store();
        Console con;
        con.terminal = terminal.get();
        AspectTable table;
        ending = run_session(con, table, *files);
    } catch (const SessionEnd& end) {
        ending = error_ending(end.what(), end.status);
    } catch (const std::exception& error) {
        ending = error_ending(error.what());
    }
    // The terminal is restored here, whichever way the session ended.
    release_end_signals();
    end_by_pending_signal();
    return carry_out(ending);
}
