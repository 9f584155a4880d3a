// A program that crashes on purpose, for the tests of the crash restore only: it opens
// the console as aspects does, shows a frame, changes the output code page, waits for
// a key and then crashes as CRASH_KIND says: "access" (a write into the first page,
// which is never mapped), "overflow" (the stack running out), "abort", or "throw" (a
// C++ exception that no one catches).
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/screen.h"
#include "platform/windows/console_windows.h"

namespace {

// Each call keeps three pages of the stack in use, so the calls run out of stack soon.
// The limit is far beyond any stack, and volatile so that the compiler keeps the calls;
// the pages are written again after the inner call returns, so that no optimisation
// can turn the calls into a loop that keeps one frame. Frames of one page are too
// small under Wine: the overflow then comes so close to the stack's end that Wine has
// no room left to raise it, and ends the process with status 1.
volatile int depth_limit = 1 << 30;

int recurse(int depth) {
    volatile char page[3 * 4096];
    page[0] = static_cast<char>(depth);
    if (depth >= depth_limit)
        return page[0];
    page[1] = static_cast<char>(recurse(depth + 1));
    return page[0] + page[1];
}

void crash(const std::string& kind) {
    if (kind == "access") {
        // The first page is never mapped. The address is read from a volatile, so the
        // compiler cannot drop the store as it may drop one through a null pointer.
        volatile std::uintptr_t address = 16;
        *reinterpret_cast<volatile int*>(address) = 1;
    } else if (kind == "overflow") {
        recurse(0);
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "throw") {
        throw std::runtime_error("crash probe");
    }
}

}  // namespace

int main() {
    const char* kind_setting = std::getenv("CRASH_KIND");
    const std::string kind = kind_setting != nullptr ? kind_setting : "";
    aspects::WindowsConsole console;
    aspects::Screen screen;
    aspects::screen_clear(screen);
    aspects::screen_locate(screen, 3, 10);
    aspects::screen_print(screen, "CRASH PROBE " + kind);
    console.show(screen);
    SetConsoleOutputCP(437);
    console.read_key(true);
    crash(kind);
    return 0;
}
