// The end signals: which ones are handled and held back while the program runs, what
// the wait for input lets through, and that the program ends or hands over with every
// signal's disposition and the signal mask as it was started.
#include "platform/posix/end_signals_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/child_process.h"
#include "platform/posix/emulator.h"
#include "platform/posix/signal_classes_posix.h"

namespace aspects::testing {
namespace {

bool blocked(int sig) {
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, sig) == 1;
}

void (*handler_of(int sig))(int) {
    struct sigaction action {};
    sigaction(sig, nullptr, &action);
    return action.sa_handler;
}

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void block(int sig) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_BLOCK, &one, nullptr);
}

// The flags a program sets; the C library may add its own when it sets an action.
constexpr int kUserFlags =
    SA_SIGINFO | SA_RESTART | SA_ONSTACK | SA_NODEFER | SA_RESETHAND | SA_NOCLDSTOP | SA_NOCLDWAIT;

// Signals 1 to last_signal(), the range the platform reports.
const int kLast = last_signal();

// Every signal's disposition and the mask, as they were before the test, put back
// after it whatever it did, and no end signal left noted for the tests after it.
struct EndSignals : ::testing::Test {
    std::vector<struct sigaction> actions = std::vector<struct sigaction>(kLast + 1);
    std::vector<bool> known = std::vector<bool>(kLast + 1);
    sigset_t mask{};

    void SetUp() override {
        sigprocmask(SIG_SETMASK, nullptr, &mask);
        for (int sig = 1; sig <= kLast; ++sig)
            known[sig] = sigaction(sig, nullptr, &actions[sig]) == 0;
    }
    void TearDown() override {
        release_end_signals();
        forget_end_signal();
        for (int sig = 1; sig <= kLast; ++sig)
            if (known[sig])
                sigaction(sig, &actions[sig], nullptr);
        sigprocmask(SIG_SETMASK, &mask, nullptr);
    }
};

TEST_F(EndSignals, HandledAndHeldBackWhileTheProgramRuns) {
    set_handler(SIGUSR1, SIG_IGN);  // as nohup leaves SIGHUP
    set_handler(SIGUSR2, SIG_DFL);
    block(SIGUSR2);  // left to the caller
    block(SIGFPE);   // a crash signal, which cannot wait
    install_end_signals();

    struct Case {
        int sig;
        bool handled;
        bool held;
    };
    for (const Case& c : {Case{SIGPIPE, true, true},
                          {SIGTERM, true, true},
                          {SIGXCPU, true, true},
                          {SIGUSR1, false, false},
                          {SIGUSR2, false, true},
                          {SIGSEGV, true, false},
                          {SIGFPE, true, false},
                          {SIGABRT, true, false},
                          {SIGWINCH, false, true},
                          {SIGCHLD, false, false}}) {
        const void* handler = reinterpret_cast<const void*>(handler_of(c.sig));
        const bool handled = handler != reinterpret_cast<const void*>(SIG_DFL) &&
                             handler != reinterpret_cast<const void*>(SIG_IGN);
        if (c.sig != SIGWINCH) {  // curses handles a resize, not this
            EXPECT_EQ(handled, c.handled) << strsignal(c.sig);
        }
        EXPECT_EQ(blocked(c.sig), c.held) << strsignal(c.sig);
    }
    EXPECT_EQ(handler_of(SIGUSR1), SIG_IGN);
    EXPECT_EQ(handler_of(SIGUSR2), SIG_DFL);
    EXPECT_EQ(handler_of(SIGXFSZ), SIG_IGN);
}

TEST_F(EndSignals, ReleaseGivesBackEveryDispositionAndTheMask) {
    set_handler(SIGUSR1, SIG_IGN);
    set_handler(SIGXFSZ, SIG_DFL);
    set_handler(SIGCHLD, SIG_IGN);
    block(SIGUSR2);
    block(SIGBUS);
    sigset_t before_mask;
    sigprocmask(SIG_SETMASK, nullptr, &before_mask);
    std::vector<struct sigaction> before(kLast + 1);
    for (int sig = 1; sig <= kLast; ++sig)
        sigaction(sig, nullptr, &before[sig]);

    install_end_signals();
    set_handler(SIGTSTP, SIG_IGN);  // as a terminal library may, while the program runs
    release_end_signals();

    sigset_t after_mask;
    sigprocmask(SIG_SETMASK, nullptr, &after_mask);
    for (int sig = 1; sig <= kLast; ++sig) {
        struct sigaction after {};
        if (sigaction(sig, nullptr, &after) != 0)
            continue;
        EXPECT_EQ(reinterpret_cast<void*>(after.sa_handler),
                  reinterpret_cast<void*>(before[sig].sa_handler))
            << strsignal(sig);
        EXPECT_EQ(after.sa_flags & kUserFlags, before[sig].sa_flags & kUserFlags) << strsignal(sig);
        EXPECT_EQ(sigismember(&after_mask, sig), sigismember(&before_mask, sig)) << strsignal(sig);
    }
}

