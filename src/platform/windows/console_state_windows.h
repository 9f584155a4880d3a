// What the program changes in the Windows console, kept before it changes it: the
// modes, code pages, cursor and the window's contents, and the plain console calls
// that put them back, at an ordinary end and after a crash alike.
#pragma once

#include <windows.h>

#include <vector>

namespace aspects {

struct SavedConsole {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    CONSOLE_CURSOR_INFO cursor_info{};
    CONSOLE_SCREEN_BUFFER_INFO buffer_info{};
    std::vector<CHAR_INFO> cells;  // the window's contents; empty when they could not be read
    SMALL_RECT region{};           // where in the buffer they stood
};

// The width and height of a console rectangle.
COORD size_of(const SMALL_RECT& rect);
// Reads the state of the console on these handles; false when they are no console.
bool save_console(HANDLE input, HANDLE output, SavedConsole& saved);
// Puts the saved state back. Allocates nothing and takes no lock of the C or C++
// runtime, so a crash handler may call it.
void put_back_console(const SavedConsole& saved);

}  // namespace aspects
