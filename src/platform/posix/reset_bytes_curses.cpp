#include "platform/posix/reset_bytes_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

#include "platform/posix/capabilities_curses.h"

namespace aspects {

namespace {

std::string* collected = nullptr;  // where tputs puts its bytes, while it runs

int collect(int ch) {
    collected->push_back(static_cast<char>(ch));
    return ch;
}

}  // namespace

std::string terminal_reset_bytes() {
    std::string bytes;
    collected = &bytes;
    // sgr0, cnorm, rmkx, rmcup, from the description's fields.
    for (const char* capability :
         {exit_attribute_mode, cursor_normal, keypad_local, exit_ca_mode}) {
        if (present_capability(capability) != nullptr)
            tputs(capability, 1, collect);
    }
    collected = nullptr;
    return bytes;
}

}  // namespace aspects
