// The fallback for terminals outside UTF-8: each Unicode glyph of the screen as a
// character of the terminal's line-drawing set, ASCII, or a stand-in.
#pragma once

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace aspects {

// Box drawing (double lines drawn single), shades, degree and the like become the
// line-drawing set; ASCII stays; anything else is "?".
chtype line_drawing(char32_t glyph);

}  // namespace aspects
