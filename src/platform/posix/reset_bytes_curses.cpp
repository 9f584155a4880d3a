#include "platform/posix/reset_bytes_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

#include "platform/posix/capabilities_curses.h"

namespace aspects {

std::string terminal_reset_bytes() {
    // sgr0, cnorm, rmkx, rmcup, from the description's fields.
    std::string bytes;
    for (const char* capability : {exit_attribute_mode, cursor_normal, keypad_local, exit_ca_mode})
        bytes += capability_bytes(capability);
    return bytes;
}

}  // namespace aspects
