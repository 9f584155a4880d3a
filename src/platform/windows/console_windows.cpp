// The Win32 console behind the Terminal seam.
#include "platform/windows/console_windows.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/end_signals.h"
#include "platform/windows/console_frame_windows.h"
#include "platform/windows/crash_restore_windows.h"
#include "platform/windows/keys_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

namespace {

constexpr DWORD kBeepHertz = 800;
constexpr DWORD kBeepMilliseconds = 150;

bool same_cells(const std::vector<CHAR_INFO>& a, const std::vector<CHAR_INFO>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const CHAR_INFO& x, const CHAR_INFO& y) {
            return x.Char.UnicodeChar == y.Char.UnicodeChar && x.Attributes == y.Attributes;
        });
}

bool same_rect(const SMALL_RECT& a, const SMALL_RECT& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// A new screen buffer as large as the original's window, so that it has no scroll-back
// of its own, made the active one; INVALID_HANDLE_VALUE, with the original buffer
// active, when the console host gives none, or gives one whose cells stand in the
// original buffer too (Wine's on a Unix terminal).
HANDLE activate_own_screen_buffer(const SavedConsole& saved) {
    const HANDLE own =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (own == INVALID_HANDLE_VALUE)
        return own;
    const COORD window = size_of(saved.buffer_info.srWindow);
    if (window.X > 0 && window.Y > 0)
        SetConsoleScreenBufferSize(own, window);
    // The first cell of the original buffer, and then one unlike it in the new one.
    CHAR_INFO original{};
    SMALL_RECT first{0, 0, 0, 0};
    bool apart = ReadConsoleOutputW(saved.output, &original, {1, 1}, {0, 0}, &first) &&
                 SetConsoleActiveScreenBuffer(own);
    if (apart) {
        CHAR_INFO probe = original;
        probe.Char.UnicodeChar = original.Char.UnicodeChar == L'#' ? L'*' : L'#';
        first = {0, 0, 0, 0};
        CHAR_INFO now{};
        if (WriteConsoleOutputW(own, &probe, {1, 1}, {0, 0}, &first)) {
            first = {0, 0, 0, 0};
            apart = ReadConsoleOutputW(saved.output, &now, {1, 1}, {0, 0}, &first) &&
                    now.Char.UnicodeChar != probe.Char.UnicodeChar;
        }
        if (!apart) {
            SetConsoleActiveScreenBuffer(saved.output);
            first = {0, 0, 0, 0};
            WriteConsoleOutputW(saved.output, &original, {1, 1}, {0, 0}, &first);
        }
    }
    if (!apart) {
        CloseHandle(own);
        return INVALID_HANDLE_VALUE;
    }
    return own;
}

[[noreturn]] void end_session(const std::string& why, int status) {
    throw SessionEnd(why, status);
}

}  // namespace

WindowsConsole::WindowsConsole()
    : input_(GetStdHandle(STD_INPUT_HANDLE)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    // The program never changes the code pages (it reads and writes UTF-16), but they
    // are put back all the same, whatever happens to them while it runs.
    if (!save_console(input_, output_, saved_))
        throw std::runtime_error("needs a console: " + system_message(GetLastError()));
    // A screen buffer of its own, the alternate screen of the console: the window's
    // contents and its scroll-back stay in the original buffer, untouched.
    arm_crash_restore(saved_);
    if (const HANDLE own = activate_own_screen_buffer(saved_); own != INVALID_HANDLE_VALUE) {
        output_ = own;
        saved_.own_buffer = true;
    }
    // Single keys without echo; Ctrl-C stays a control event, and a resize comes as an
    // event of its own.
    SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
    const CONSOLE_CURSOR_INFO visible{
        saved_.cursor_info.dwSize != 0 ? saved_.cursor_info.dwSize : 25, TRUE};
    SetConsoleCursorInfo(output_, &visible);
}

WindowsConsole::~WindowsConsole() {
    disarm_crash_restore();
    put_back_console(saved_);
    if (saved_.own_buffer)
        CloseHandle(output_);
}

void WindowsConsole::show(const Screen& screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info))
        return;
    // The window is measured for every frame: Wine sends no event when it changes.
    const SMALL_RECT window = info.srWindow;
    const COORD size = size_of(window);
    const ConsoleFrame frame = console_frame(screen, size.Y, size.X);

    // The whole window in one write: the frame at its top left, blanks beyond it.
    CHAR_INFO blank;
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = kNormalAttributes;
    std::vector<CHAR_INFO> cells(
        static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y), blank);
    for (int r = 0; r < frame.rows; ++r) {
        for (int c = 0; c < frame.columns; ++c) {
            const ConsoleCell& cell = frame.cells[static_cast<std::size_t>(r * frame.columns + c)];
            CHAR_INFO& out = cells[static_cast<std::size_t>(r * size.X + c)];
            out.Char.UnicodeChar = static_cast<wchar_t>(cell.glyph);
            out.Attributes = cell.attributes;
        }
    }
    if (!same_rect(window, shown_window_) || !same_cells(cells, shown_)) {
        SMALL_RECT region = window;
        // A frame that could not be written leaves the cache as it was, so that the
        // next one is written whole.
        if (WriteConsoleOutputW(output_, cells.data(), size, {0, 0}, &region)) {
            shown_ = std::move(cells);
            shown_window_ = window;
        } else {
            shown_.clear();
        }
        shown_cursor_ = {-1, -1};  // a write may leave the cursor elsewhere
    }
    const COORD cursor{static_cast<SHORT>(window.Left + frame.cursor_column),
                       static_cast<SHORT>(window.Top + frame.cursor_row)};
    if (cursor.X != shown_cursor_.X || cursor.Y != shown_cursor_.Y) {
        SetConsoleCursorPosition(output_, cursor);
        shown_cursor_ = cursor;
    }
}

bool WindowsConsole::take_events() {
    INPUT_RECORD records[32];
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, records, 32, &got))
        return false;
    std::vector<ConsoleKeyEvent> events;
    for (DWORD i = 0; i < got; ++i) {
        if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
            resized_ = true;
            continue;
        }
        if (records[i].EventType != KEY_EVENT)
            continue;  // mouse, focus and menu events mean nothing here
        const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
        events.push_back({event.bKeyDown != 0, event.wVirtualKeyCode, event.wVirtualScanCode,
                          static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState,
                          event.wRepeatCount});
    }
    for (Key& key : keys_of_events(events, GetTickCount64(), untypable_))
        keys_.push_back(std::move(key));
    return true;
}

std::optional<Key> WindowsConsole::read_key(bool wait) {
    for (;;) {
        if (!keys_.empty()) {
            Key key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        if (const int sig = pending_end_signal(); sig != 0)
            end_session("interrupted", 128 + sig);
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting))
            end_session("the console has gone away: " + system_message(GetLastError()), 1);
        if (waiting > 0) {
            if (!take_events())
                end_session("the console has gone away: " + system_message(GetLastError()), 1);
            if (keys_.empty() && resized_) {
                resized_ = false;
                return std::nullopt;  // the caller shows the frame again, in the new size
            }
            continue;
        }
        if (!wait)
            return std::nullopt;
        // No CPU is used here: the wait ends with input or with an end signal.
        if (wait_for_input(0) == InputWait::Failed)
            end_session("the console has gone away: " + system_message(GetLastError()), 1);
    }
}

void WindowsConsole::beep() {
    Beep(kBeepHertz, kBeepMilliseconds);
}

}  // namespace aspects
