/*
 * Draws text into the cell grid and works out which part of it a window shows. Printing goes
 * through screen_put one character at a time; a full row wraps through screen_new_line, which
 * scrolls when the cursor is on the last row. The cursor counts from 1, the cells from 0.
 */
#include "console/screen.h"

#include <algorithm>

namespace aspects {

namespace {

void scroll_up(Screen& screen) {
    std::move(screen.cells.begin() + 1, screen.cells.end(), screen.cells.begin());
    Cell blank;
    blank.bg = screen.bg;
    screen.cells.back().fill(blank);
}

}  // namespace

Viewport viewport(const Screen& screen, int window_rows, int window_columns) {
    Viewport view;
    view.rows = std::clamp(window_rows, 1, kRows);
    view.columns = std::clamp(window_columns, 1, kColumns);
    // Puts the cursor on the window's last row unless that would start above the screen: row 25 in
    // a 10-row window gives top 15 and cursor_row 9.
    view.top = std::clamp(screen.row - view.rows, 0, kRows - view.rows);
    view.cursor_row = std::clamp(screen.row - 1 - view.top, 0, view.rows - 1);
    // A cursor waiting at column 81 shows on the last visible column.
    view.cursor_column = std::clamp(screen.column, 1, view.columns) - 1;
    return view;
}

void screen_clear(Screen& screen) {
    Cell blank;
    blank.bg = screen.bg;
    for (auto& row : screen.cells)
        row.fill(blank);
    screen.row = 1;
    screen.column = 1;
}

void screen_locate(Screen& screen, int row, int column) {
    screen.row = std::clamp(row, 1, kRows);
    screen.column = std::clamp(column, 1, kColumns);
}

void screen_set_colour(Screen& screen, std::uint8_t fg, std::uint8_t bg) {
    screen.fg = fg;
    screen.bg = bg;
}

void screen_new_line(Screen& screen) {
    screen.column = 1;
    if (screen.row == kRows) {
        scroll_up(screen);
    } else {
        ++screen.row;
    }
}

void screen_put(Screen& screen, std::uint8_t ch) {
    // Wrapping waits for the next character, so filling row 25 to column 80 does not scroll yet.
    if (screen.column > kColumns)
        screen_new_line(screen);
    screen.cells[screen.row - 1][screen.column - 1] = Cell{ch, screen.fg, screen.bg};
    ++screen.column;  // may stand at 81 until the next character wraps it
}

void screen_print(Screen& screen, std::string_view text) {
    for (char ch : text)
        screen_put(screen, static_cast<std::uint8_t>(ch));
}

std::string row_text(const Screen& screen, int row) {
    std::string text;
    // A row outside 1 to 25 makes at throw std::out_of_range.
    for (const Cell& cell : screen.cells.at(row - 1))
        text += static_cast<char>(cell.ch);
    return text;
}

std::string row_colours(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells.at(row - 1))
        text += is_highlight(cell) ? 'H' : '.';
    return text;
}

}  // namespace aspects
