// The virtual 80x25 text screen that every screen of the program is drawn into:
// code page 437 cells with their colours, a cursor and the current colour pair.
// The terminal only shows it; tests read it back cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace aspects {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kLightGrey = 7;

struct Cell {
    std::uint8_t ch = ' ';  // code page 437 byte
    std::uint8_t fg = kLightGrey;
    std::uint8_t bg = kBlack;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<std::array<Cell, kColumns>, kRows> cells{};
    int row = 1;  // cursor, counted from 1
    int column = 1;
    std::uint8_t fg = kLightGrey;
    std::uint8_t bg = kBlack;
};

[[nodiscard]] inline bool is_highlight(const Cell& cell) {
    return cell.fg == kBlack && cell.bg == kLightGrey;
}

// Screen operations; rows and columns count from 1.
void screen_clear(Screen& screen);
void screen_locate(Screen& screen, int row, int column);
void screen_set_colour(Screen& screen, std::uint8_t fg, std::uint8_t bg);
void screen_put(Screen& screen, std::uint8_t ch);  // one cell, wrapping past column 80
void screen_print(Screen& screen, std::string_view text);
void screen_new_line(Screen& screen);  // column 1 of the next row, scrolling at the bottom

// The part of the screen that a window of that many rows and columns shows: all of
// it in a window as big or bigger, the rows around the cursor in a shorter one, the
// left part in a narrower one; the cursor always inside.
struct Viewport {
    int top = 0;       // the screen row (from 0) on the window's first row
    int rows = kRows;  // rows and columns shown: 1 to 25 and 1 to 80
    int columns = kColumns;
    int cursor_row = 0;  // the cursor's place in the window, from 0
    int cursor_column = 0;
};
[[nodiscard]] Viewport viewport(const Screen& screen, int window_rows, int window_columns);

// Row r (from 1) as text: CP437 bytes, and the same row with 'H' for each
// highlighted cell and '.' for each normal one.
[[nodiscard]] std::string row_text(const Screen& screen, int row);
[[nodiscard]] std::string row_colours(const Screen& screen, int row);

}  // namespace aspects
