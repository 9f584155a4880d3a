#include "platform/windows/console_calls_windows.h"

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

}  // namespace aspects
