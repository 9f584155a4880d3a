// Messages broken into rows at their spaces: no word is cut while it fits on a row of
// its own; a longer one (a path) is broken after a path separator, else hard.
#include "console/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aspects {
namespace {

TEST(WordWrap, BreaksAtSpacesAndLongWordsAtPathSeparators) {
    using Rows = std::vector<std::string>;
    const struct {
        const char* text;
        std::size_t width;
        Rows rows;
    } cases[] = {
        {"", 10, {""}},
        {"SHORT", 10, {"SHORT"}},
        {"EXACTLY 10", 10, {"EXACTLY 10"}},
        // The word that would be cut goes to the next row whole.
        {"  SAVED; NOT SYNCED: Input/output error",
         38,
         {"  SAVED; NOT SYNCED: Input/output", "error"}},
        {"  NOT SAVED: Input/output error", 20, {"  NOT SAVED:", "Input/output error"}},
        // A row that ends just before a space is full; the spaces at a break are dropped.
        {"ABCDE FGHIJ", 5, {"ABCDE", "FGHIJ"}},
        {"AB   CD", 3, {"AB", "CD"}},
        {"AB CD   ", 5, {"AB CD"}},
        // The spaces before the first word are kept, and are no place to break.
        {"  ABCDEFGH IJ", 8, {"  ABCDEF", "GH IJ"}},
        {"  AB CD", 4, {"  AB", "CD"}},
        // Longer than a row: after the last path separator that fits, else hard.
        {"  NOT SAVED: /home/astrologer/charts/clients/DATA1.SEQ: Permission denied",
         38,
         {"  NOT SAVED:", "/home/astrologer/charts/clients/", "DATA1.SEQ: Permission denied"}},
        {"in C:\\Users\\Astrologer\\Documents\\Q47\\ASP1A2B3C.TMP",
         20,
         {"in", "C:\\Users\\Astrologer\\", "Documents\\Q47\\", "ASP1A2B3C.TMP"}},
        {"/ABCDEFGHIJ", 5, {"/ABCD", "EFGHI", "J"}},
        {"ABCDEFGHIJKL", 5, {"ABCDE", "FGHIJ", "KL"}},
        {"AB/CDEFGHIJ", 5, {"AB/", "CDEFG", "HIJ"}},
        {"ABC", 0, {"A", "B", "C"}},
        // The Windows message that names two files.
        {"  NOT SAVED: Access is denied.; the new table is in C:\\Q\\ASP0A1B2C.TMP; the old "
         "table is in C:\\Q\\DATA1.SEQ or C:\\Q\\ASP0A1B2C.BAK",
         38,
         {"  NOT SAVED: Access is denied.; the", "new table is in C:\\Q\\ASP0A1B2C.TMP;",
          "the old table is in C:\\Q\\DATA1.SEQ or", "C:\\Q\\ASP0A1B2C.BAK"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap_words(c.text, c.width), c.rows) << c.text << " in " << c.width;
        for (const std::string& row : wrap_words(c.text, c.width))
            EXPECT_LE(row.size(), std::max<std::size_t>(c.width, 1)) << c.text;
    }
}

}  // namespace
}  // namespace aspects
