// Keeping and putting back the console's state with Win32 calls alone.
#include "platform/windows/console_state_windows.h"

#include <cstddef>

namespace aspects {

COORD size_of(const SMALL_RECT& rect) {
    return {static_cast<SHORT>(rect.Right - rect.Left + 1),
            static_cast<SHORT>(rect.Bottom - rect.Top + 1)};
}

bool save_console(HANDLE input, HANDLE output, SavedConsole& saved) {
    saved.input = input;
    saved.output = output;
    if (!GetConsoleMode(input, &saved.input_mode) || !GetConsoleMode(output, &saved.output_mode))
        return false;
    saved.input_code_page = GetConsoleCP();
    saved.output_code_page = GetConsoleOutputCP();
    GetConsoleCursorInfo(output, &saved.cursor_info);
    saved.cells.clear();
    if (GetConsoleScreenBufferInfo(output, &saved.buffer_info)) {
        saved.region = saved.buffer_info.srWindow;
        const COORD size = size_of(saved.region);
        saved.cells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
        SMALL_RECT region = saved.region;
        if (!ReadConsoleOutputW(output, saved.cells.data(), size, {0, 0}, &region))
            saved.cells.clear();
    }
    return true;
}

void put_back_console(const SavedConsole& saved) {
    if (saved.own_buffer)
        SetConsoleActiveScreenBuffer(saved.output);
    SetConsoleMode(saved.input, saved.input_mode);
    SetConsoleMode(saved.output, saved.output_mode);
    if (saved.input_code_page != 0 && saved.input_code_page != GetConsoleCP())
        SetConsoleCP(saved.input_code_page);
    if (saved.output_code_page != 0 && saved.output_code_page != GetConsoleOutputCP())
        SetConsoleOutputCP(saved.output_code_page);
    // The original buffer never saw the program's frames, its cursor either.
    if (saved.own_buffer)
        return;
    if (!saved.cells.empty()) {
        SMALL_RECT region = saved.region;
        WriteConsoleOutputW(saved.output, saved.cells.data(), size_of(saved.region), {0, 0},
                            &region);
    }
    SetConsoleTextAttribute(saved.output, saved.buffer_info.wAttributes);
    SetConsoleCursorPosition(saved.output, saved.buffer_info.dwCursorPosition);
    SetConsoleCursorInfo(saved.output, &saved.cursor_info);
}

}  // namespace aspects
