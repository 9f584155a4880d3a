// The host services of the entry point on Windows: the arguments and standard output,
// the Win32 console on standard input and output, and the Windows file store.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/windows/console_windows.h"
#include "platform/windows/error_mode_windows.h"
#include "platform/windows/files_windows.h"
#include "platform/windows/text_windows.h"

// What msvcrt.dll's __wgetmainargs takes last: the new-handler mode of malloc.
struct StartupInfo {
    int new_mode;
};
extern "C" __declspec(dllimport) int __cdecl __wgetmainargs(int* count, wchar_t*** args,
                                                            wchar_t*** environment,
                                                            int expand_wildcards,
                                                            StartupInfo* startup);

namespace aspects {

std::vector<std::string> program_arguments(int argc, char** argv) {
    // The C runtime's own split of the wide command line, as it gives wmain its
    // arguments (msvcrt.dll, which the program imports anyway; shell32's
    // CommandLineToArgvW would load a library more), without wildcards expanded.
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    StartupInfo startup{};
    if (__wgetmainargs(&count, &wide, &environment, 0, &startup) < 0 || wide == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(to_utf8(wide[i]));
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

bool output_is_utf8() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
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
