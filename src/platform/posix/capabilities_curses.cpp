#include "platform/posix/capabilities_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace aspects {

namespace {

// A string capability as the description holds it: null when absent or cancelled.
const char* present(const char* capability) {
    return capability == nullptr || capability == reinterpret_cast<const char*>(-1) ? nullptr
                                                                                    : capability;
}

}  // namespace

bool can_place_cursor() {
    return present(cursor_address) != nullptr;
}

const char* mouse_report_sequence() {
    return present(key_mouse);
}

}  // namespace aspects
