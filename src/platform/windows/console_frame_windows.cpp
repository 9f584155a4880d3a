/*
 * Copies the part of the virtual screen that viewport picks for the window into a block of glyphs
 * and attributes, and takes the cursor from the same view so that both agree.
 */
#include "platform/windows/console_frame_windows.h"

#include "notation/cp437.h"

namespace aspects {

ConsoleFrame console_frame(const Screen& screen, int window_rows, int window_columns) {
    const Viewport view = viewport(screen, window_rows, window_columns);
    ConsoleFrame frame;
    frame.rows = view.rows;
    frame.columns = view.columns;
    frame.cells.reserve(static_cast<std::size_t>(frame.rows * frame.columns));
    for (int r = 0; r < frame.rows; ++r) {
        for (int c = 0; c < frame.columns; ++c) {
            // Only rows are shifted: with view.top 5, frame row 0 comes from screen row 5, column
            // 0.
            const Cell& cell = screen.cells[view.top + r][c];
            // Every glyph of code page 437 lies in Unicode's first plane.
            frame.cells.push_back({static_cast<char16_t>(cp437_to_unicode(cell.ch)),
                                   is_highlight(cell) ? kHighlightAttributes : kNormalAttributes});
        }
    }
    frame.cursor_row = view.cursor_row;
    frame.cursor_column = view.cursor_column;
    return frame;
}

}  // namespace aspects
