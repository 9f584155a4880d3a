// The end events on Windows as the console and the file store use them: the event
// that came, the wait for console input that an end event cuts short, and the guard
// around a call that may hang, which an end event cancels. Ctrl-C, Ctrl-Break and
// closing the console window reach a console control handler on a thread of its
// own, which only notes the event and wakes the wait for input, so the program ends
// at its next wait for a key, or once a save under way has finished, with the
// console restored first.
#pragma once

#include "platform/end_signals.h"

namespace aspects {

// Puts the console control handler in, and takes it out again; EndSignalsGuard
// calls them.
void install_end_signals();
void release_end_signals();
// The signal number of the end event that came (SIGINT for Ctrl-C, 21 for Ctrl-Break,
// SIGTERM for a close), or 0.
[[nodiscard]] int pending_end_signal();

// While let through, an end event cancels the main thread's call that may hang
// (opening a file on a share gone away); hold_end_signals stops that again, and no
// call is cancelled once it has returned.
void let_end_signals_through();
void hold_end_signals();

// The end events let through for as long as it lives, around a call that may hang.
class EndSignalsThrough {
  public:
    EndSignalsThrough() { let_end_signals_through(); }
    ~EndSignalsThrough() { hold_end_signals(); }
    EndSignalsThrough(const EndSignalsThrough&) = delete;
    EndSignalsThrough& operator=(const EndSignalsThrough&) = delete;
};

// Sleeps until the console has input or an end event comes.
enum class InputWait { Ready, Interrupted, Failed };
[[nodiscard]] InputWait wait_for_console_input();

}  // namespace aspects
