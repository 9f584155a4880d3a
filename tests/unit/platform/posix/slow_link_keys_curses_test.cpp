// The real terminal on a pseudo-terminal, its keys' bytes coming with pauses between
// them as over a slow link: a character or an escape sequence split by a pause is still
// one key, a lone Esc still acts soon, and ESCDELAY from the environment sets its delay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/terminal_curses.h"

namespace aspects::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads from fd until `done` says the bytes so far are enough, or 5 s pass.
template <typename Done>
std::string read_until(int fd, Done done) {
    std::string bytes;
    for (int waited = 0; !done(bytes) && waited < 5000; waited += 10) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10) <= 0)
            continue;
        char buffer[1024];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// A key as its byte values, as "0 72" for Up.
std::string shown(const Key& key) {
    std::string text;
    for (char c : key)
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return text;
}

struct Piece {
    std::string bytes;
    int pause_ms;             // after the bytes
    int resize_every_ms = 0;  // during the pause, a SIGWINCH this often; 0 for none
};

struct Typed {
    std::vector<std::string> keys;  // up to and with z
    int first_key_ms = -1;          // from the first byte written to the first key read
    bool ended = false;
};

// Runs the terminal in a child on a pseudo-terminal, types the pieces with their
// pauses, and gives the keys it read, each as it came, until z.
Typed type_over_pty(const std::vector<Piece>& pieces, const char* escdelay) {
    Typed typed;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const std::string slave_name = ptsname(master);
    int result[2];
    EXPECT_EQ(pipe(result), 0);

    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0 || dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0)
            _exit(3);
        setenv("TERM", "xterm", 1);
        if (escdelay != nullptr)
            setenv("ESCDELAY", escdelay, 1);
        else
            unsetenv("ESCDELAY");
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
            _exit(4);
        install_end_signals();  // as the program does before it opens the terminal
        try {
            CursesTerminal terminal;
            Console con;
            con.terminal = &terminal;
            for (;;) {
                const Key key = wait_key(con);
                const std::string line = shown(key) + "\n";
                if (write(result[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    _exit(5);
                if (key == "z")
                    break;
            }
        } catch (const std::exception& error) {
            // What went wrong, for the message of the check that fails.
            const std::string said = std::string("error: ") + error.what() + "\n";
            if (write(result[1], said.data(), said.size()) < 0)
                _exit(6);
            _exit(7);
        }
        _exit(0);
    }
    close(result[1]);
    // The terminal is set up once its screen modes have come.
    read_until(master, [](const std::string& bytes) { return bytes.size() > 20; });
    const Clock::time_point start = Clock::now();
    // The keys as the child reads them, timed as they come, while the pieces are typed.
    std::string lines;
    const auto collect = [&](int ms) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        do {
            pollfd ready{result[0], POLLIN, 0};
            if (poll(&ready, 1, 1) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = read(result[0], buffer, sizeof buffer);
            if (n <= 0)
                return;
            if (lines.empty())
                typed.first_key_ms = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count());
            lines.append(buffer, static_cast<std::size_t>(n));
        } while (Clock::now() < until && lines.find("122\n") == std::string::npos &&
                 lines.find("error") == std::string::npos);
    };
    for (const Piece& piece : pieces) {
        EXPECT_EQ(write(master, piece.bytes.data(), piece.bytes.size()),
                  static_cast<ssize_t>(piece.bytes.size()));
        if (piece.resize_every_ms == 0) {
            collect(piece.pause_ms);
            continue;
        }
        for (int waited = 0; waited < piece.pause_ms; waited += piece.resize_every_ms) {
            kill(child, SIGWINCH);
            collect(piece.resize_every_ms);
        }
    }
    collect(5000);
    for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        typed.keys.push_back(lines.substr(at, end - at));
    // Whatever the program still sends as it ends is drained, so that it can end.
    int status = 0;
    read_until(master, [&](const std::string&) {
        typed.ended = typed.ended || waitpid(child, &status, WNOHANG) == child;
        return typed.ended;
    });
    for (int waited = 0; !typed.ended && waited < 3000; waited += 10) {
        typed.ended = waitpid(child, &status, WNOHANG) == child;
        if (!typed.ended)
            usleep(10 * 1000);
    }
    if (!typed.ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    typed.ended = typed.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    close(result[0]);
    close(master);
    return typed;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "" : " | ") + key;
    return text;
}

