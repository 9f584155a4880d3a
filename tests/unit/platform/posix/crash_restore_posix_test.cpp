// A crash restores the terminal from the signal's handler: the bytes that leave the
// program's screen modes reach the terminal, its modes are back as they were before
// the program set it up, and the program dies by the same signal.
#include "platform/posix/crash_restore_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/child_process.h"
#include "platform/posix/end_signals_posix.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

constexpr char kReset[] = "\033[?1049l<reset>";

// A pseudo-terminal: the program's side (slave) and what the terminal receives (master).
struct Pty : ::testing::Test {
    int master = -1;
    int slave = -1;
    termios cooked{};

    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        ASSERT_EQ(tcgetattr(slave, &cooked), 0);
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        cooked.c_iflag |= IXON | ICRNL;
        ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);
        ASSERT_EQ(tcgetattr(slave, &cooked), 0);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        close(slave);
        close(master);
    }

    // What the terminal has received so far.
    std::string received() const {
        std::string bytes;
        char buffer[256];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

    // Sets the terminal up as the program does: its modes kept, then raw, and the
    // restore armed (or not).
    void set_up_as_the_program(bool arm) const {
        keep_terminal_modes(slave);
        termios raw = cooked;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
        tcsetattr(slave, TCSANOW, &raw);
        if (arm)
            arm_crash_restore(kReset);
        install_end_signals();
    }

    void expect_modes_as_before() const {
        termios now{};
        ASSERT_EQ(tcgetattr(slave, &now), 0);
        EXPECT_EQ(now.c_lflag, cooked.c_lflag);
        EXPECT_EQ(now.c_iflag, cooked.c_iflag);
        EXPECT_EQ(now.c_oflag, cooked.c_oflag);
        EXPECT_EQ(now.c_cflag, cooked.c_cflag);
        EXPECT_EQ(std::memcmp(now.c_cc, cooked.c_cc, sizeof now.c_cc), 0);
    }
};

TEST_F(Pty, EachCrashSignalRestoresTheTerminalAndEndsTheProgramByIt) {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP}) {
        const int status = status_of_child([&] {
            set_up_as_the_program(true);
            raise(sig);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << strsignal(sig) << ": status " << status;
        EXPECT_EQ(received(), kReset) << strsignal(sig);
        expect_modes_as_before();
        tcsetattr(slave, TCSANOW, &cooked);
    }
}

TEST_F(Pty, AnAbortOfTheProgramItselfRestoresTheTerminal) {
    const int status = status_of_child([&] {
        set_up_as_the_program(true);
        std::abort();
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_EQ(received(), kReset);
    expect_modes_as_before();
}

// A caller that blocked a crash signal cannot hold a fault back: the restore still runs.
TEST_F(Pty, ACrashSignalBlockedAtTheStartStillRestores) {
    const int status = status_of_child([&] {
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, SIGSEGV);
        sigprocmask(SIG_BLOCK, &one, nullptr);
        set_up_as_the_program(true);
        raise(SIGSEGV);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_EQ(received(), kReset);
    expect_modes_as_before();
}

// The program dies as a plain crash would: with a core dump where the limits (and
// the system's settings) give a plain crash one.
TEST_F(Pty, ACrashLeavesACoreDumpWhereAPlainCrashWould) {
    TempFolder folder(true);  // where the core files go, removed afterwards
    const int plain = status_of_child(
        [] {
            signal(SIGSEGV, SIG_DFL);
            raise(SIGSEGV);
        },
        CoreDump::AsLimitsAllow);
    ASSERT_TRUE(WIFSIGNALED(plain) && WTERMSIG(plain) == SIGSEGV) << plain;
    if (!WCOREDUMP(plain))
        GTEST_SKIP() << "a plain crash leaves no core dump here";
    const int restored = status_of_child(
        [&] {
            set_up_as_the_program(true);
            raise(SIGSEGV);
        },
        CoreDump::AsLimitsAllow);
    EXPECT_TRUE(WIFSIGNALED(restored) && WTERMSIG(restored) == SIGSEGV) << restored;
    EXPECT_TRUE(WCOREDUMP(restored)) << restored;
    EXPECT_EQ(received(), kReset);
}

// Once the terminal has been restored the ordinary way, a crash leaves it alone.
TEST_F(Pty, ADisarmedRestoreWritesNothing) {
    const int status = status_of_child([&] {
        set_up_as_the_program(true);
        disarm_crash_restore();
        raise(SIGSEGV);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_EQ(received(), "");
}

}  // namespace
}  // namespace aspects::testing
