// The capabilities of the terminal description in use that the program asks about,
// read from the description's own fields: a lookup by name (tigetstr) would first
// build curses' table of every capability name.
#pragma once

#include <string>

namespace aspects {

// A string capability as the description holds it: null when absent or cancelled.
[[nodiscard]] const char* present_capability(const char* capability);

// Each of these needs the curses terminal set up.

// The bytes to send for a capability, as tputs gives them: its padding marks ($<5>)
// dropped, and no pad bytes in their place, which no terminal of today needs; empty
// when the capability is absent.
[[nodiscard]] std::string capability_bytes(const char* capability);

// True when the description can place the cursor (cup).
[[nodiscard]] bool can_place_cursor();

// The sequence of a mouse report (kmous), or null when the description has none.
[[nodiscard]] const char* mouse_report_sequence();

}  // namespace aspects
