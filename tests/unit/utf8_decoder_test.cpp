// The keyboard's UTF-8 decoder: characters put together byte by byte, a broken or
// invalid sequence dropped whole at the first byte that cannot continue it.
#include "notation/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aspects::testing {
namespace {

// The characters the bytes give, fed one at a time; `pending` tells whether bytes
// were still kept at the end.
std::u32string decode(const std::string& bytes, bool* pending = nullptr) {
    Utf8Decoder decoder;
    std::u32string out;
    bool kept = false;
    for (char byte : bytes) {
        const Utf8Step step = feed_utf8(decoder, static_cast<std::uint8_t>(byte));
        kept = step.kind == Utf8Step::Kind::Pending;
        if (step.kind == Utf8Step::Kind::Character)
            out += step.ch;
    }
    if (pending != nullptr)
        *pending = kept;
    return out;
}

TEST(Utf8Decoder, PutsCharactersTogetherAndDropsBrokenOnesWhole) {
    const struct {
        const char* label;
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"ASCII", "Az 9", U"Az 9"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"the lowest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
         U"\u0080\u0800\U00010000"},
        {"the highest", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\u07FF\uFFFF\U0010FFFF"},
        {"a lead then ASCII: the ASCII stays",
         "\xC3"
         "A",
         U"A"},
        {"a lead then Esc", "\xC3\x1B", U"\x1B"},
        {"a lead then a new character", "\xC3\xC3\xA9", U"\u00E9"},
        {"a three-byte character cut after two",
         "\xE2\x82"
         "A",
         U"A"},
        {"a four-byte character cut after three", "\xF0\x9F\x98\xC3\xA9", U"\u00E9"},
        {"a continuation byte alone",
         "\x80"
         "A\xBF",
         U"A"},
        {"overlong two bytes",
         "\xC0\x80\xC1\xBF"
         "B",
         U"B"},
        {"overlong three bytes",
         "\xE0\x80\x80"
         "B",
         U"B"},
        {"overlong four bytes",
         "\xF0\x80\x80\x80"
         "B",
         U"B"},
        {"a surrogate",
         "\xED\xA0\x80"
         "B",
         U"B"},
        {"the last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"past U+10FFFF",
         "\xF4\x90\x80\x80\xF5\x80\xFF"
         "B",
         U"B"},
        {"an extra continuation byte",
         "\xC3\xA9\xA9"
         "B",
         U"\u00E9"
         "B"},
    };
    for (const auto& c : cases) {
        bool pending = true;
        EXPECT_EQ(decode(c.bytes, &pending), c.chars) << c.label;
        EXPECT_FALSE(pending) << c.label;
    }
}

// The leading bytes wait for their rest however many reads apart it comes: the state
// is all there is between two bytes.
TEST(Utf8Decoder, KeepsTheLeadingBytesUntilTheRestArrives) {
    Utf8Decoder decoder;
    for (std::uint8_t byte : {0xE2, 0x82})
        EXPECT_EQ(feed_utf8(decoder, byte).kind, Utf8Step::Kind::Pending);
    const Utf8Decoder kept = decoder;
    Utf8Decoder copy = kept;
    const Utf8Step last = feed_utf8(copy, 0xAC);
    EXPECT_EQ(last.kind, Utf8Step::Kind::Character);
    EXPECT_EQ(last.ch, U'\u20AC');
    // A key that is no character between the bytes drops what was kept.
    reset_utf8(decoder);
    EXPECT_EQ(feed_utf8(decoder, 0xAC).kind, Utf8Step::Kind::Dropped);
}

TEST(Utf8Decoder, EveryLeadingByteWaitsAndEveryInvalidByteIsDropped) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        Utf8Decoder decoder;
        const Utf8Step step = feed_utf8(decoder, static_cast<std::uint8_t>(byte));
        const bool leads = byte >= 0xC2 && byte <= 0xF4;
        EXPECT_EQ(step.kind, leads ? Utf8Step::Kind::Pending : Utf8Step::Kind::Dropped) << byte;
    }
}

}  // namespace
}  // namespace aspects::testing
