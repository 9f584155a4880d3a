// The Windows console as the program's terminal: frames drawn in a screen buffer of
// its own, only the rows that changed sent again, keys from ReadConsoleInputW
// after a wait that uses no CPU, and the original buffer made active again at every end.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <vector>

#include "console/terminal.h"
#include "platform/windows/console_calls_windows.h"
#include "platform/windows/console_state_windows.h"
#include "platform/windows/keys_windows.h"

namespace aspects {

class WindowsConsole : public Terminal {
  public:
    // Throws std::runtime_error, with the system's reason, when standard input and
    // output are not a console. Every call on the screen goes through ops, which must
    // outlive the console.
    explicit WindowsConsole(const WindowsConsoleOps& ops = windows_console_ops());
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void show(const Screen& screen) override;
    [[nodiscard]] Key read_key() override;
    void beep() override;
    void repaint() override { shown_.clear(); }  // every row is written again

  private:
    // Reads the waiting input events into keys_; false when the console fails.
    [[nodiscard]] bool take_events();

    const WindowsConsoleOps& ops_;
    HANDLE input_;
    HANDLE output_;       // the program's own screen buffer, where the console gives one
    SavedConsole saved_;  // what is put back at the end, or after a crash
    // The last frame written and the window it was written for, so that only the rows
    // that changed are sent again; empty when the screen's content is not known.
    std::vector<CHAR_INFO> shown_;
    SMALL_RECT shown_window_{};
    COORD shown_cursor_{-1, -1};
    std::deque<Key> keys_;  // keys read but not yet taken
    bool resized_ = false;  // the window changed size since the last key read
};

}  // namespace aspects
