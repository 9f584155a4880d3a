// The signals that end the program (on Windows, the console's Ctrl-C, Ctrl-Break and
// close events): what main needs of them. One implementation per platform.
#pragma once

namespace aspects {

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
    EndSignalsGuard();   // installs the handlers and holds the end signals back
    ~EndSignalsGuard();  // gives back the start's dispositions and signal mask
    EndSignalsGuard(const EndSignalsGuard&) = delete;
    EndSignalsGuard& operator=(const EndSignalsGuard&) = delete;
};

// Once the terminal is restored and the guard has ended: ends the program by the end
// signal that came, if any, with the status a death by it gives.
void end_by_pending_signal();

}  // namespace aspects
