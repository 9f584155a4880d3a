// The keys of the Windows console as PC key texts: a key event's virtual key, scan
// code, character and modifier state turned into what the program reads. Pure, with
// the event's fields copied out, so that the table of cases runs anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "console/terminal.h"

namespace aspects {

// The fields of a console key event that decide the key, with their Win32 meaning.
struct ConsoleKeyEvent {
    bool key_down = true;
    std::uint16_t virtual_key = 0;   // VK_* code
    std::uint16_t scan_code = 0;     // the PC keyboard's scan code
    char16_t character = 0;          // the UTF-16 unit the key types, or 0
    std::uint32_t control_keys = 0;  // the dwControlKeyState bits
    std::uint16_t repeat = 1;        // a key held down comes as one event with a count
};

// What one event means to the program.
struct ConsoleKey {
    enum class Kind { None, Key, Untypable };
    Kind kind = Kind::None;  // None: nothing (a release, a modifier alone, an unknown key)
    Key key;                 // for Key: the PC key text
};

// Esc by its virtual key (Wine gives it no character); cursor, editing and function
// keys by their virtual key, with Shift, Ctrl and Alt, as the PC keyboard's codes;
// Shift-Tab as its code; Alt with a letter or digit as the PC keyboard's Alt code; other
// keys that type no character as a NUL and their scan code; a character typed as Alt
// and keypad digits from the release of Alt; other characters by the rule of
// character_key, or Untypable where code page 437 lacks them.
[[nodiscard]] ConsoleKey console_key(const ConsoleKeyEvent& event);

// The keys of the events read together, in order, each repeated as its event says; an
// event of a character that cannot be typed gives kUntypableKey once.
[[nodiscard]] std::vector<Key> keys_of_events(const std::vector<ConsoleKeyEvent>& events);

}  // namespace aspects
