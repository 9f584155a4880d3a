#include "console/pc_keys.h"

#include <iterator>
#include <string_view>

#include "notation/text.h"

namespace aspects {

bool is_key(const Key& key, char letter) {
    return key.size() == 1 && ascii_upper(key[0]) == ascii_upper(letter);
}

char alt_scan_code(char ch) {
    // The letter rows of the keyboard and the scan code of each row's first key.
    static constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr char kFirstCode[] = {16, 30, 44};
    const char lower = ascii_lower(ch);
    for (int r = 0; r < 3; ++r)
        if (auto at = kLetterRows[r].find(lower); at != std::string_view::npos)
            return static_cast<char>(kFirstCode[r] + at);
    if (ch >= '1' && ch <= '9')
        return static_cast<char>(120 + ch - '1');
    if (ch == '0')
        return static_cast<char>(129);
    // The punctuation keys and Backspace (DEL), each with its scan code below it.
    static constexpr std::string_view kPunctuation = "-=[];'`\\,./\x7f";
    static constexpr unsigned char kPunctuationCode[] = {130, 131, 26, 27, 39, 40,
                                                         41,  43,  51, 52, 53, 14};
    static_assert(std::size(kPunctuationCode) == kPunctuation.size());
    if (auto at = kPunctuation.find(ch); at != std::string_view::npos)
        return static_cast<char>(kPunctuationCode[at]);
    return 0;
}

}  // namespace aspects
