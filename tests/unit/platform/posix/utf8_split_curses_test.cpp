// The real terminal on a pseudo-terminal: a character whose two UTF-8 bytes come 30 ms
// apart, as over a slow link, reaches the program whole, as its code page 437 byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/console.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/terminal_curses.h"

namespace aspects::testing {
namespace {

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

void write_byte(int fd, char byte) {
    ASSERT_EQ(write(fd, &byte, 1), 1);
}

TEST(Utf8OverAPty, TwoBytesThirtyMsApartAreOneCharacter) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave_name = ptsname(master);
    int result[2];
    ASSERT_EQ(pipe(result), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0 || dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0)
            _exit(3);
        setenv("TERM", "xterm", 1);
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
            _exit(4);
        install_end_signals();  // as the program does before it opens the terminal
        try {
            CursesTerminal terminal;
            Console con;
            con.terminal = &terminal;
            const Key key = wait_key(con);
            if (write(result[1], key.data(), key.size()) != static_cast<ssize_t>(key.size()))
                _exit(5);
        } catch (const std::exception& error) {
            // What went wrong, for the message of the check that fails.
            const std::string said = std::string("error: ") + error.what();
            if (write(result[1], said.data(), said.size()) < 0)
                _exit(6);
            _exit(7);
        }
        _exit(0);
    }
    close(result[1]);
    // The terminal is set up once the first frame has come.
    read_until(master, [](const std::string& bytes) { return bytes.size() > 20; });
    write_byte(master, '\xc3');
    usleep(30 * 1000);
    write_byte(master, '\xa9');
    const std::string key =
        read_until(result[0], [](const std::string& bytes) { return !bytes.empty(); });
    // No key in time: the character was lost, and the program still waits for one.
    if (key.empty())
        kill(child, SIGKILL);
    // Whatever the program still sends as it ends is drained, so that it can end.
    int status = 0;
    bool ended = false;
    read_until(master, [&](const std::string&) {
        ended = ended || waitpid(child, &status, WNOHANG) == child;
        return ended;
    });
    if (!ended) {
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    close(result[0]);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(key, "\x82");  // é in code page 437
}

}  // namespace
}  // namespace aspects::testing
