// Terminal flow control (XON/XOFF) off while the program runs, so that Ctrl-S and
// Ctrl-Q are keys like any other and never freeze the screen while keys go on acting.
#pragma once

namespace aspects {

// Turns XON/XOFF off on the terminal at fd and notes how it was; nothing when fd is no
// terminal.
void turn_off_flow_control(int fd);

// Puts back the flow control noted by turn_off_flow_control, leaving every other mode
// as it is now. Only async-signal-safe calls (tcgetattr, tcsetattr).
void restore_flow_control();

}  // namespace aspects
