/*
 * Works byte by byte with plain comparisons, so no result depends on the C locale, and returns new
 * values, leaving its arguments unchanged.
 */
#include "notation/text.h"

namespace aspects {

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii_letter(char c) {
    // Folding first lets one range test serve both cases.
    return ascii_upper(c) >= 'A' && ascii_upper(c) <= 'Z';
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i]))
            return false;
    }
    return true;
}

std::string trim_spaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all spaces: npos as a start would make substr throw.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    // For "  ab ", first is 2 and last 3, so 2 characters are kept.
    return std::string(text.substr(first, last - first + 1));
}

std::string joined(std::initializer_list<std::string_view> parts) {
    // Summed beforehand so that the appends never reallocate.
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text += part;
    return text;
}

}  // namespace aspects
