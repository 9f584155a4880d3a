// The entry point: answers --help, --version, --check and --repair, checks for a
// terminal, runs the session on it (with the drive answer a folder argument gives), and
// carries out how the session ended once the terminal is restored.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/main_screen.h"
#include "platform/end_signals.h"
#include "platform/handover.h"
#include "platform/host.h"

namespace {

#ifdef _WIN32
constexpr const char* kManual = "README.txt beside aspects.exe";
#else
constexpr const char* kManual = "man aspects";
#endif

// Writes the answer to standard output and its error text to standard error; its
// status, or 1 where the answer did not reach standard output (closed, or a full disk):
// a caller that reads it must not take the status for success.
int give_answer(const aspects::ArgumentsAnswer& answer) {
    using namespace aspects;
    if (const Outcome written = write_standard_output(answer.out); written.failed()) {
        std::fprintf(stderr, "aspects: cannot write the answer: %s\n", written.reason().c_str());
        return 1;
    }
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace aspects;
    // Answered before the terminal is touched, with or without one.
    auto answer = answer_arguments(program_arguments(argc, argv), ASPECTS_VERSION, kManual);
    if (answer && !answer->drive) {
        // Angles with their signs where the output shows UTF-8.
        const AngleForm angle_form = output_is_utf8() ? AngleForm::Signs : AngleForm::Screen;
        // A check reads DATA1.SEQ and writes nothing: no terminal, no signal handlers.
        if (answer->check_folder)
            *answer = answer_check(*open_file_store(), *answer->check_folder, angle_form);
        if (!answer->repair_folder)
            return give_answer(*answer);
        // A repair asks on the terminal where there is one, and writes as a save does:
        // the end signals (Ctrl-C, a hang-up) are held back but in its question, its
        // lookups, its reads and its wait for the lock, so that no write is cut short
        // to leave DATA1.SEQ part written; the program then ends by the signal, once
        // its answer is given.
        int status = 0;
        {
            const EndSignalsGuard end_signals;
            const AskToRepair ask = [](const std::string& shown) {
                if (write_standard_output(shown).failed())
                    return false;
                char reply[16] = {};
                bool read = false;
                {
                    const EndSignalsThrough through;
                    read = std::fgets(reply, sizeof reply, stdin) != nullptr;
                }
                return read && pending_end_signal() == 0 && (reply[0] == 'Y' || reply[0] == 'y');
            };
            *answer = answer_repair(*open_file_store(), *answer->repair_folder, answer->yes,
                                    terminal_check().failed() ? AskToRepair() : ask, angle_form);
            status = give_answer(*answer);
        }
        end_by_pending_signal();
        return status;
    }
    prepare_locale();
    if (const Outcome checked = terminal_check(); checked.failed()) {
        std::fprintf(stderr, "aspects: %s\n", checked.reason().c_str());
        return 1;
    }
    Ending ending;
    {
        // Before the terminal, so that the terminal library finds the program's
        // handlers in place; it ends after the terminal is restored.
        const EndSignalsGuard end_signals;
        try {
            auto terminal = open_terminal();
            auto files = open_file_store();
            Console con;
            con.terminal = terminal.get();
            AspectTable table;
            ending = run_session(con, table, *files, answer ? answer->drive : std::nullopt);
        } catch (const SessionEnd& end) {
            ending = error_ending(end.what(), end.status);
        } catch (const std::exception& error) {
            ending = error_ending(error.what());
        }
        // The terminal is restored here, whichever way the session ended.
    }
    end_by_pending_signal();
    return carry_out(ending);
}
