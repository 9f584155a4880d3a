// Code page 437: the Unicode glyph of each byte, control positions included, so that
// every byte of the screen shows as its own character; and the byte of a Unicode
// character where code page 437 has one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace aspects {

[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t byte);
[[nodiscard]] std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// UTF-8 text of CP437 bytes, for messages and tests.
[[nodiscard]] std::string cp437_to_utf8(std::string_view bytes);
// CP437 bytes of UTF-8 text; characters CP437 lacks become '?'.
[[nodiscard]] std::string utf8_to_cp437(std::string_view text);

}  // namespace aspects
