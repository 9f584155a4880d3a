// The keys of the Windows console as PC key texts: a key event's virtual key, scan
// code, character and modifier state turned into what the program reads. Pure, with
// the event's fields copied out, so that the table of cases runs anywhere.
#pragma once

#include <cstdint>
#include <string>

#include "console/pc_keys.h"

namespace aspects {

// The fields of a console key event that decide the key, with their Win32 meaning.
struct ConsoleKeyEvent {
    bool key_down = true;
    std::uint16_t virtual_key = 0;   // VK_* code
    std::uint16_t scan_code = 0;     // the PC keyboard's scan code
    char16_t character = 0;          // the UTF-16 unit the key types, or 0
    std::uint32_t control_keys = 0;  // the dwControlKeyState bits
};

// What one event means to the program.
struct ConsoleKey {
    enum class Kind { None, Key, Untypable };
    Kind kind = Kind::None;  // None: nothing (a release, a modifier alone, an unknown key)
    Key key;                 // for Key: the PC key text
};

// Esc by its virtual key (Wine gives it no character); Alt with a letter or digit as
// the PC keyboard's Alt code; keys that type no character (cursor, function and editing
// keys) as a NUL and their scan code; Enter, Backspace and control characters as their
// byte; other characters as their code page 437 byte, or Untypable where it has none.
ConsoleKey console_key(const ConsoleKeyEvent& event);

}  // namespace aspects
