/*
 * Records the console's state in a SavedConsole and later replays it through the same table of
 * calls. How much is replayed depends on own_buffer, which save_console leaves alone and the
 * caller sets once it draws elsewhere.
 */
#include "platform/windows/console_state_windows.h"

#include <cstddef>

namespace aspects {

// Edges are inclusive, so Left 0 and Right 79 give 80; Right one below Left gives 0, which callers
// must check for.
COORD size_of(const SMALL_RECT& rect) {
    return {static_cast<SHORT>(rect.Right - rect.Left + 1),
            static_cast<SHORT>(rect.Bottom - rect.Top + 1)};
}

bool save_console(HANDLE input, HANDLE output, SavedConsole& saved) {
    const WindowsConsoleOps& ops = *saved.ops;
    saved.input = input;
    saved.output = output;
    // GetConsoleMode fails on a handle that is no console, such as a file or a pipe, so this
    // doubles as the test of both handles.
    if (!ops.get_mode(input, &saved.input_mode) || !ops.get_mode(output, &saved.output_mode))
        return false;
    saved.input_code_page = ops.get_input_code_page();
    saved.output_code_page = ops.get_output_code_page();
    ops.get_cursor_info(output, &saved.cursor_info);
    saved.cells.clear();
    if (ops.get_buffer_info(output, &saved.buffer_info)) {
        saved.region = saved.buffer_info.srWindow;
        const COORD size = size_of(saved.region);
        // A window with no cells, as a console host may report one, has nothing to keep.
        if (size.X > 0 && size.Y > 0) {
            saved.cells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
            // A failed read may have filled some pieces; clearing the cells keeps put_back_console
            // from writing a half-read window.
            if (!read_rows(ops, output, saved.cells.data(), saved.region, 0, size.Y - 1))
                saved.cells.clear();
        }
    }
    return true;
}

void put_back_console(const SavedConsole& saved) {
    const WindowsConsoleOps& ops = *saved.ops;
    if (saved.own_buffer)
        ops.set_active_buffer(saved.output);
    ops.set_mode(saved.input, saved.input_mode);
    ops.set_mode(saved.output, saved.output_mode);
    // A code page of 0 means that it could not be read, so there is nothing to put back.
    if (saved.input_code_page != 0 && saved.input_code_page != ops.get_input_code_page())
        ops.set_input_code_page(saved.input_code_page);
    if (saved.output_code_page != 0 && saved.output_code_page != ops.get_output_code_page())
        ops.set_output_code_page(saved.output_code_page);
    // The original buffer never saw the program's frames, its cursor either.
    if (saved.own_buffer)
        return;
    if (!saved.cells.empty()) {
        // The result is dropped so that the attributes and the cursor are still put back when the
        // write fails.
        static_cast<void>(write_rows(ops, saved.output, saved.cells.data(), saved.region, 0,
                                     size_of(saved.region).Y - 1));
    }
    ops.set_text_attribute(saved.output, saved.buffer_info.wAttributes);
    ops.set_cursor_position(saved.output, saved.buffer_info.dwCursorPosition);
    ops.set_cursor_info(saved.output, &saved.cursor_info);
}

}  // namespace aspects
