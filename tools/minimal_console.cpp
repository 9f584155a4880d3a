// The yardstick of the Windows build's size and memory: the least Win32 console
// program that does what aspects.exe does before its first key, built by the same
// compiler with the same flags. It writes the drive prompt and waits for one key.
#include <windows.h>

int main() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    static const wchar_t kPrompt[] = L"Drive? B";
    DWORD count = 0;
    WriteConsoleW(output, kPrompt, static_cast<DWORD>(sizeof kPrompt / sizeof kPrompt[0] - 1),
                  &count, nullptr);
    SetConsoleMode(input, 0);
    INPUT_RECORD record{};
    do {
        if (!ReadConsoleInputW(input, &record, 1, &count))
            return 1;
    } while (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown);
    return 0;
}
