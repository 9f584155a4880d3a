// The end signals on POSIX: every signal that would end the program is noted by a
// handler and blocked outside the wait for input; pselect lets them through only while
// the program sleeps, so one that comes at any other moment is acted on at the next
// wait and never missed.
#include <sys/select.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/end_signals.h"

namespace aspects {

namespace {

volatile std::sig_atomic_t end_signal = 0;
sigset_t mask_outside_waits;  // the signal mask the program started with
sigset_t end_signals;         // the signals that end the program
bool installed = false;

void note_end_signal(int sig) {
    end_signal = sig;
}

// An end signal that is pending while held back is taken at once.
void take_pending_end_signal() {
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&end_signals, sig) == 1 && sigismember(&pending, sig) == 1) {
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            int taken = 0;
            if (sigwait(&one, &taken) == 0)
                end_signal = taken;
            return;
        }
    }
}

}  // namespace

void install_end_signals() {
    struct sigaction action {};
    action.sa_handler = note_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigemptyset(&end_signals);
    // Every signal that would end the program, the keyboard's Ctrl-C and Ctrl-\ among
    // them; one that the caller ignores (as nohup does) stays ignored.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        if (before.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
        sigaddset(&end_signals, sig);
    }
    // A save past the file size limit fails with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Held back everywhere but in the wait for a key, so that nothing (a save above
    // all) is ever cut short; a resize is taken in the same wait, so it is never missed.
    sigset_t held = end_signals;
    sigaddset(&held, SIGWINCH);
    sigprocmask(SIG_BLOCK, &held, &mask_outside_waits);
    installed = true;
}

void release_end_signals() {
    if (installed)
        sigprocmask(SIG_SETMASK, &mask_outside_waits, nullptr);
}

int pending_end_signal() {
    if (end_signal == 0 && installed)
        take_pending_end_signal();
    return end_signal;
}

void end_by_pending_signal() {
    if (const int sig = end_signal; sig != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

InputWait wait_for_input(int fd) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    const int ready = pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &mask_outside_waits);
    if (ready > 0)
        return InputWait::Ready;
    return ready < 0 && errno == EINTR ? InputWait::Interrupted : InputWait::Failed;
}

}  // namespace aspects
