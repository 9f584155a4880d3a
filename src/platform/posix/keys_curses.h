// The keys that ncurses decodes, as PC key texts: its key codes for the cursor,
// editing and function keys, and for the rest the sequence it took for the key. The
// keypad and mouse sequences are left to the sequence decoder.
#pragma once

#include <string>

#include "console/pc_keys.h"

namespace aspects {

// The PC key text of an ncurses key code; empty for a key the PC keyboard lacks.
[[nodiscard]] Key pc_key_for(int code);

// The bytes that ncurses takes for a key code (the first of them, when it knows
// several); empty when it knows none.
[[nodiscard]] std::string sequence_of(int code);

// Leaves to the sequence decoder what ncurses would get wrong: the application keypad,
// whose keys the terminal descriptions name by their place rather than by what they
// show, and mouse reports, whose bytes after the sequence ncurses would hand on.
void set_up_keys();

}  // namespace aspects
