// The signals that end the program: held back everywhere but in the wait for input,
// so that nothing (a save above all) is cut short, and acted on once the terminal is
// restored; a crash restores the terminal from its handler. One implementation per
// platform.
#pragma once

namespace aspects {

// Installs the handlers, one call for each signal handled, noting the disposition it
// replaces and the mask as the program was started, and holds the end signals back;
// signals the caller ignored stay ignored, end signals it blocked stay blocked and
// unhandled, and the signals left alone are not touched.
void install_end_signals();
// Gives back the signal mask and the dispositions of the handled signals, and of those
// the terminal library takes over, as the program was started; an end signal pending
// then takes its default action.
void release_end_signals();
// The end signal that came, or 0; one that is pending while held back is taken now.
int pending_end_signal();
// After the terminal is restored: ends the program by the signal that came, if any.
void end_by_pending_signal();

// Lets the end signals through while a call that may block for long runs (opening and
// reading a file in a folder that hangs, such as a network share gone away), as they
// come through in the wait for input: one that comes interrupts the call (EINTR), and
// pending_end_signal then tells it. hold_end_signals holds them back again.
void let_end_signals_through();
void hold_end_signals();

// The end signals let through for as long as it lives, around a call that may hang
// (on Windows, such a call is cancelled when an end event comes).
class EndSignalsThrough {
  public:
    EndSignalsThrough() { let_end_signals_through(); }
    ~EndSignalsThrough() { hold_end_signals(); }
    EndSignalsThrough(const EndSignalsThrough&) = delete;
    EndSignalsThrough& operator=(const EndSignalsThrough&) = delete;
};

// Sleeps until fd has input, letting the end signals (and a resize) through during
// the wait only.
enum class InputWait { Ready, Interrupted, Failed };
InputWait wait_for_input(int fd);

}  // namespace aspects
