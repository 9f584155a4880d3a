// The PC keyboard's key texts as the program reads them, one table for every
// terminal: the key of a typed character, the scan codes of the cursor, editing and
// function keys with each modifier and of Alt with a key, and command letters.
#pragma once

#include <string>

namespace aspects {

// A key text: one CP437 character, or a NUL and the PC scan code.
using Key = std::string;

[[nodiscard]] inline Key scan_key(char code) {
    return Key{'\0', code};
}
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlL = 12;

// What Ctrl-L gives: no key of any screen, but the request to draw the whole terminal
// again, over what another program wrote on it. No PC key has this text.
inline const Key kRepaintKey = scan_key('\xff');

// The key a typed character gives: Enter for CR and LF, Backspace for BS and DEL,
// the repaint for Ctrl-L, any other control character as itself, and any other
// character as its code page 437 byte, but never one of the control positions, whose
// glyphs (such as the note of 13) would act as Enter or Esc. Empty for a character
// that code page 437 lacks.
[[nodiscard]] Key character_key(char32_t ch);

// The scan codes of one cursor, editing or function key, alone and with each
// modifier, as the PC keyboard gives them.
struct ScanCodes {
    unsigned char plain, shift, ctrl, alt;
};

// Shift with a cursor or editing key gives the key itself on the PC.
inline constexpr ScanCodes kUp{72, 72, 141, 152};
inline constexpr ScanCodes kDown{80, 80, 145, 160};
inline constexpr ScanCodes kLeft{75, 75, 115, 155};
inline constexpr ScanCodes kRight{77, 77, 116, 157};
inline constexpr ScanCodes kHome{71, 71, 119, 151};
inline constexpr ScanCodes kEnd{79, 79, 117, 159};
inline constexpr ScanCodes kPageUp{73, 73, 132, 153};
inline constexpr ScanCodes kPageDown{81, 81, 118, 161};
inline constexpr ScanCodes kInsert{82, 82, 146, 162};
inline constexpr ScanCodes kDelete{83, 83, 147, 163};

// F1 to F12.
[[nodiscard]] constexpr ScanCodes function_key(int n) {
    if (n == 11)
        return {133, 135, 137, 139};
    if (n == 12)
        return {134, 136, 138, 140};
    const auto i = static_cast<unsigned char>(n - 1);
    return {static_cast<unsigned char>(59 + i), static_cast<unsigned char>(84 + i),
            static_cast<unsigned char>(94 + i), static_cast<unsigned char>(104 + i)};
}

// Shift-Tab, a NUL and this code.
inline constexpr char kShiftTabCode = 15;

// The key text of a cursor, editing or function key with the modifiers held; with
// more than one the PC keyboard takes Alt before Ctrl before Shift.
[[nodiscard]] Key modified_key(const ScanCodes& codes, bool shift, bool ctrl, bool alt);

// True when the key is the letter, in upper or lower case.
[[nodiscard]] bool is_key(const Key& key, char letter);

// The PC scan code of Alt with a key of the main keyboard: a letter in either case
// (Alt-Q 16 ... Alt-M 50), a digit (Alt-1 120 ... Alt-0 129), the punctuation keys that
// have one (Alt-- 130, Alt-= 131, Alt-[ 26 ...), and DEL as Alt-Backspace (14); 0 for
// any other character.
[[nodiscard]] char alt_scan_code(char ch);

}  // namespace aspects