TEST(SlowLink, KeysSplitByPausesAreOneKeyEach) {
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        const char* escdelay;
        const char* expected;
    } cases[] = {
        {"UTF-8 é, its bytes 30 ms apart", {{"\xc3", 30}, {"\xa9z", 0}}, nullptr, "130 | 122"},
        {"Up, 120 ms after its ESC", {{"\x1b", 120}, {"[Az", 0}}, nullptr, "0 72 | 122"},
        {"Up, 300 ms before its letter", {{"\x1b[", 300}, {"Az", 0}}, nullptr, "0 72 | 122"},
        {"Left in an SS3 form, split", {{"\x1bO", 300}, {"Dz", 0}}, nullptr, "0 75 | 122"},
        {"Delete, 300 ms before its ~", {{"\x1b[3", 300}, {"~z", 0}}, nullptr, "0 83 | 122"},
        {"Ctrl-Left, split twice",
         {{"\x1b[1", 300}, {";5", 300}, {"Dz", 0}},
         nullptr,
         "0 115 | 122"},
        {"a paste's markers, split",
         {{"\x1b[20", 300}, {"0~x\x1b", 150}, {"[201~z", 0}},
         nullptr,
         "120 | 122"},
        {"Alt-Up, split after its first ESC",
         {{"\x1b", 120}, {"\x1b[Az", 0}},
         nullptr,
         "0 152 | 122"},
        {"a lone Esc", {{"\x1b", 600}, {"z", 0}}, nullptr, "27 | 122"},
        {"Esc and a letter typed apart", {{"\x1b", 400}, {"Az", 0}}, nullptr, "27 | 65 | 122"},
        {"ESCDELAY longer than the pause", {{"\x1b", 400}, {"[Az", 0}}, "700", "0 72 | 122"},
        {"ESCDELAY shorter than the pause",
         {{"\x1b", 150}, {"[Az", 0}},
         "30",
         "27 | 91 | 65 | 122"},
        {"a pasted CR LF split, ESCDELAY 0", {{"\r", 30}, {"\nz", 0}}, "0", "13 | 122"},
        {"a pasted CR LF split, ESCDELAY 10", {{"\r", 60}, {"\nz", 0}}, "10", "13 | 122"},
        {"Ctrl-J typed well after an Enter, ESCDELAY 0",
         {{"\r", 400}, {"\nz", 0}},
         "0",
         "13 | 13 | 122"},
    };
    for (const auto& c : cases) {
        const Typed typed = type_over_pty(c.pieces, c.escdelay);
        EXPECT_EQ(joined(typed.keys), c.expected) << c.what;
        EXPECT_TRUE(typed.ended) << c.what;
    }
}

TEST(SlowLink, ALoneEscActsWithinItsDelay) {
    // Nothing follows the ESC: it is the Esc key once the delay has passed, well before
    // the far longer wait for the rest of a sequence.
    const Typed typed = type_over_pty({{"\x1b", 1500}, {"z", 0}}, nullptr);
    ASSERT_EQ(joined(typed.keys), "27 | 122");
    EXPECT_GE(typed.first_key_ms, kEscDelayMs - 20);
    EXPECT_LT(typed.first_key_ms, kEscDelayMs + 400);
    const Typed quick = type_over_pty({{"\x1b", 1500}, {"z", 0}}, "20");
    ASSERT_EQ(joined(quick.keys), "27 | 122");
    EXPECT_LT(quick.first_key_ms, kEscDelayMs);
}

TEST(SlowLink, AResizeStormDoesNotHoldALoneEscBack) {
    // A resize every 50 ms, as while a window's corner is dragged, for 1.5 s after the
    // ESC: the resizes are taken only in the wait for a key, so none of them restarts
    // the wait for the byte after the ESC.
    const Typed typed = type_over_pty({{"\x1b", 1500, 50}, {"z", 0}}, nullptr);
    ASSERT_EQ(joined(typed.keys), "27 | 122");
    EXPECT_LT(typed.first_key_ms, kEscDelayMs + 400);
    EXPECT_TRUE(typed.ended);
}

TEST(SlowLink, EscDelayFromTheEnvironment) {
    const struct {
        const char* value;
        int esc_ms;
        int sequence_ms;
        int line_feed_ms;
    } cases[] = {{nullptr, kEscDelayMs, kSequenceDelayMs, kEscDelayMs},
                 {"", kEscDelayMs, kSequenceDelayMs, kEscDelayMs},
                 {"25", 25, kSequenceDelayMs, kEscDelayMs},
                 {"0", 0, kSequenceDelayMs, kEscDelayMs},
                 {"1500", 1500, 3000, 1500},
                 {"-5", kEscDelayMs, kSequenceDelayMs, kEscDelayMs},
                 {"12ms", kEscDelayMs, kSequenceDelayMs, kEscDelayMs},
                 {"99999999", 60000, 120000, 60000}};
    for (const auto& c : cases) {
        const KeyDelays delays = key_delays(c.value);
        EXPECT_EQ(delays.esc_ms, c.esc_ms) << (c.value ? c.value : "unset");
        EXPECT_EQ(delays.sequence_ms, c.sequence_ms) << (c.value ? c.value : "unset");
        EXPECT_EQ(delays.line_feed_ms, c.line_feed_ms) << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace aspects::testing
