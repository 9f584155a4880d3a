// The glyphs of the screen in the locale's character set: which of them it has, and
// for the others a character of the terminal's line-drawing set, or a stand-in.
#pragma once

namespace aspects {

// Whether the locale's character set has the glyph, so that it can be shown as itself.
[[nodiscard]] bool locale_has_glyph(char32_t glyph);

// For a glyph the locale lacks: the character that stands for it in the VT100 line-
// drawing set, as terminfo's acsc names them (box drawing with double lines drawn
// single, shades, degree and the like; 0 for none), and the ASCII character that stands
// for it where the terminal has no such set: ASCII stays, anything else is "?".
struct StandIn {
    char line_drawing;
    char ascii;
};
[[nodiscard]] StandIn stand_in(char32_t glyph);

}  // namespace aspects
