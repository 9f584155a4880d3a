// The PC keyboard's key texts as the program reads them, one table for every
// terminal: the key of a typed character, the scan codes of the cursor, editing and
// function keys with each modifier and of Alt with a key, and command letters.
#pragma once

#include <optional>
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

// The cursor, editing and function keys, a row each: the PC's scan codes and what
// each keyboard sends for the key. Every decoder of keys reads its column here: the
// escape-sequence grammar and the Windows console's keys. The terminfo column names
// the key's sequence in a terminal's description, which the grammar reads as this key.
struct KeyRow {
    ScanCodes codes;
    char final = 0;                  // of ESC [ and ESC O: ESC [ A, ESC O P; 0 for none
    char rxvt_final = 0;             // rxvt's arrows: ESC [ a with Shift, ESC O a with Ctrl
    char linux_final = 0;            // the linux console's ESC [ [ A to E
    unsigned char numbers[2]{};      // n of ESC [ n ~; 0 for none
    const char* terminfo = "";       // the key's capability: kcuu1 and the like
    unsigned short virtual_key = 0;  // the Windows virtual key: VK_UP and the like
    char keypad = 0;                 // the keypad key that gives it with Num Lock off; 0 for none
};
inline constexpr KeyRow kKeyRows[] = {
    {kUp, 'A', 'a', 0, {}, "kcuu1", 0x26, '8'},
    {kDown, 'B', 'b', 0, {}, "kcud1", 0x28, '2'},
    {kRight, 'C', 'c', 0, {}, "kcuf1", 0x27, '6'},
    {kLeft, 'D', 'd', 0, {}, "kcub1", 0x25, '4'},
    {kHome, 'H', 0, 0, {1, 7}, "khome", 0x24, '7'},
    {kEnd, 'F', 0, 0, {4, 8}, "kend", 0x23, '1'},
    {kPageUp, 0, 0, 0, {5}, "kpp", 0x21, '9'},
    {kPageDown, 0, 0, 0, {6}, "knp", 0x22, '3'},
    {kInsert, 0, 0, 0, {2}, "kich1", 0x2D, '0'},
    {kDelete, 0, 0, 0, {3}, "kdch1", 0x2E, '.'},
    {function_key(1), 'P', 0, 'A', {11}, "kf1", 0x70},
    {function_key(2), 'Q', 0, 'B', {12}, "kf2", 0x71},
    {function_key(3), 'R', 0, 'C', {13}, "kf3", 0x72},
    {function_key(4), 'S', 0, 'D', {14}, "kf4", 0x73},
    {function_key(5), 0, 0, 'E', {15}, "kf5", 0x74},
    {function_key(6), 0, 0, 0, {17}, "kf6", 0x75},
    {function_key(7), 0, 0, 0, {18}, "kf7", 0x76},
    {function_key(8), 0, 0, 0, {19}, "kf8", 0x77},
    {function_key(9), 0, 0, 0, {20}, "kf9", 0x78},
    {function_key(10), 0, 0, 0, {21}, "kf10", 0x79},
    {function_key(11), 0, 0, 0, {23}, "kf11", 0x7A},
    {function_key(12), 0, 0, 0, {24}, "kf12", 0x7B},
};

// The first row for which matches(row) holds; null when none does.
[[nodiscard]] constexpr const KeyRow* key_row(auto matches) {
    for (const KeyRow& row : kKeyRows)
        if (matches(row))
            return &row;
    return nullptr;
}
// The scan codes of that row; nothing when no row matches.
[[nodiscard]] constexpr std::optional<ScanCodes> key_codes(auto matches) {
    const KeyRow* row = key_row(matches);
    return row == nullptr ? std::nullopt : std::optional<ScanCodes>(row->codes);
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
