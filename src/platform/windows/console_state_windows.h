// What the program changes in the Windows console, kept before it changes it: the
// modes, the code pages and the screen buffer that was active, and the plain console
// calls that put them back, at an ordinary end and after a crash alike.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/windows/console_calls_windows.h"

namespace aspects {

struct SavedConsole {
    const WindowsConsoleOps* ops = &windows_console_ops();  // the calls that put it back
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    CONSOLE_CURSOR_INFO cursor_info{};
    CONSOLE_SCREEN_BUFFER_INFO buffer_info{};
    // True while the program draws in a screen buffer of its own; the original one is
    // then made active again. Otherwise (a console host whose new buffers are the old
    // one, as Wine's on a Unix terminal) the window's contents are written back.
    bool own_buffer = false;
    std::vector<CHAR_INFO> cells;  // the window's contents; empty when they could not be read
    SMALL_RECT region{};           // where in the buffer they stood
};

// The width and height of a console rectangle.
[[nodiscard]] COORD size_of(const SMALL_RECT& rect);
// Reads the state of the console on these handles through saved.ops, the window's
// contents too; false when they are no console.
[[nodiscard]] bool save_console(HANDLE input, HANDLE output, SavedConsole& saved);
// Puts the saved state back through saved.ops: the original screen buffer active again, its
// contents and scroll-back as they were, or else the window's contents written back. Allocates
// nothing and takes no lock of the C or C++ runtime, so a crash handler may call it.
void put_back_console(const SavedConsole& saved);

}  // namespace aspects
