// The bytes that turn what the terminal shows into the next frame of the virtual
// screen: only the cells that differ, each reached by the cheapest move the terminal
// has, rows and the screen's end erased where they go blank, rows moved by inserting or
// deleting lines where that is less, and a change of colours only where the colours
// differ. Pure: the terminal's strings come in, bytes go out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace aspects {

// A capability with numbers, in the form nearly every terminal gives: fixed texts
// around decimal numbers, each counted from 0, or from 1 where `from_one`. Absent
// where the terminal lacks it or gives it in any other form.
struct NumberedCode {
    std::vector<std::string> parts;  // before, between and after the numbers
    bool from_one = false;
    [[nodiscard]] bool present() const { return !parts.empty(); }
};

// Reads a terminfo string of `numbers` parameters (%p1%d, %p2%d in order, %i before
// them, padding $<..> dropped); absent when it has any other parameter code.
[[nodiscard]] NumberedCode numbered_code(const char* capability, int numbers);

// What the terminal does, and how, as the bytes to send.
struct TerminalCodes {
    NumberedCode position;                       // cup; a terminal without it is never drawn on
    NumberedCode column, row;                    // hpa, vpa
    NumberedCode right, left, up, down;          // cuf, cub, cuu, cud
    std::string right1, left1, up1, down1;       // cuf1, cub1, cuu1, cud1 (not a line feed)
    std::string line_start;                      // cr
    std::string erase_line, erase_below, clear;  // el, ed, clear
    // il1, dl1, il, dl: lines inserted or deleted at the cursor's row move the rows
    // below it, where a change moves rows (a row added to a table).
    std::string insert_one, delete_one;
    NumberedCode insert_many, delete_many;
    // Erasing fills with the colours in force (bce), or there are no colours: an erase
    // gives normal blanks. Else every blank is written.
    bool erase_gives_normal = false;
    std::string reset;              // sgr0, sent before the first frame
    std::string normal, highlight;  // the colour pairs, or sgr0 and reverse video
    std::string start_line_drawing, end_line_drawing;  // smacs, rmacs
    // By code page 437 byte: the bytes that show the glyph, and whether they are of the
    // line-drawing set.
    std::array<std::string, 256> glyphs;
    std::array<bool, 256> line_drawing{};
    // Writing the last column leaves the cursor waiting to wrap (xenl), or the terminal
    // does not wrap there at all; else the bottom right cell is left unwritten.
    bool last_cell_safe = true;
};

// A row of the window with the columns [from, to) outside which it shows what is
// wanted already.
struct FrameSpan {
    int row;
    int from;
    int to;
};

// What the terminal shows, as far as the writer knows.
struct ShownTerminal {
    enum class Colours : std::uint8_t { Unknown, Normal, Highlight };
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;  // rows * columns; a cell not known is kUnknownCell
    int cursor_row = -1;      // -1: not known
    int cursor_column = -1;
    Colours colours = Colours::Unknown;
    bool line_drawing = false;  // the line-drawing set is in use
    bool whole = true;          // nothing known: the next frame clears and draws all
    // By window row: the row of the screen it shows as it was handed over (blank
    // below the viewport), where known, so that a row as it was is passed over at once.
    std::vector<std::array<Cell, kColumns>> drawn;
    std::vector<char> drawn_known;
    // Room for the rows an update looks at and those it draws, kept from one update to
    // the next so that a frame allocates nothing.
    std::vector<int> compared;
    std::vector<FrameSpan> changed;
};
inline constexpr Cell kUnknownCell{0, 0xFF, 0xFF};

// Forgets what the terminal shows, for a window of that size: the next update draws
// the whole of it from a cleared screen.
void forget_shown(ShownTerminal& shown, int rows, int columns);

// The bytes that make the terminal show the screen's viewport (blanks around it in a
// larger window), with the cursor where the viewport has it; notes it all in shown.
// Empty when the terminal shows it already.
[[nodiscard]] std::string frame_update(ShownTerminal& shown, const Screen& screen,
                                       const Viewport& view, const TerminalCodes& codes);

}  // namespace aspects
