// Ending the program and handing over to another one on Windows. The typed name is
// found as the DOS loader would find it and started with CreateProcessW from the
// path found, with no arguments; this program waits for it and ends with its exit
// code. No shell ever parses the name.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "data/dos_names.h"
#include "notation/cp437.h"
#include "notation/shown_name.h"
#include "platform/handover.h"
#include "platform/windows/error_mode_windows.h"
#include "platform/windows/program_files_windows.h"
#include "platform/windows/program_search_windows.h"
#include "platform/windows/text_windows.h"
#include "platform/windows/volumes_windows.h"

namespace aspects {

namespace {

constexpr int kNotFound = 127;
constexpr int kCannotStart = 126;

// A line on standard error: through the console's wide calls when it is a console,
// so that every character shows, else as UTF-8 bytes.
void write_error_line(const std::string& text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const std::string line = "aspects: " + text + "\r\n";
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(error, &mode)) {
        const std::wstring wide = to_wide(line);
        WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

std::string environment(const wchar_t* name) {
    const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0)
        return {};
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), length));
    return to_utf8(value);
}

// While the child runs, Ctrl-C and Ctrl-Break are the child's business: this program
// stays to hand on its exit code.
BOOL WINAPI leave_control_events_to_the_child(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

int carry_out(const Ending& ending) {
    switch (ending.kind) {
        case Ending::Kind::Exit:
            return ending.status;
        case Ending::Kind::Error:
            write_error_line(ending.text);
            return ending.status;
        case Ending::Kind::RunProgram:
            break;
    }
    // A name in quotes is the name inside them, as at the drive prompt; messages show
    // it so.
    const std::string name(without_quotes(cp437_to_utf8(ending.text)));
    const std::string shown = shown_name(name);
    const auto found = resolve_program(name, environment(L"PATH"), environment(L"PATHEXT"),
                                       windows_program_search_questions());
    if (!found) {
        write_error_line("cannot start " + shown + ": " +
                         system_message(ERROR_FILE_NOT_FOUND, shown));
        return kNotFound;
    }
    const std::wstring path = full_path(to_wide(*found));
    if (const Outcome checked = batch_check(to_utf8(path)); checked.failed()) {
        write_error_line("cannot start " + shown + ": " + checked.reason());
        return kCannotStart;
    }
    // The command line is the program's own path alone, quoted: no arguments.
    std::wstring command_line = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    SetConsoleCtrlHandler(leave_control_events_to_the_child, TRUE);
    // The child gets the error mode this program was started with.
    restore_error_mode();
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        const DWORD error = GetLastError();
        SetConsoleCtrlHandler(leave_control_events_to_the_child, FALSE);
        write_error_line("cannot start " + shown + ": " + system_message(error, shown));
        return kCannotStart;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace aspects
