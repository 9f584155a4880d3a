// Fitting the virtual screen into the console window.
#include "platform/windows/console_frame_windows.h"

#include <algorithm>

#include "notation/cp437.h"

namespace aspects {

ConsoleFrame console_frame(const Screen& screen, int window_rows, int window_columns) {
    ConsoleFrame frame;
    frame.rows = std::clamp(window_rows, 1, kRows);
    frame.columns = std::clamp(window_columns, 1, kColumns);
    const int top = std::clamp(screen.row - frame.rows, 0, kRows - frame.rows);
    frame.cells.reserve(static_cast<std::size_t>(frame.rows * frame.columns));
    for (int r = 0; r < frame.rows; ++r) {
        for (int c = 0; c < frame.columns; ++c) {
            const Cell& cell = screen.cells[top + r][c];
            // Every glyph of code page 437 lies in Unicode's first plane.
            frame.cells.push_back({static_cast<char16_t>(cp437_to_unicode(cell.ch)),
                                   is_highlight(cell) ? kHighlightAttributes : kNormalAttributes});
        }
    }
    frame.cursor_row = std::clamp(screen.row - 1 - top, 0, frame.rows - 1);
    frame.cursor_column = std::clamp(screen.column, 1, frame.columns) - 1;
    return frame;
}

}  // namespace aspects
