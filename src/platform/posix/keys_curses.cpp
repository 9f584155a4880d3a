#include "platform/posix/keys_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdlib>
#include <string_view>

#include "console/escape_grammar.h"

namespace aspects {

namespace {

// The key of a sequence that ncurses took whole, read as the decoder reads it when
// ncurses does not know it, so that a key means the same whichever of them decodes it.
Key key_of_sequence(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != kEsc)
        return {};
    const SequenceDecode got = decode_sequence(bytes, false);
    if (got.kind != SequenceDecode::Kind::Key || got.used != bytes.size())
        return {};
    return got.key;
}

}  // namespace

Key pc_key_for(int code) {
    switch (code) {
        case KEY_UP:
            return scan_key(72);
        case KEY_DOWN:
            return scan_key(80);
        case KEY_LEFT:
            return scan_key(75);
        case KEY_RIGHT:
            return scan_key(77);
        case KEY_HOME:
            return scan_key(71);
        case KEY_END:
            return scan_key(79);
        case KEY_PPAGE:
            return scan_key(73);
        case KEY_NPAGE:
            return scan_key(81);
        case KEY_IC:
            return scan_key(82);
        case KEY_DC:
            return scan_key(83);
        case KEY_F(11):
            return scan_key(static_cast<char>(133));
        case KEY_F(12):
            return scan_key(static_cast<char>(134));
        case KEY_ENTER:
            return Key(1, kEnter);
        case KEY_BACKSPACE:
            return Key(1, kBackspace);
        default:
            if (code >= KEY_F(1) && code <= KEY_F(10))
                return scan_key(static_cast<char>(59 + code - KEY_F(1)));
            // Modified keys, which the descriptions name in ways of their own.
            return key_of_sequence(sequence_of(code));
    }
}

std::string sequence_of(int code) {
    char* bound = keybound(code, 0);
    if (bound == nullptr)
        return {};
    std::string bytes(bound);
    std::free(bound);
    return bytes;
}

void set_up_keys() {
    // ESC O and the keypad's final bytes: the digits p to y, then . Enter + - * / = ,
    for (char final : std::string_view("pqrstuvwxynMkmjoXl")) {
        const char sequence[] = {kEsc, 'O', final, '\0'};
        if (key_defined(sequence) > 0)
            define_key(sequence, 0);
    }
    if (const char* mouse = tigetstr(const_cast<char*>("kmous"));
        mouse != nullptr && mouse != reinterpret_cast<char*>(-1) && key_defined(mouse) > 0)
        define_key(mouse, 0);
}

}  // namespace aspects
