// UTF-8 text turned into code page 437, as a system message or a path is shown on the
// screen: a byte that starts or continues no whole character is one "?", and never
// takes the characters after it along.
#include "notation/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace aspects::testing {
namespace {

TEST(Utf8ToCp437, ABrokenSequenceIsOneQuestionMarkForEachOfItsBytes) {
    const struct {
        const char* label;
        std::string text;
        std::string shown;
    } cases[] = {
        {"whole characters", "caf\xC3\xA9 \xE2\x95\x91", "caf\x82 \xBA"},
        {"a character code page 437 lacks", "\xE2\x82\xAC!", "?!"},
        {"a Latin-1 byte before ASCII keeps the ASCII",
         "Op\xE9"
         "ration non permise",
         "Op?ration non permise"},
        {"a Latin-1 byte in a path keeps the slash", "/tmp/caf\xE9/DATA1.SEQ",
         "/tmp/caf?/DATA1.SEQ"},
        {"a lead byte before a whole character", "\xC3\xC3\xA9", "?\x82"},
        {"a three-byte character cut after two, then ASCII",
         "\xE2\x82"
         "A",
         "??A"},
        {"cut short at the end", "\xE2\x82", "??"},
        {"a continuation byte alone", "\x80x", "?x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_to_cp437(c.text), c.shown) << c.label;
}

}  // namespace
}  // namespace aspects::testing
