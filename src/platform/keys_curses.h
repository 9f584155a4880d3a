// The keys that ncurses decodes, as PC key texts: its key codes for the cursor,
// editing and function keys, and the sequences terminals send whatever their
// description says.
#pragma once

#include "console/pc_keys.h"

namespace aspects {

// The PC key text of an ncurses key code; empty for a key the PC keyboard lacks.
Key pc_key_for(int code);

// Teaches ncurses the common cursor and function key sequences that the terminal
// description may not list.
void define_common_keys();

}  // namespace aspects
