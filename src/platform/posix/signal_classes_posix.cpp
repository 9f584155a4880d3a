#include "platform/posix/signal_classes_posix.h"

#include <csignal>

namespace aspects {

SignalClass signal_class(int sig) {
    switch (sig) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGABRT:
        case SIGSYS:
        case SIGTRAP:
#ifdef SIGEMT
        case SIGEMT:
#endif
            return SignalClass::Crash;
        case SIGHUP:
        case SIGINT:
        case SIGQUIT:
        case SIGTERM:
        case SIGPIPE:
        case SIGALRM:
        case SIGUSR1:
        case SIGUSR2:
        // SIGXCPU waits like the rest: CPU time runs only while the program works,
        // and its work between two key waits is short, so the soft limit's signal is
        // acted on within moments, after a save under way has completed.
        case SIGXCPU:
        case SIGVTALRM:
        case SIGPROF:
#ifdef SIGPOLL  // SIGIO on Linux; where SIGIO has no SIGPOLL name its default is to ignore
        case SIGPOLL:
#endif
#ifdef SIGPWR
        case SIGPWR:
#endif
#ifdef SIGSTKFLT
        case SIGSTKFLT:
#endif
            return SignalClass::End;
        case SIGXFSZ:
            return SignalClass::Ignore;
        default:
            break;
    }
#ifdef SIGRTMIN
    if (sig >= SIGRTMIN && sig <= SIGRTMAX)
        return SignalClass::End;
#endif
    return SignalClass::Leave;
}

int last_signal() {
    int last = NSIG - 1;
#ifdef SIGRTMAX
    if (SIGRTMAX > last)
        last = SIGRTMAX;
#endif
    return last;
}

}  // namespace aspects
