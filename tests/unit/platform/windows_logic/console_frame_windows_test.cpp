// The frame the Windows console shows: glyphs and attributes of each cell, the rows
// and columns that fit the window, and the cursor inside it.
#include "platform/windows/console_frame_windows.h"

#include <gtest/gtest.h>

namespace aspects::testing {
namespace {

// Each row starts with its own letter, so the first glyph of a frame's row tells which screen row
// it came from.
Screen marked_screen() {
    Screen screen;
    for (int r = 0; r < kRows; ++r)
        screen.cells[r][0].ch = static_cast<std::uint8_t>('A' + r);  // row letters A to Y
    screen.cells[0][79].ch = 0xC9;                                   // ╔
    screen.cells[1][1] = {'H', kBlack, kLightGrey};                  // a highlighted H
    screen.cells[2][2].ch = 0xF8;                                    // °
    return screen;
}

TEST(ConsoleFrame, AWholeWindowShowsEveryCellWithItsGlyphAndAttributes) {
    Screen screen = marked_screen();
    // The screen counts its cursor from 1 and the frame from 0: row 11, column 43 come out as 10
    // and 42.
    screen.row = 11;
    screen.column = 43;
    const ConsoleFrame frame = console_frame(screen, 25, 80);
    ASSERT_EQ(frame.rows, 25);
    ASSERT_EQ(frame.columns, 80);
    ASSERT_EQ(frame.cells.size(), 25u * 80u);
    EXPECT_EQ(frame.cells[0].glyph, u'A');
    EXPECT_EQ(frame.cells[79].glyph, u'\u2554');
    EXPECT_EQ(frame.cells[80 + 1].glyph, u'H');
    // The background is in the high four bits and the foreground in the low: black on light grey
    // is 0x70. The cell beside it was left at its defaults and gives 0x07.
    EXPECT_EQ(frame.cells[80 + 1].attributes, 0x70);
    EXPECT_EQ(frame.cells[80 + 2].attributes, 0x07);
    EXPECT_EQ(frame.cells[160 + 2].glyph, u'\u00B0');
    EXPECT_EQ(frame.cells[24 * 80].glyph, u'Y');
    EXPECT_EQ(frame.cursor_row, 10);
    EXPECT_EQ(frame.cursor_column, 42);
}

TEST(ConsoleFrame, ABiggerWindowStillShowsOnly80By25) {
    const ConsoleFrame frame = console_frame(marked_screen(), 50, 132);
    EXPECT_EQ(frame.rows, 25);
    EXPECT_EQ(frame.columns, 80);
}

TEST(ConsoleFrame, AShortWindowShowsTheRowsAroundTheCursor) {
    struct Case {
        int cursor_row;
        char first_row_letter;
        int frame_cursor_row;
    };
    // With ten rows to show, the top row moves down only once the cursor would fall below the
    // window. Cursor row 11 drops one row, so B is first; row 25 drops fifteen, so P is first, and
    // the cursor stays on the frame's last row, 9.
    for (const Case& c : {Case{1, 'A', 0}, {10, 'A', 9}, {11, 'B', 9}, {25, 'P', 9}}) {
        Screen screen = marked_screen();
        screen.row = c.cursor_row;
        const ConsoleFrame frame = console_frame(screen, 10, 80);
        ASSERT_EQ(frame.rows, 10);
        EXPECT_EQ(frame.cells[0].glyph, char16_t(c.first_row_letter)) << c.cursor_row;
        EXPECT_EQ(frame.cursor_row, c.frame_cursor_row) << c.cursor_row;
    }
}

TEST(ConsoleFrame, ANarrowWindowShowsTheLeftPartAndKeepsTheCursorInside) {
    Screen screen = marked_screen();
    // Columns do not scroll as rows do: the cursor's column, 61 counted from 0, is held at the
    // last one shown, 39.
    screen.column = 62;
    const ConsoleFrame frame = console_frame(screen, 25, 40);
    ASSERT_EQ(frame.columns, 40);
    EXPECT_EQ(frame.cells[40].glyph, u'B');  // row 2 starts at cell 40
    EXPECT_EQ(frame.cursor_column, 39);
}

}  // namespace
}  // namespace aspects::testing
