#include "platform/posix/keys_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdlib>

#include "console/escape_grammar.h"
#include "platform/posix/capabilities_curses.h"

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
    if (const KeyRow* row = key_row([code](const KeyRow& r) { return r.curses == code; }))
        return modified_key(row->codes, false, false, false);
    if (code == KEY_ENTER)
        return Key(1, kEnter);
    if (code == KEY_BACKSPACE)
        return Key(1, kBackspace);
    // Modified keys, which the descriptions name in ways of their own.
    return key_of_sequence(sequence_of(code));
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
    for (const KeypadKey& key : kKeypadKeys) {
        const char sequence[] = {kEsc, 'O', key.final, '\0'};
        if (key_defined(sequence) > 0)
            define_key(sequence, 0);
    }
    if (const char* mouse = mouse_report_sequence(); mouse != nullptr && key_defined(mouse) > 0)
        define_key(mouse, 0);
}

}  // namespace aspects
