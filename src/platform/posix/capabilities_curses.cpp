/*
 * Turns string capabilities of the terminal description into bytes by having tputs feed a callback
 * that fills a string.
 */
#include "platform/posix/capabilities_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace aspects {

namespace {

std::string* collected = nullptr;  // where tputs puts its bytes, while it runs

int collect(int ch) {
    collected->push_back(static_cast<char>(ch));
    return ch;
}

}  // namespace

std::string capability_bytes(const char* capability) {
    std::string bytes;
    if (present_capability(capability) == nullptr)
        return bytes;
    // The callback gets no context argument, so the target travels in a global; calls must not
    // overlap.
    collected = &bytes;
    tputs(capability, 1, collect);
    collected = nullptr;
    std::erase(bytes, '\0');
    return bytes;
}

const char* present_capability(const char* capability) {
    // A cancelled string is marked by the pointer -1, which must not be read through.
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
