// The class of each signal, by name and against what each signal's default action
// does on this system.
#include "platform/posix/signal_classes_posix.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/posix/child_process.h"
#include "platform/posix/emulator.h"

namespace aspects::testing {
namespace {

TEST(SignalClasses, NamedSignals) {
    struct Case {
        int sig;
        SignalClass expected;
    };
    const Case cases[] = {
        {SIGSEGV, SignalClass::Crash},    {SIGBUS, SignalClass::Crash},
        {SIGFPE, SignalClass::Crash},     {SIGILL, SignalClass::Crash},
        {SIGABRT, SignalClass::Crash},    {SIGSYS, SignalClass::Crash},
        {SIGTRAP, SignalClass::Crash},    {SIGINT, SignalClass::End},
        {SIGQUIT, SignalClass::End},      {SIGTERM, SignalClass::End},
        {SIGHUP, SignalClass::End},       {SIGPIPE, SignalClass::End},
        {SIGXCPU, SignalClass::End},      {SIGVTALRM, SignalClass::End},
        {SIGPROF, SignalClass::End},      {SIGALRM, SignalClass::End},
        {SIGUSR1, SignalClass::End},      {SIGUSR2, SignalClass::End},
        {SIGXFSZ, SignalClass::Ignore},   {SIGCHLD, SignalClass::Leave},
        {SIGWINCH, SignalClass::Leave},   {SIGCONT, SignalClass::Leave},
        {SIGTSTP, SignalClass::Leave},    {SIGTTIN, SignalClass::Leave},
        {SIGTTOU, SignalClass::Leave},    {SIGURG, SignalClass::Leave},
        {SIGKILL, SignalClass::Leave},    {SIGSTOP, SignalClass::Leave},
#ifdef __linux__
        {SIGIO, SignalClass::End},        {SIGPWR, SignalClass::End},
        {SIGSTKFLT, SignalClass::End},    {SIGRTMIN, SignalClass::End},
        {SIGRTMIN + 1, SignalClass::End}, {SIGRTMAX, SignalClass::End},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(signal_class(c.sig), c.expected) << strsignal(c.sig);
}

// What the default action of sig does to a process: ends it, or not; or the signal's
// action cannot be set at all (SIGKILL, SIGSTOP, those the C library keeps).
enum class Default { Ends, DoesNotEnd, CannotBeSet };

Default default_action(int sig) {
    const int status = status_of_child([sig] {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        if (sigaction(sig, &action, nullptr) != 0)
            _exit(77);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, sig);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(sig);
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return Default::CannotBeSet;
    return WIFSIGNALED(status) && WTERMSIG(status) == sig ? Default::Ends : Default::DoesNotEnd;
}

// Every signal of the platform's range that would end the program and can be caught
// is acted on (SIGXFSZ excepted, which is ignored), and none that would not end it is
// taken over.
TEST(SignalClasses, EverySignalThatWouldEndTheProgramIsCaught) {
    int ending = 0;
    for (int sig = 1; sig <= last_signal(); ++sig) {
        if (sig >= 63 && sig <= 64 &&
            emulator_cannot("set or raise signals 63 and 64 in its guest"))
            continue;
        const Default action = default_action(sig);
        const SignalClass got = signal_class(sig);
        const std::string name = std::to_string(sig) + " (" + strsignal(sig) + ")";
        if (action == Default::Ends && sig != SIGXFSZ) {
            ++ending;
            EXPECT_TRUE(got == SignalClass::End || got == SignalClass::Crash) << name;
        } else if (sig != SIGXFSZ) {
            EXPECT_EQ(got, SignalClass::Leave) << name;
        }
    }
    EXPECT_GE(ending, 20);  // the classic ending signals at least, so the probe worked
}

}  // namespace
}  // namespace aspects::testing
