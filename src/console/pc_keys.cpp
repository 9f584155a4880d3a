/*
 * Turns typed characters and modified keys into key texts, and tests a key against a command
 * letter. A character becomes one byte and a scan code follows a NUL, so the length tells the two
 * kinds apart. No state is kept between calls.
 */
#include "console/pc_keys.h"

#include <iterator>
#include <optional>
#include <string_view>

#include "notation/cp437.h"
#include "notation/text.h"

namespace aspects {

Key character_key(char32_t ch) {
    if (ch == U'\r' || ch == U'\n')
        return Key(1, kEnter);
    if (ch == 8 || ch == 127)
        return Key(1, kBackspace);
    // Must come before the control character test below, which would pass 12 on as itself.
    if (ch == kCtrlL)
        return kRepaintKey;
    if (ch < 32)
        return Key(1, static_cast<char>(ch));
    if (std::optional<std::uint8_t> byte = unicode_to_cp437(ch);
        byte && *byte >= 32 && *byte != 127)
        return Key(1, static_cast<char>(*byte));
    return {};
}

Key modified_key(const ScanCodes& codes, bool shift, bool ctrl, bool alt) {
    const unsigned char code = alt     ? codes.alt
                               : ctrl  ? codes.ctrl
                               : shift ? codes.shift
                                       : codes.plain;
    return scan_key(static_cast<char>(code));
}

// The length test keeps out scan keys and the empty key: Up is a NUL and 72, the byte of 'H', yet
// is not that letter.
bool is_key(const Key& key, char letter) {
    return key.size() == 1 && ascii_upper(key[0]) == ascii_upper(letter);
}

char alt_scan_code(char ch) {
    // The letter rows of the keyboard and the scan code of each row's first key.
    static constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr char kFirstCode[] = {16, 30, 44};
    const char lower = ascii_lower(ch);
    // The codes run on along a row: 's' is at 1 in the second, so 30 + 1 = 31.
    for (int r = 0; r < 3; ++r)
        if (auto at = kLetterRows[r].find(lower); at != std::string_view::npos)
            return static_cast<char>(kFirstCode[r] + at);
    // From '9' (128) on, the code is negative where char is signed.
    if (ch >= '1' && ch <= '9')
        return static_cast<char>(120 + ch - '1');
    if (ch == '0')
        return static_cast<char>(129);
    // The punctuation keys and Backspace (DEL), each with its scan code below it.
    static constexpr std::string_view kPunctuation = "-=[];'`\\,./\x7f";
    static constexpr unsigned char kPunctuationCode[] = {130, 131, 26, 27, 39, 40,
                                                         41,  43,  51, 52, 53, 14};
    static_assert(std::size(kPunctuationCode) == kPunctuation.size());
    // Both tables go by position: ';' is at 4, giving 39.
    if (auto at = kPunctuation.find(ch); at != std::string_view::npos)
        return static_cast<char>(kPunctuationCode[at]);
    return 0;
}

}  // namespace aspects
