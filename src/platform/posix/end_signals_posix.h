// The end signals on POSIX beyond what platform/end_signals.h declares for every
// platform: the continue after a stop, and the wait for input, which lets the end
// signals through.
// Every signal that would end the program is noted by a handler and blocked outside
// the wait for input (and a call that may hang, let through by EndSignalsThrough);
// pselect lets them through only while the program sleeps, so one that comes at any
// other moment is acted on at the next wait and never missed. A
// crash signal cannot wait: its handler restores the terminal at once and the program
// dies by it. One sent by another process is taken the same way, since it cannot be
// told reliably from a fault (abort sends its own).
#pragma once

#include "platform/end_signals.h"

namespace aspects {

// True once after the program was continued (SIGCONT) from a stop it may not have seen,
// such as SIGSTOP: whoever had the terminal meanwhile may have set its own modes and
// drawn over the screen. Noted by a handler that, like a resize, comes through in the
// wait for input only; where the caller ignored SIGCONT it is left alone.
[[nodiscard]] bool take_continued();

// Sleeps until fd has input, letting the end signals (and a resize and a continue)
// through during the wait only.
[[nodiscard]] InputWait wait_for_input(int fd);

// Forgets the end signal noted, as installing the handlers does: for a test that let
// one come in its own process, so that the tests after it find none.
void forget_end_signal();

}  // namespace aspects
