// The signals that end the program (on Windows, the console's Ctrl-C, Ctrl-Break and
// close events): what main, the terminal and the file store need of them, declared
// once here. Each platform's end_signals file defines them.
#pragma once

namespace aspects {

// Puts the handlers in, noting what they replace, and holds the end signals back;
// EndSignalsGuard calls it.
void install_end_signals();
// Gives back the dispositions and the signal mask as the program was started; an end
// signal pending then takes its default action. EndSignalsGuard's end calls it.
void release_end_signals();

// The end signals, for as long as the guard lives.
//
// What it does:
// - An end signal is held back everywhere but in the wait for a key (and a call that
//   may hang, such as opening a file on a share gone away), so that nothing, a save
//   above all, is cut short; the session then ends with the terminal restored.
// - A crash signal restores the terminal at once from its handler, and the program
//   dies by it.
// - Signals the caller ignored stay ignored; end signals it blocked stay blocked and
//   unhandled; signals the program has no business with are not touched.
//
// The order of calls:
// 1. The guard, before the terminal is opened: the terminal library then finds the
//    program's handlers and installs none of its own over them.
// 2. The terminal, opened and closed inside the guard's lifetime.
// 3. The guard ends: the dispositions and the signal mask are as the program was
//    started. An end signal that came is not lost.
// 4. end_by_pending_signal: the program ends by the signal that came, if any.
//
// What each failure leaves:
// - A signal whose handler cannot be installed keeps the disposition it had.
// - A signal that comes after the guard has ended meets the disposition the program
//   was started with.
class EndSignalsGuard {
  public:
    // Installs the handlers and holds the end signals back.
    EndSignalsGuard() { install_end_signals(); }
    // Gives back the start's dispositions and signal mask.
    ~EndSignalsGuard() { release_end_signals(); }
    EndSignalsGuard(const EndSignalsGuard&) = delete;
    EndSignalsGuard& operator=(const EndSignalsGuard&) = delete;
};

// Once the terminal is restored and the guard has ended: ends the program by the end
// signal that came, if any, with the status a death by it gives.
void end_by_pending_signal();
// The signal number of the end signal that came, or 0 (on Windows SIGINT for Ctrl-C,
// 21 for Ctrl-Break, SIGTERM for a close).
[[nodiscard]] int pending_end_signal();

// Lets the end signals through while a call that may block for long runs (looking up,
// opening and reading a file in a folder that hangs, such as a network share gone
// away), as they come through in the wait for input: one that comes cuts the call
// short, and pending_end_signal then tells it. hold_end_signals holds them back
// again; no call is cut short once it has returned.
void let_end_signals_through();
void hold_end_signals();

// The end signals let through for as long as it lives, around a call that may hang.
class EndSignalsThrough {
  public:
    EndSignalsThrough() { let_end_signals_through(); }
    ~EndSignalsThrough() { hold_end_signals(); }
    EndSignalsThrough(const EndSignalsThrough&) = delete;
    EndSignalsThrough& operator=(const EndSignalsThrough&) = delete;
};

// How a wait for input ended: input is there, an end signal (or, on POSIX, a resize or
// a continue) cut it short, or the wait itself failed.
enum class InputWait { Ready, Interrupted, Failed };

}  // namespace aspects
