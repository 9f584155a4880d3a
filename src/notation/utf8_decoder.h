// Characters of UTF-8 put together from bytes taken one at a time (the keyboard's,
// however far apart they come, or a text's): the leading bytes of a character are kept
// until the rest arrive, and only the well-formed sequences of Unicode's table 3-7 are
// taken. Pure, so that every split of the bytes can be tested.
#pragma once

#include <cstdint>

namespace aspects {

struct Utf8Decoder {
    char32_t partial = 0;   // the bits of the character so far
    int held = 0;           // its bytes so far
    int missing = 0;        // continuation bytes still to come
    std::uint8_t low = 0;   // the range the next continuation byte must lie in
    std::uint8_t high = 0;  // (narrower after some leading bytes)
};

struct Utf8Step {
    enum class Kind {
        Pending,    // the byte is kept: the character's rest has not come yet
        Character,  // `ch` is whole
        Dropped,    // the byte starts or ends no character (an invalid or broken one)
    };
    Kind kind = Kind::Pending;
    char32_t ch = 0;
    // The bytes of a character begun before this byte that it could not continue, and
    // that are dropped with it.
    int broken = 0;
};

// Takes the next byte. An invalid or broken sequence is dropped whole at the first
// byte that cannot continue it, which then counts for itself: an ASCII character is
// a character, a leading byte begins the next one; the step tells how many bytes were
// dropped so (broken). Overlong forms, surrogates and code points past U+10FFFF are
// invalid.
[[nodiscard]] Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte);

// Drops what is pending, as when a key that is no character comes between the bytes.
inline void reset_utf8(Utf8Decoder& decoder) {
    decoder = Utf8Decoder{};
}

}  // namespace aspects
