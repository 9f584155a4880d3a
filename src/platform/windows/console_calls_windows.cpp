#include "platform/windows/console_calls_windows.h"

#include <cstddef>

namespace aspects {

const WindowsConsoleOps& windows_console_ops() {
    static const WindowsConsoleOps ops = {
        +[](DWORD which) { return GetStdHandle(which); },
        +[](HANDLE console, DWORD* mode) { return GetConsoleMode(console, mode); },
        +[](HANDLE console, DWORD mode) { return SetConsoleMode(console, mode); },
        +[]() { return GetConsoleCP(); },
        +[]() { return GetConsoleOutputCP(); },
        +[](UINT page) { return SetConsoleCP(page); },
        +[](UINT page) { return SetConsoleOutputCP(page); },
        +[](HANDLE output, CONSOLE_CURSOR_INFO* info) {
            return GetConsoleCursorInfo(output, info);
        },
        +[](HANDLE output, const CONSOLE_CURSOR_INFO* info) {
            return SetConsoleCursorInfo(output, info);
        },
        +[](HANDLE output, COORD position) { return SetConsoleCursorPosition(output, position); },
        +[](HANDLE output, WORD attributes) { return SetConsoleTextAttribute(output, attributes); },
        +[](HANDLE output, CONSOLE_SCREEN_BUFFER_INFO* info) {
            return GetConsoleScreenBufferInfo(output, info);
        },
        +[](HANDLE output, COORD size) { return SetConsoleScreenBufferSize(output, size); },
        +[]() {
            return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             CONSOLE_TEXTMODE_BUFFER, nullptr);
        },
        +[](HANDLE output) { return SetConsoleActiveScreenBuffer(output); },
        +[](HANDLE output, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
            return ReadConsoleOutputW(output, cells, size, from, region);
        },
        +[](HANDLE output, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
            return WriteConsoleOutputW(output, cells, size, from, region);
        },
        +[](HANDLE handle) { return CloseHandle(handle); },
    };
    return ops;
}

namespace {

// Calls step(piece's first row, its rows, its region) for each piece of rows first to last.
template <typename Step>
bool by_pieces(const SMALL_RECT& window, int first, int last, Step step) {
    const int width = window.Right - window.Left + 1;
    if (width <= 0)
        return first > last;  // a window with no cells holds no rows
    const int rows_per_piece = width >= kCellsPerConsoleCall ? 1 : kCellsPerConsoleCall / width;
    for (int top = first; top <= last; top += rows_per_piece) {
        const int bottom = top + rows_per_piece - 1 < last ? top + rows_per_piece - 1 : last;
        SMALL_RECT region{window.Left, static_cast<SHORT>(window.Top + top), window.Right,
                          static_cast<SHORT>(window.Top + bottom)};
        const COORD size{static_cast<SHORT>(width), static_cast<SHORT>(bottom - top + 1)};
        if (!step(static_cast<std::size_t>(top) * static_cast<std::size_t>(width), size, region))
            return false;
    }
    return true;
}

}  // namespace

bool write_rows(const WindowsConsoleOps& ops, HANDLE output, const CHAR_INFO* cells,
                const SMALL_RECT& window, int first, int last) {
    return by_pieces(window, first, last, [&](std::size_t at, COORD size, SMALL_RECT& region) {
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
