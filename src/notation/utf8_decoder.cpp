#include "notation/utf8_decoder.h"

namespace aspects {

namespace {

constexpr std::uint8_t kContinuationLow = 0x80;
constexpr std::uint8_t kContinuationHigh = 0xBF;

// Begins a character at a leading byte, or drops a byte that cannot begin one.
Utf8Step begin(Utf8Decoder& decoder, std::uint8_t byte) {
    reset_utf8(decoder);
    if (byte < 0x80)
        return {Utf8Step::Kind::Character, byte};
    decoder.held = 1;
    decoder.low = kContinuationLow;
    decoder.high = kContinuationHigh;
    if (byte >= 0xC2 && byte <= 0xDF) {
        decoder.partial = byte & 0x1F;
        decoder.missing = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        decoder.partial = byte & 0x0F;
        decoder.missing = 2;
        if (byte == 0xE0)
            decoder.low = 0xA0;  // no overlong form
        if (byte == 0xED)
            decoder.high = 0x9F;  // no surrogate
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        decoder.partial = byte & 0x07;
        decoder.missing = 3;
        if (byte == 0xF0)
            decoder.low = 0x90;  // no overlong form
        if (byte == 0xF4)
            decoder.high = 0x8F;  // nothing past U+10FFFF
    } else {
        // A continuation byte with nothing before it, C0 and C1 (overlong forms only),
        // and F5 to FF, which no UTF-8 holds.
        reset_utf8(decoder);
        return {Utf8Step::Kind::Dropped, 0};
    }
    return {Utf8Step::Kind::Pending, 0};
}

}  // namespace

Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte) {
    if (decoder.missing == 0)
        return begin(decoder, byte);
    if (byte < decoder.low || byte > decoder.high) {
        // What came before is dropped whole.
        const int broken = decoder.held;
        Utf8Step step = begin(decoder, byte);
        step.broken = broken;
        return step;
    }
    decoder.partial = (decoder.partial << 6) | (byte & 0x3F);
    ++decoder.held;
    decoder.low = kContinuationLow;
    decoder.high = kContinuationHigh;
    if (--decoder.missing > 0)
        return {Utf8Step::Kind::Pending, 0};
    const char32_t ch = decoder.partial;
    reset_utf8(decoder);
    return {Utf8Step::Kind::Character, ch};
}

}  // namespace aspects
