#include "platform/posix/capabilities_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace aspects {

const char* present_capability(const char* capability) {
    return capability == nullptr || capability == reinterpret_cast<const char*>(-1) ? nullptr
                                                                                    : capability;
}

bool can_place_cursor() {
    return present_capability(cursor_address) != nullptr;
}

const char* mouse_report_sequence() {
    return present_capability(key_mouse);
}

}  // namespace aspects
