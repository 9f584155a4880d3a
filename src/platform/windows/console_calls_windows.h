// The console calls that the program's screen makes on Windows, behind a table of plain
// function pointers, so that tests can fail a frame's write or watch which buffer is
// made active at an end; and whole rows of cells read and written in pieces that one
// call carries. Nothing here allocates, so a crash handler may use it.
#pragma once

#include <windows.h>

#include "platform/windows/console_pieces_windows.h"

namespace aspects {

// Each call has the meaning and the last-error code of its Win32 namesake.
struct WindowsConsoleOps {
    HANDLE (*get_std_handle)(DWORD which);
    BOOL (*get_mode)(HANDLE console, DWORD* mode);
    BOOL (*set_mode)(HANDLE console, DWORD mode);
    UINT (*get_input_code_page)();
    UINT (*get_output_code_page)();
    BOOL (*set_input_code_page)(UINT page);
    BOOL (*set_output_code_page)(UINT page);
    BOOL (*get_cursor_info)(HANDLE output, CONSOLE_CURSOR_INFO* info);
    BOOL (*set_cursor_info)(HANDLE output, const CONSOLE_CURSOR_INFO* info);
    BOOL (*set_cursor_position)(HANDLE output, COORD position);
    BOOL (*set_text_attribute)(HANDLE output, WORD attributes);
    BOOL (*get_buffer_info)(HANDLE output, CONSOLE_SCREEN_BUFFER_INFO* info);
    BOOL (*set_buffer_size)(HANDLE output, COORD size);
    // CreateConsoleScreenBuffer for reading and writing, shared for both, as text.
    HANDLE (*create_buffer)();
    BOOL (*set_active_buffer)(HANDLE output);
    // ReadConsoleOutputW and WriteConsoleOutputW.
    BOOL(*read_output)
    (HANDLE output, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region);
    BOOL(*write_output)
    (HANDLE output, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region);
    BOOL (*close_handle)(HANDLE handle);
};

// The real Win32 calls.
[[nodiscard]] const WindowsConsoleOps& windows_console_ops();

// Rows first to last (from 0) of cells, a block as wide as window, written to or read
// from the same rows of window in the buffer in the pieces of console_pieces_windows.h;
// false as soon as one piece fails.
[[nodiscard]] bool write_rows(const WindowsConsoleOps& ops, HANDLE output, const CHAR_INFO* cells,
                              const SMALL_RECT& window, int first, int last);
[[nodiscard]] bool read_rows(const WindowsConsoleOps& ops, HANDLE output, CHAR_INFO* cells,
                             const SMALL_RECT& window, int first, int last);

}  // namespace aspects
