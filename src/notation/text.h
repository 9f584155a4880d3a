// Small pure helpers on byte texts that several parts share: ASCII letters, digits and
// case folding, comparing regardless of case, dropping the spaces around a text, and
// joining texts.
#pragma once

#include <initializer_list>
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

// The parts one after another: a message built as the list of its parts, by one
// function, rather than by a chain of string temporaries at every place.
[[nodiscard]] std::string joined(std::initializer_list<std::string_view> parts);

}  // namespace aspects
