// The end signals on POSIX as the terminal, the file store and their tests use them:
// the handlers put in and taken out, the signal that came, the wait for input that
// alone lets end signals through, and the guard around a call that may hang.
// Every signal that would end the program is noted by a handler and blocked outside
// the wait for input; pselect lets them through only while the program sleeps, so one
// that comes at any other moment is acted on at the next wait and never missed. A
// crash signal cannot wait: its handler restores the terminal at once and the program
// dies by it. One sent by another process is taken the same way, since it cannot be
// told reliably from a fault (abort sends its own).
#pragma once

#include "platform/end_signals.h"

namespace aspects {

// Installs the handlers, one call for each signal handled, noting the disposition it
// replaces and the mask as the program was started, and holds the end signals back.
// EndSignalsGuard calls it.
void install_end_signals();
// Gives back the signal mask and the dispositions of the handled signals, and of those
// the terminal library takes over, as the program was started; an end signal pending
// then takes its default action. EndSignalsGuard's end calls it.
void release_end_signals();
// The end signal that came, or 0; one that is pending while held back is taken now.
[[nodiscard]] int pending_end_signal();

// Lets the end signals through while a call that may block for long runs (opening and
// reading a file in a folder that hangs, such as a network share gone away), as they
// come through in the wait for input: one that comes interrupts the call (EINTR), and
// pending_end_signal then tells it. hold_end_signals holds them back again.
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

// True once after the program was continued (SIGCONT) from a stop it may not have seen,
// such as SIGSTOP: whoever had the terminal meanwhile may have set its own modes and
// drawn over the screen. Noted by a handler that, like a resize, comes through in the
// wait for input only; where the caller ignored SIGCONT it is left alone.
[[nodiscard]] bool take_continued();

// Sleeps until fd has input, letting the end signals (and a resize and a continue)
// through during the wait only.
enum class InputWait { Ready, Interrupted, Failed };
[[nodiscard]] InputWait wait_for_input(int fd);

}  // namespace aspects
