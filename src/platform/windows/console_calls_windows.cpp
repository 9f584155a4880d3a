/*
 * Forwards a table of function pointers to the Win32 console calls, and moves rows of cells
 * between memory and a screen buffer. write_rows and read_rows differ only in the step they hand
 * to by_pieces, which takes the cutting from console_piece_count and console_piece and turns each
 * piece into a region of the buffer. The cells pointer stands for the window's top row even when
 * first is greater than 0.
 */
#include "platform/windows/console_calls_windows.h"

#include <cstddef>
#include <optional>

namespace aspects {

const WindowsConsoleOps& windows_console_ops() {
    // One table for the whole process, so its address may be kept, as SavedConsole does. The unary
    // plus turns each lambda into a plain function pointer; the lambda also hides the WINAPI
    // calling convention, which differs on 32-bit Windows.
    static const WindowsConsoleOps ops = {
        .get_std_handle = +[](DWORD which) { return GetStdHandle(which); },
        .get_mode = +[](HANDLE console, DWORD* mode) { return GetConsoleMode(console, mode); },
        .set_mode = +[](HANDLE console, DWORD mode) { return SetConsoleMode(console, mode); },
        .get_input_code_page = +[]() { return GetConsoleCP(); },
        .get_output_code_page = +[]() { return GetConsoleOutputCP(); },
        .set_input_code_page = +[](UINT page) { return SetConsoleCP(page); },
        .set_output_code_page = +[](UINT page) { return SetConsoleOutputCP(page); },
        .get_cursor_info =
            +[](HANDLE output, CONSOLE_CURSOR_INFO* info) {
                return GetConsoleCursorInfo(output, info);
            },
        .set_cursor_info =
            +[](HANDLE output, const CONSOLE_CURSOR_INFO* info) {
                return SetConsoleCursorInfo(output, info);
            },
        .set_cursor_position =
            +[](HANDLE output, COORD position) {
                return SetConsoleCursorPosition(output, position);
            },
        .set_text_attribute =
            +[](HANDLE output, WORD attributes) {
                return SetConsoleTextAttribute(output, attributes);
            },
        .get_buffer_info =
            +[](HANDLE output, CONSOLE_SCREEN_BUFFER_INFO* info) {
                return GetConsoleScreenBufferInfo(output, info);
            },
        .set_buffer_size =
            +[](HANDLE output, COORD size) { return SetConsoleScreenBufferSize(output, size); },
        .create_buffer =
            +[]() {
                // Read access is needed besides write access: GetConsoleScreenBufferInfo, with
                // which show measures the window, requires it.
                return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 CONSOLE_TEXTMODE_BUFFER, nullptr);
            },
        .set_active_buffer = +[](HANDLE output) { return SetConsoleActiveScreenBuffer(output); },
        .read_output =
            +[](HANDLE output, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
                return ReadConsoleOutputW(output, cells, size, from, region);
            },
        .write_output =
            +[](HANDLE output, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
                return WriteConsoleOutputW(output, cells, size, from, region);
            },
        .close_handle = +[](HANDLE handle) { return CloseHandle(handle); },
    };
    return ops;
}

namespace {

// Calls step(the offset of the piece's first cell in cells, its size, its region) for
// each piece of rows first to last of window.
template <typename Step>
bool by_pieces(const SMALL_RECT& window, int first, int last, Step step) {
    const int width = window.Right - window.Left + 1;
    const std::optional<int> count = console_piece_count(width, first, last);
    // No count means rows were asked of a window without columns, a failure; a count of 0, from
    // first > last, skips the loop and succeeds.
    if (!count)
        return false;
    for (int index = 0; index < *count; ++index) {
        const ConsolePiece piece = console_piece(width, first, last, index);
        // Pieces count from the window's corner, regions from the buffer's, and region edges are
        // inclusive: with window.Top 100, a piece with top 3 and 2 rows covers buffer rows 103 to
        // 104. Built anew for each piece, because the Win32 call overwrites it with the rectangle
        // it really used.
        SMALL_RECT region{static_cast<SHORT>(window.Left + piece.left),
                          static_cast<SHORT>(window.Top + piece.top),
                          static_cast<SHORT>(window.Left + piece.left + piece.columns - 1),
                          static_cast<SHORT>(window.Top + piece.top + piece.rows - 1)};
        const COORD size{static_cast<SHORT>(piece.columns), static_cast<SHORT>(piece.rows)};
        // Pieces already carried stay as they are, so after false the block may be partly
        // transferred.
        if (!step(piece.at, size, region))
            return false;
    }
    return true;
}

}  // namespace

bool write_rows(const WindowsConsoleOps& ops, HANDLE output, const CHAR_INFO* cells,
                const SMALL_RECT& window, int first, int last) {
    return by_pieces(window, first, last, [&](std::size_t at, COORD size, SMALL_RECT& region) {
        // The source corner is {0, 0} because cells + at is already the piece's first cell. This
        // works only while a piece is either full-width rows or part of one row, so that its cells
        // are contiguous.
        return ops.write_output(output, cells + at, size, {0, 0}, &region) != FALSE;
    });
}

bool read_rows(const WindowsConsoleOps& ops, HANDLE output, CHAR_INFO* cells,
               const SMALL_RECT& window, int first, int last) {
    return by_pieces(window, first, last, [&](std::size_t at, COORD size, SMALL_RECT& region) {
        return ops.read_output(output, cells + at, size, {0, 0}, &region) != FALSE;
    });
}

}  // namespace aspects
