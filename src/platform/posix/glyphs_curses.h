// The glyphs of the screen in the locale's character set: which of them it has, and
// for the others a character of the terminal's line-drawing set, or a stand-in.
#pragma once

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace aspects {

// Whether the locale's character set has the glyph, so that it can be shown as itself.
[[nodiscard]] bool locale_has_glyph(char32_t glyph);

// For a glyph the locale lacks: box drawing (double lines drawn single), shades, degree and the
// like become the line-drawing set; ASCII stays; anything else is "?".
[[nodiscard]] chtype line_drawing(char32_t glyph);

}  // namespace aspects
