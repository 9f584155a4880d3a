#include "platform/posix/end_signals_posix.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/signal_classes_posix.h"

namespace aspects {

namespace {

volatile std::sig_atomic_t end_signal = 0;
volatile std::sig_atomic_t continued = 0;
bool continue_handled = false;
sigset_t start_mask;     // the signal mask the program was started with
sigset_t mask_in_waits;  // the start mask, less the crash signals
sigset_t end_signals;    // the signals that end the program at the next wait
// Every signal's disposition as the program was started, put back before it ends or
// hands over to another program; indexed by the signal, 1 to last_signal().
std::vector<struct sigaction> start_actions;
std::vector<bool> start_action_known;
bool installed = false;

// Room for the crash handlers when the crash is the stack running out.
alignas(16) char crash_stack[64 * 1024];
bool crash_stack_ours = false;

void note_end_signal(int sig) {
    end_signal = sig;
}

void note_continue(int) {
    continued = 1;
}

// Only async-signal-safe calls: the temporary file of a save by rename is removed and
// the terminal restored, then the program dies by the same signal, with a core dump
// where the user's limits allow one.
void on_crash_signal(int sig) {
    remove_temporary_file_after_crash();
    restore_terminal_after_crash();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action of each crash signal ends the process
}

bool ignored_at_start(int sig) {
    const struct sigaction& at_start = start_actions[sig];
    return (at_start.sa_flags & SA_SIGINFO) == 0 && at_start.sa_handler == SIG_IGN;
}

void use_crash_stack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
        return;  // one is in place already (a sanitizer's): the handlers use it
    stack_t ours{};
    ours.ss_sp = crash_stack;
    ours.ss_size = sizeof crash_stack;
    crash_stack_ours = sigaltstack(&ours, nullptr) == 0;
}

void drop_crash_stack() {
    if (!crash_stack_ours)
        return;
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    crash_stack_ours = false;
}

// An end signal that is pending while held back is taken at once.
void take_pending_end_signal() {
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return;
    for (int sig = 1; sig <= last_signal(); ++sig) {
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

// The dispositions the program gives: one for each class of signal it takes over, and
// one that notes a continue.
struct Actions {
    struct sigaction on_end {};
    struct sigaction on_crash {};
    struct sigaction ignore {};
    struct sigaction on_continue {};
};

Actions build_actions() {
    Actions actions;
    actions.on_end.sa_handler = note_end_signal;
    sigemptyset(&actions.on_end.sa_mask);
    actions.on_end.sa_flags = 0;  // no restart: a blocking call that one interrupts returns
    actions.on_crash.sa_handler = on_crash_signal;
    sigfillset(&actions.on_crash.sa_mask);  // nothing else runs while the terminal is restored
    actions.on_crash.sa_flags = SA_ONSTACK;
    actions.ignore.sa_handler = SIG_IGN;
    sigemptyset(&actions.ignore.sa_mask);
    actions.on_continue.sa_handler = note_continue;
    sigemptyset(&actions.on_continue.sa_mask);
    actions.on_continue.sa_flags = SA_RESTART;
    return actions;
}

// A signal the program leaves alone, but for those that curses takes over while it
// runs, whose dispositions are noted to be given back at the end, and a continue,
// noted so that the terminal is set up and drawn again after a stop that curses did
// not see (SIGSTOP); one the caller ignored stays so.
void leave(int sig, const Actions& actions) {
    if (sig == SIGTSTP || sig == SIGWINCH)
        start_action_known[sig] = sigaction(sig, nullptr, &start_actions[sig]) == 0;
    if (sig == SIGCONT && sigaction(sig, &actions.on_continue, &start_actions[sig]) == 0) {
        if (ignored_at_start(sig)) {
            sigaction(sig, &start_actions[sig], nullptr);
        } else {
            start_action_known[sig] = true;
            continue_handled = true;
        }
    }
}

// Gives each signal of the platform's range the disposition of its class, noting the
// one it replaces, and adds the end and crash signals taken over to their sets.
void install_actions(const Actions& actions, sigset_t& crash_signals) {
    continued = 0;
    continue_handled = false;
    sigemptyset(&end_signals);
    sigemptyset(&crash_signals);
    start_actions.assign(static_cast<std::size_t>(last_signal()) + 1, {});
    start_action_known.assign(start_actions.size(), false);
    for (int sig = 1; sig <= last_signal(); ++sig) {
        const SignalClass what = signal_class(sig);
        if (what == SignalClass::Leave) {
            leave(sig, actions);
            continue;
        }
        // An end signal the caller blocked stays blocked and is left to whoever
        // unblocks it.
        if (what == SignalClass::End && sigismember(&start_mask, sig) == 1)
            continue;
        // One call sets the disposition and tells the one it replaces.
        const struct sigaction& ours = what == SignalClass::End     ? actions.on_end
                                       : what == SignalClass::Crash ? actions.on_crash
                                                                    : actions.ignore;
        if (sigaction(sig, &ours, &start_actions[sig]) != 0)
            continue;
        if (ignored_at_start(sig)) {
            // A signal the caller ignored (as nohup does) stays ignored.
            if (what != SignalClass::Ignore)
                sigaction(sig, &start_actions[sig], nullptr);
            continue;
        }
        start_action_known[sig] = true;
        if (what == SignalClass::End)
            sigaddset(&end_signals, sig);
        else if (what == SignalClass::Crash)
            sigaddset(&crash_signals, sig);
        // SignalClass::Ignore, SIGXFSZ: a save past the file size limit fails with its
        // reason instead.
    }
}

// The end signals held back everywhere but in the wait for a key, so that nothing (a
// save above all) is ever cut short; a resize is taken in the same wait, so it is
// never missed. A crash signal cannot wait: it is let through everywhere.
void install_masks(const sigset_t& crash_signals) {
    sigset_t held = start_mask;
    mask_in_waits = start_mask;
    for (int sig = 1; sig <= last_signal(); ++sig) {
        if (sigismember(&end_signals, sig) == 1)
            sigaddset(&held, sig);
        if (sigismember(&crash_signals, sig) == 1) {
            sigdelset(&held, sig);
            sigdelset(&mask_in_waits, sig);
        }
    }
    sigaddset(&held, SIGWINCH);
    if (continue_handled)
        sigaddset(&held, SIGCONT);
    sigprocmask(SIG_SETMASK, &held, nullptr);
}

}  // namespace

void install_end_signals() {
    forget_end_signal();
    // Everything held back while the handlers go in, so that a signal that comes
    // meanwhile meets the disposition it ends up with: one the caller ignored is
    // discarded when its SIG_IGN is put back.
    sigset_t everything;
    sigfillset(&everything);
    sigprocmask(SIG_SETMASK, &everything, &start_mask);
    use_crash_stack();
    sigset_t crash_signals;
    install_actions(build_actions(), crash_signals);
    install_masks(crash_signals);
    installed = true;
}

void release_end_signals() {
    if (!installed)
        return;
    installed = false;
    // The dispositions first, while the end signals are still held: one that comes
    // from now on meets the disposition the program was started with, and one that is
    // pending is delivered to it when the start mask is put back below.
    for (int sig = 1; sig < static_cast<int>(start_actions.size()); ++sig)
        if (start_action_known[sig])
            sigaction(sig, &start_actions[sig], nullptr);
    drop_crash_stack();
    sigprocmask(SIG_SETMASK, &start_mask, nullptr);
}

void forget_end_signal() {
    end_signal = 0;
}

int pending_end_signal() {
    if (end_signal == 0 && installed)
        take_pending_end_signal();
    return end_signal;
}

bool take_continued() {
    if (continued == 0)
        return false;
    continued = 0;
    return true;
}

void let_end_signals_through() {
    // Those the wait for input lets through: one the caller had blocked is none of them.
    if (installed)
        sigprocmask(SIG_UNBLOCK, &end_signals, nullptr);
}

void hold_end_signals() {
    if (installed)
        sigprocmask(SIG_BLOCK, &end_signals, nullptr);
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
    const int ready = pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &mask_in_waits);
    if (ready > 0)
        return InputWait::Ready;
    return ready < 0 && errno == EINTR ? InputWait::Interrupted : InputWait::Failed;
}

}  // namespace aspects
