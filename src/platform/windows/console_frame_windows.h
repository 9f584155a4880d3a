// The frame that the Windows console shows of the virtual screen: the cells that fit
// its window as UTF-16 glyphs with console attributes, and where the cursor goes.
// Pure, so that the fitting and the colours are tested apart from the console.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace aspects {

inline constexpr std::uint16_t kNormalAttributes = 0x07;     // light grey on black
inline constexpr std::uint16_t kHighlightAttributes = 0x70;  // black on light grey

struct ConsoleCell {
    char16_t glyph = u' ';
    std::uint16_t attributes = kNormalAttributes;
};

struct ConsoleFrame {
    int rows = 0;  // shown rows and columns, at most 25 and 80
    int columns = 0;
    std::vector<ConsoleCell> cells;  // rows * columns, row by row
    int cursor_row = 0;              // from 0, inside the frame
    int cursor_column = 0;
};

// The frame for a window of that many rows and columns: a window of fewer rows shows
// those around the cursor, a narrower one the left part.
[[nodiscard]] ConsoleFrame console_frame(const Screen& screen, int window_rows, int window_columns);

}  // namespace aspects
