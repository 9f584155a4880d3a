// Messages broken into rows at their spaces: no word is cut while it fits on a row of
// its own; a longer one (a path) is broken after a path separator, else hard. And
// messages fitted into the rows there are: whole where they fit, else the longest
// paths shortened in the middle, else the text, its start and end always shown.
#include "console/word_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The text that the rows show, joined as they were broken: at a space, or inside a
// path.
std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += (text.empty() || text.back() == '/' || text.back() == '\\' ? "" : " ") + row;
    return text;
}

TEST(FitWords, AMessageThatFitsIsWrappedWhole) {
    const std::string reason =
        "  NOT SAVED: /home/astrologer/charts/clients/DATA1.SEQ: Permission denied";
    EXPECT_EQ(fit_words(reason, 38, 3), wrap_words(reason, 38));
    EXPECT_EQ(fit_words(reason, 38, 15), wrap_words(reason, 38));
    EXPECT_EQ(fit_words("", 38, 15), std::vector<std::string>{""});
}

TEST(FitWords, TheLongestPathsLoseTheirMiddleFirst) {
    using Rows = std::vector<std::string>;
    const struct {
        const char* text;
        std::size_t width, rows;
        Rows fitted;
    } cases[] = {
        // One path of three rows, shortened to one.
        {"NO: /AAAAAAAA/BBBBBBBB/CCCCCCCC/DATA1.SEQ: END", 10, 3, {"NO:", "/AA...SEQ:", "END"}},
        // Of two paths the longer goes first, and is enough.
        {"/AAAAAAAAAAAAAAAAAAAAAAA/B /CCCCCCCCCCCCCCC/D",
         10,
         4,
         {"/AA...AA/B", "/CCCCCCCCC", "CCCCCC/D"}},
        // Every path cut, the text loses its middle.
        {"ONE TWO SIX TEN TWELVE END", 7, 2, {"ONE ...", "END"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit_words(c.text, c.width, c.rows), c.fitted) << c.text;
}

// However long the message and however few the rows, it keeps to them, each row to its
// width, and its start and its end show.
TEST(FitWords, ItsStartAndItsEndAlwaysShow) {
    const std::string deep = "/srv/" + [] {
        std::string folders;
        for (int i = 0; i < 40; ++i)
            folders += "folder" + std::to_string(i) + "/";
        return folders;
    }() + "DATA1.SEQ";
    const std::string many_words = [] {
        std::string words = "  NOT SAVED:";
        for (int i = 0; i < 200; ++i)
            words += " word" + std::to_string(i);
        return words + " THE END";
    }();
    for (const std::string& text :
         {"  NOT SAVED: " + deep + ": Permission denied", many_words,
          "  NOT SAVED: " + deep + " and " + deep + "X: No space left on device",
          std::string(2000, 'Z') + " THE END"}) {
        for (const std::size_t rows : {1u, 2u, 5u, 15u}) {
            const std::vector<std::string> fitted = fit_words(text, 38, rows);
            ASSERT_LE(fitted.size(), rows) << text;
            for (const std::string& row : fitted)
                EXPECT_LE(row.size(), 38u) << text;
            const std::string shown = joined(fitted);
            EXPECT_EQ(shown.substr(0, 6), text.substr(0, 6)) << shown;
            EXPECT_EQ(shown.substr(shown.size() - 7), text.substr(text.size() - 7)) << shown;
            if (wrap_words(text, 38).size() > rows) {
                EXPECT_NE(shown.find(kEllipsis), std::string::npos) << shown;
            }
        }
    }
}

// Rows narrower than the ellipsis: a long word cannot lose its middle to one, and the
// message still keeps to the rows and their width.
TEST(FitWords, RowsNarrowerThanTheEllipsisAreKeptTo) {
    for (const std::size_t width : {0u, 1u, 2u, 3u, 4u}) {
        for (const std::size_t rows : {1u, 2u, 3u}) {
            for (const char* text : {"/AAAAAAAA/BBBBBBBB", "NO: /A/B/C/DATA1.SEQ: END", "ABCDEF"}) {
                const std::vector<std::string> fitted = fit_words(text, width, rows);
                ASSERT_LE(fitted.size(), rows) << text << " " << width;
                for (const std::string& row : fitted)
                    EXPECT_LE(row.size(), std::max<std::size_t>(width, 1)) << text << " " << width;
            }
        }
    }
}

}  // namespace
}  // namespace aspects
