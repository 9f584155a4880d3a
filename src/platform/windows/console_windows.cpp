#include "platform/windows/console_windows.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/windows/console_frame_windows.h"
#include "platform/windows/crash_restore_windows.h"
#include "platform/windows/end_signals_windows.h"
#include "platform/windows/keys_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

namespace {

constexpr DWORD kBeepHertz = 800;
constexpr DWORD kBeepMilliseconds = 150;

bool same_cell(const CHAR_INFO& x, const CHAR_INFO& y) {
    return x.Char.UnicodeChar == y.Char.UnicodeChar && x.Attributes == y.Attributes;
}

bool same_rect(const SMALL_RECT& a, const SMALL_RECT& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// A new screen buffer as large as the original's window, so that it has no scroll-back
// of its own, made the active one; INVALID_HANDLE_VALUE, with the original buffer
// active, when the console host gives none, or gives one whose cells stand in the
// original buffer too (Wine's on a Unix terminal).
HANDLE activate_own_screen_buffer(const WindowsConsoleOps& ops, const SavedConsole& saved) {
    const HANDLE own = ops.create_buffer();
    if (own == INVALID_HANDLE_VALUE)
        return own;
    const COORD window = size_of(saved.buffer_info.srWindow);
    if (window.X > 0 && window.Y > 0)
        ops.set_buffer_size(own, window);
    // The first cell of the original buffer, and then one unlike it in the new one.
    CHAR_INFO original{};
    SMALL_RECT first{0, 0, 0, 0};
    bool apart = ops.read_output(saved.output, &original, {1, 1}, {0, 0}, &first) &&
                 ops.set_active_buffer(own);
    if (apart) {
        CHAR_INFO probe = original;
        probe.Char.UnicodeChar = original.Char.UnicodeChar == L'#' ? L'*' : L'#';
        first = {0, 0, 0, 0};
        CHAR_INFO now{};
        if (ops.write_output(own, &probe, {1, 1}, {0, 0}, &first)) {
            first = {0, 0, 0, 0};
            apart = ops.read_output(saved.output, &now, {1, 1}, {0, 0}, &first) &&
                    now.Char.UnicodeChar != probe.Char.UnicodeChar;
        }
        if (!apart) {
            ops.set_active_buffer(saved.output);
            first = {0, 0, 0, 0};
            ops.write_output(saved.output, &original, {1, 1}, {0, 0}, &first);
        }
    }
    if (!apart) {
        ops.close_handle(own);
        return INVALID_HANDLE_VALUE;
    }
    return own;
}

[[noreturn]] void end_session(const std::string& why, int status) {
    throw SessionEnd(why, status);
}

}  // namespace

WindowsConsole::WindowsConsole(const WindowsConsoleOps& ops)
    : ops_(ops),
      input_(ops.get_std_handle(STD_INPUT_HANDLE)),
      output_(ops.get_std_handle(STD_OUTPUT_HANDLE)) {
    saved_.ops = &ops_;
    // The program never changes the code pages (it reads and writes UTF-16), but they
    // are put back all the same, whatever happens to them while it runs.
    if (!save_console(input_, output_, saved_))
        throw std::runtime_error("needs a console: " + system_message(GetLastError()));
    // A screen buffer of its own, the alternate screen of the console: the window's
    // contents and its scroll-back stay in the original buffer, untouched.
    arm_crash_restore(saved_);
    if (const HANDLE own = activate_own_screen_buffer(ops_, saved_); own != INVALID_HANDLE_VALUE) {
        output_ = own;
        saved_.own_buffer = true;
    }
    // Single keys without echo; Ctrl-C stays a control event, and a resize comes as an
    // event of its own.
    ops_.set_mode(input_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
    const CONSOLE_CURSOR_INFO visible{
        saved_.cursor_info.dwSize != 0 ? saved_.cursor_info.dwSize : 25, TRUE};
    ops_.set_cursor_info(output_, &visible);
}

WindowsConsole::~WindowsConsole() {
    disarm_crash_restore();
    put_back_console(saved_);
    if (saved_.own_buffer)
        ops_.close_handle(output_);
}

void WindowsConsole::show(const Screen& screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!ops_.get_buffer_info(output_, &info))
        return;
    // The window is measured for every frame: Wine sends no event when it changes.
    const SMALL_RECT window = info.srWindow;
    const COORD size = size_of(window);
    if (size.X <= 0 || size.Y <= 0)
        return;  // a window with no cells shows nothing
    const ConsoleFrame frame = console_frame(screen, size.Y, size.X);

    // The whole window: the frame at its top left, blanks beyond it.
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
    // The rows from the first to the last that differ from the frame on the screen, or
    // all of them when that frame is not known or was written for another window.
    int first = 0;
    int last = size.Y - 1;
    if (same_rect(window, shown_window_) && shown_.size() == cells.size()) {
        const auto row_differs = [&](int r) {
            const auto at = static_cast<std::ptrdiff_t>(r) * size.X;
            return !std::equal(cells.begin() + at, cells.begin() + at + size.X, shown_.begin() + at,
                               same_cell);
        };
        while (first <= last && !row_differs(first))
            ++first;
        while (last >= first && !row_differs(last))
            --last;
    }
    if (first <= last) {
        // A write that failed may have drawn part of the frame or none of it: the cache
        // is forgotten, so that the next frame is written whole.
        if (write_rows(ops_, output_, cells.data(), window, first, last)) {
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
        ops_.set_cursor_position(output_, cursor);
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
    for (Key& key : keys_of_events(events))
        keys_.push_back(std::move(key));
    return true;
}

Key WindowsConsole::read_key() {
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
                return {};  // the caller shows the frame again, in the new size
            }
            continue;
        }
        // No CPU is used here: the wait ends with input or with an end signal.
        if (wait_for_console_input() == InputWait::Failed)
            end_session("the console has gone away: " + system_message(GetLastError()), 1);
    }
}

void WindowsConsole::beep() {
    Beep(kBeepHertz, kBeepMilliseconds);
}

}  // namespace aspects
