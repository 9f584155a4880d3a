// The bytes that take the terminal out of the program's screen modes (the alternate
// screen, keypad mode, attributes, a hidden cursor), read from its terminfo entry,
// each capability without its padding.
#pragma once

#include <string>

namespace aspects {

// From the terminal description in use: attributes reset, the cursor shown, keypad
// mode off and the alternate screen left, as ending the screen does. Needs the curses
// terminal set up; each capability the description lacks is left out.
[[nodiscard]] std::string terminal_reset_bytes();

}  // namespace aspects
