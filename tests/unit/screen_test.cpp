// The part of the virtual screen that a window shows: the rows around the cursor in a
// short window, the left part in a narrow one, and the cursor inside either.
#include "console/screen.h"

#include <gtest/gtest.h>

namespace aspects {
namespace {

struct ViewportCase {
    int window_rows;
    int window_columns;
    int cursor_row;  // the screen's cursor, from 1
    int cursor_column;
    Viewport expected;
};

void PrintTo(const ViewportCase& c, std::ostream* out) {
    *out << c.window_rows << "x" << c.window_columns << " window, cursor at " << c.cursor_row << ","
         << c.cursor_column;
}

class ViewportOf : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ViewportOf, ShowsTheRowsAroundTheCursorAndKeepsItInside) {
    const ViewportCase& c = GetParam();
    Screen screen;
    screen.row = c.cursor_row;
    screen.column = c.cursor_column;
    const Viewport view = viewport(screen, c.window_rows, c.window_columns);
    EXPECT_EQ(view.top, c.expected.top);
    EXPECT_EQ(view.rows, c.expected.rows);
    EXPECT_EQ(view.columns, c.expected.columns);
    EXPECT_EQ(view.cursor_row, c.expected.cursor_row);
    EXPECT_EQ(view.cursor_column, c.expected.cursor_column);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ViewportOf,
    ::testing::Values(
        // A whole window, and a bigger one, show all 25 rows and 80 columns.
        ViewportCase{25, 80, 11, 43, {0, 25, 80, 10, 42}},
        ViewportCase{50, 132, 25, 80, {0, 25, 80, 24, 79}},
        // A short window follows the cursor down, and stops at the last row.
        ViewportCase{10, 80, 1, 1, {0, 10, 80, 0, 0}},
        ViewportCase{10, 80, 10, 1, {0, 10, 80, 9, 0}},
        ViewportCase{10, 80, 11, 1, {1, 10, 80, 9, 0}},
        ViewportCase{10, 80, 25, 1, {15, 10, 80, 9, 0}},
        // A narrow window shows the left part, the cursor at its last column at most.
        ViewportCase{25, 40, 3, 62, {0, 25, 40, 2, 39}},
        ViewportCase{25, 40, 3, 40, {0, 25, 40, 2, 39}},
        ViewportCase{25, 40, 3, 39, {0, 25, 40, 2, 38}},
        // A window of no rows or columns still shows one of each.
        ViewportCase{0, 0, 7, 9, {6, 1, 1, 0, 0}}));

}  // namespace
}  // namespace aspects
