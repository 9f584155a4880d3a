// What the program does with each signal: which ones end it (held back until the wait
// for a key), which ones are crashes (the terminal restored at once from the handler),
// which one it ignores, and which ones it leaves as they are: a signal whose name the
// platform lacks, or one not listed (a signal of the C library's threads, a
// platform's own), so that a handler never takes over a signal whose default is
// harmless.
#pragma once

namespace aspects {

enum class SignalClass {
    End,     // its default action ends the program; acted on in the wait for a key
    Crash,   // a fault of the program itself; the terminal is restored in the handler
    Ignore,  // ignored while the program runs (SIGXFSZ: a save past the limit fails)
    Leave,   // the default does not end the program, or it cannot or must not be caught
};

[[nodiscard]] SignalClass signal_class(int sig);

// The highest signal number of this platform, the end of the range 1 to last_signal()
// that the program goes through: NSIG - 1, or SIGRTMAX where the real-time signals run
// past NSIG (FreeBSD: NSIG is 32, its real-time signals run to 126).
[[nodiscard]] int last_signal();

}  // namespace aspects
