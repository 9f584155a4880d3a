// The end events on Windows beyond what platform/end_signals.h declares for every
// platform: the wait for console input that an end event cuts short. Ctrl-C,
// Ctrl-Break and closing the console window reach a console control handler on a
// thread of its own, which only notes the event, wakes the wait for input and, while
// the end events are let through, cancels the main thread's call that may hang. So
// the program ends at its next wait for a key, or once a save under way has
// finished, with the console restored first.
#pragma once

#include "platform/end_signals.h"

namespace aspects {

// Sleeps until the console has input or an end event comes.
[[nodiscard]] InputWait wait_for_console_input();

// Whether the end events are let through now (an EndSignalsThrough lives), so that one
// that comes cancels the call the main thread is making.
[[nodiscard]] bool end_events_through();

}  // namespace aspects
