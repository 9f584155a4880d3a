// The host services of the entry point on Windows: the Win32 console on standard
// input and output, and the Windows file store.
#include <windows.h>

#include "platform/host.h"
#include "platform/windows/console_windows.h"
#include "platform/windows/error_mode_windows.h"
#include "platform/windows/files_windows.h"

namespace aspects {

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
