// The fixed notations of numbers and angles that the screen, DATA1.SEQ and every
// aspect record share: number text, text to number, and the degree/minute conversions.
// All functions are pure.
#pragma once

#include <string>
#include <string_view>

namespace aspects {

// Sign position (space or "-"), then plain decimal digits rounded to 16 significant
// digits, trailing fraction zeros dropped, no "0" before the point: 5 -> " 5",
// 0.50001 -> " .50001". Magnitudes from 1E16 up and below 1E-16 use exponent form.
[[nodiscard]] std::string number_text(double x);

// number_text followed by one space, as a number is printed: " 5 ", "-3 ".
[[nodiscard]] std::string number_item(double x);

// Skips leading spaces, reads the longest prefix that forms a number (sign, digits
// with at most one point, exponent with E or D); a text with no such prefix is 0.
[[nodiscard]] double text_to_number(std::string_view text);

// Length of the number prefix that text_to_number reads, after the leading spaces
// (the spaces not counted); 0 when the text holds no number.
[[nodiscard]] std::size_t number_prefix_length(std::string_view text);

// DDD.MMSS (degrees, minutes, seconds) to decimal degrees.
[[nodiscard]] double dms_to_degrees(double x);

// Decimal degrees to the six-character display "DDD MM" (150.6667 -> "150 40").
[[nodiscard]] std::string degrees_to_text(double x);

// What degrees_to_field adds before it cuts a field to six characters.
inline constexpr double kFieldRoundUp = 0.00001;

// Decimal degrees to the six-character field of an aspect record (60 -> "60.000").
[[nodiscard]] std::string degrees_to_field(double x);

}  // namespace aspects
