// The signals that end the program: held back everywhere but in the wait for input,
// so that nothing (a save above all) is cut short, and acted on once the terminal is
// restored. One implementation per platform.
#pragma once

namespace aspects {

// Installs the handlers and holds the end signals back; signals the caller ignored
// stay ignored.
void install_end_signals();
// Gives back the signal mask and the handlers the program started with.
void release_end_signals();
// The end signal that came, or 0; one that is pending while held back is taken now.
int pending_end_signal();
// After the terminal is restored: ends the program by the signal that came, if any.
void end_by_pending_signal();

// Sleeps until fd has input, letting the end signals (and a resize) through during
// the wait only.
enum class InputWait { Ready, Interrupted, Failed };
InputWait wait_for_input(int fd);

}  // namespace aspects