// The platform's range reaches its last real-time signal, past NSIG where NSIG ends
// short of them (FreeBSD); every end signal in it that the caller neither ignored nor
// blocked is handled and held back, and every crash signal handled and let through.
TEST_F(EndSignals, EverySignalOfThePlatformsRangeIsTakenOver) {
    EXPECT_GE(kLast, NSIG - 1);
#ifdef SIGRTMAX
    EXPECT_GE(kLast, SIGRTMAX);
#endif
    install_end_signals();
    int taken = 0;
    for (int sig = 1; sig <= kLast; ++sig) {
        const SignalClass what = signal_class(sig);
        if (what != SignalClass::End && what != SignalClass::Crash)
            continue;
        if (sig >= 63 && sig <= 64 && emulator_cannot("set signals 63 and 64 in its guest"))
            continue;
        const bool left_alone = (what == SignalClass::End && sigismember(&mask, sig) == 1) ||
                                (known[sig] && actions[sig].sa_handler == SIG_IGN &&
                                 (actions[sig].sa_flags & SA_SIGINFO) == 0);
        const void* handler = reinterpret_cast<const void*>(handler_of(sig));
        const bool handled = handler != reinterpret_cast<const void*>(SIG_DFL) &&
                             handler != reinterpret_cast<const void*>(SIG_IGN);
        EXPECT_EQ(handled, !left_alone) << sig << " (" << strsignal(sig) << ")";
        if (!left_alone) {
            EXPECT_EQ(blocked(sig), what == SignalClass::End)
                << sig << " (" << strsignal(sig) << ")";
        }
        taken += handled ? 1 : 0;
    }
    EXPECT_GE(taken, 20);
}

TEST_F(EndSignals, OneThatComesWhileHeldBackIsTakenAtTheNextCheck) {
    install_end_signals();
    EXPECT_EQ(pending_end_signal(), 0);
    kill(getpid(), SIGPIPE);  // held back: nothing happens yet
    EXPECT_EQ(pending_end_signal(), SIGPIPE);
    release_end_signals();
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);  // taken, so it cannot end the test
}

TEST_F(EndSignals, OneTheCallerBlockedIsNotTaken) {
    block(SIGTERM);
    install_end_signals();
    kill(getpid(), SIGTERM);
    EXPECT_EQ(pending_end_signal(), 0);
    release_end_signals();
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGTERM), 1);  // still there for whoever unblocks it
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, SIGTERM);
    int taken = 0;
    sigwait(&one, &taken);
}

TEST_F(EndSignals, TheWaitForInputLetsThemThrough) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    install_end_signals();
    raise(SIGUSR2);
    EXPECT_EQ(wait_for_input(fds[0]), InputWait::Interrupted);
    EXPECT_EQ(pending_end_signal(), SIGUSR2);
    ASSERT_EQ(write(fds[1], "k", 1), 1);
    EXPECT_EQ(wait_for_input(fds[0]), InputWait::Ready);
    close(fds[0]);
    close(fds[1]);
}

// Gives sig its default action and lets it through, whatever the test was started
// with (nohup ignores SIGHUP, and the program keeps a signal ignored so).
void by_default(int sig) {
    set_handler(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

// The program ends by the signal that came, once the terminal is restored: by one
// noted in the wait, and by one still pending when the signals are released.
TEST(EndSignalsEnd, TheProgramEndsByTheSignalThatCame) {
    const int noted = status_of_child([] {
        by_default(SIGHUP);
        int fds[2];
        if (pipe(fds) != 0)
            _exit(2);
        install_end_signals();
        raise(SIGHUP);
        if (wait_for_input(fds[0]) != InputWait::Interrupted)
            _exit(3);
        release_end_signals();
        end_by_pending_signal();
    });
    EXPECT_TRUE(WIFSIGNALED(noted) && WTERMSIG(noted) == SIGHUP) << noted;

    const int pending = status_of_child([] {
        by_default(SIGALRM);
        install_end_signals();
        raise(SIGALRM);
        release_end_signals();
    });
    EXPECT_TRUE(WIFSIGNALED(pending) && WTERMSIG(pending) == SIGALRM) << pending;

    const int none = status_of_child([] {
        install_end_signals();
        release_end_signals();
        end_by_pending_signal();
    });
    EXPECT_TRUE(WIFEXITED(none) && WEXITSTATUS(none) == 0) << none;
}

}  // namespace
}  // namespace aspects::testing
