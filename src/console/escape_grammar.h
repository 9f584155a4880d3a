// The terminal's escape-sequence grammar, as PC key texts: escape sequences read
// whole (CSI, SS3 and control strings), the modified cursor and function keys, the
// application keypad, Alt with a key, and the LF that belongs to a CR LF line end.
// CSI is ESC [, parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and one final
// byte 0x40-0x7E; SS3 is ESC O and one byte (with the modifier digits some terminals
// put before it); a control string (ESC ], P, _, ^, X) runs to ST (ESC \) or BEL. A
// sequence is taken whole, so that no byte of one that names no PC key reaches a
// command or an answer.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/pc_keys.h"

namespace aspects {

// The application keypad's keys: the final byte after ESC O, and the key that the
// keypad key shows on its cap.
struct KeypadKey {
    char final;
    char shown;
};
inline constexpr KeypadKey kKeypadKeys[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'n', '.'}, {'M', kEnter},
    {'k', '+'}, {'m', '-'}, {'j', '*'}, {'o', '/'}, {'X', '='}, {'l', ','}};

struct SequenceDecode {
    enum class Kind {
        Incomplete,  // the bytes so far begin a sequence whose rest has not come yet
        Key,         // the first `used` bytes are the key `key`
        Drop,        // the first `used` bytes are a sequence that is no key of the PC
        // The ESC (`used`, 1) is Alt with the character of the locale whose bytes follow
        // it, which is no key of the PC: the ESC and that whole character are dropped.
        AltCharacter,
    };
    Kind kind = Kind::Incomplete;
    Key key;
    std::size_t used = 0;
};

// Decodes the bytes that came from the terminal, the first of them an ESC. While
// more_may_come, a sequence that is cut short is Incomplete; once no more bytes come in
// time the answer is final: ESC alone is the Esc key, ESC and a printable character is
// Alt with that key (dropped where the PC keyboard has no such key), ESC and a control
// character or a character above ASCII is Alt with it too and no key, and a sequence cut
// short is dropped. Bytes after `used` are keys of their own. A key sent as ESC before
// its sequence is that key with Alt.
[[nodiscard]] SequenceDecode decode_sequence(std::string_view bytes, bool more_may_come);

// Whether the character ch that came from the terminal is a LF directly after a CR,
// and so part of the same Enter. state carries the CR from one call to the next; every
// character read goes through here (0 for a key that is no character).
struct LineEndState {
    bool after_cr = false;
};
[[nodiscard]] bool is_line_feed_after_cr(LineEndState& state, char32_t ch);

}  // namespace aspects
