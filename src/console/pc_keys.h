// The PC keyboard's key texts as the program reads them: one CP437 character, or a
// NUL and the scan code for keys such as the cursor keys; the scan codes of Alt with
// a letter or digit; and the test of a key against a command letter.
#pragma once

#include <string>

namespace aspects {

// A key text: one CP437 character, or a NUL and the PC scan code.
using Key = std::string;

inline Key scan_key(char code) {
    return Key{'\0', code};
}
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;

// True when the key is the letter, in upper or lower case.
bool is_key(const Key& key, char letter);

// The PC scan code of Alt with a key of the main keyboard: a letter in either case
// (Alt-Q 16 ... Alt-M 50), a digit (Alt-1 120 ... Alt-0 129), the punctuation keys that
// have one (Alt-- 130, Alt-= 131, Alt-[ 26 ...), and DEL as Alt-Backspace (14); 0 for
// any other character.
char alt_scan_code(char ch);

}  // namespace aspects
