// ncurses key codes to PC key texts.
#include "platform/keys_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace aspects {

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
        case KEY_ENTER:
            return Key(1, kEnter);
        case KEY_BACKSPACE:
            return Key(1, kBackspace);
        default:
            if (code >= KEY_F(1) && code <= KEY_F(10))
                return scan_key(static_cast<char>(59 + code - KEY_F(1)));
            return {};
    }
}

// Sequences that terminals send whether or not they follow the keypad mode that the
// terminal description names; without them a cursor key would arrive as Esc, "[" and a
// letter, and the letter could start a command.
void define_common_keys() {
    const struct {
        const char* sequence;
        int code;
    } keys[] = {{"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
                {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
                {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
                {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
                {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},
                {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
                {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033OP", KEY_F(1)},
                {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
                {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
                {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
                {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
                {"\033[21~", KEY_F(10)}};
    for (const auto& key : keys)
        if (key_defined(key.sequence) == 0)
            define_key(key.sequence, key.code);
}

}  // namespace aspects
