// Small pure helpers on byte texts that several parts share: ASCII letters, digits and
// case folding, comparing regardless of case, and dropping the spaces around a text.
#pragma once

#include <string>
#include <string_view>

namespace aspects {

// Only A-Z and a-z change; every other byte, CP437 letters included, stays.
[[nodiscard]] char ascii_upper(char c);
[[nodiscard]] char ascii_lower(char c);
[[nodiscard]] bool is_ascii_letter(char c);
// "0" to "9".
[[nodiscard]] bool is_ascii_digit(char c);

// True when both texts hold the same bytes once ASCII letters are folded.
[[nodiscard]] bool equals_ignoring_case(std::string_view a, std::string_view b);

// The text without the spaces before and after it.
[[nodiscard]] std::string trim_spaces(std::string_view text);

}  // namespace aspects
