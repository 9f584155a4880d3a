// The host services of the entry point on Windows: the arguments and standard output,
// the Win32 console on standard input and output, and the Windows file store.
#include <shellapi.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/windows/console_windows.h"
#include "platform/windows/error_mode_windows.h"
#include "platform/windows/files_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)  // out of memory: the runtime's own reading, in the ANSI code page
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(to_utf8(wide[i]));
    LocalFree(wide);
    return args;
}

Outcome write_standard_output(std::string_view text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
        const std::wstring wide = to_wide(text);
        DWORD written = 0;
        if (!WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ||
            written != wide.size())
            return Outcome::failure(system_message(GetLastError()));
        return Outcome::done();
    }
    // A file or a pipe: the bytes as UTF-8, every line ended by CR LF as the C runtime
    // writes text there.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return Outcome::failure(std::strerror(errno));
    return Outcome::done();
}

void prepare_locale() {
    // Nothing to choose: the console and the file names are reached through the
    // wide (UTF-16) calls only, whatever the code pages.
}

Outcome terminal_check() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
        !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return Outcome::failure("needs a console on standard input and output");
    return Outcome::done();
}

std::unique_ptr<Terminal> open_terminal() {
    return std::make_unique<WindowsConsole>();
}

std::unique_ptr<FileStore> open_file_store() {
    // From the first look at a drive on: a drive with no medium is an error of the
    // file calls, never the system's "No Disk" dialog.
    quiet_critical_errors();
    return std::make_unique<WindowsFileStore>();
}

}  // namespace aspects
