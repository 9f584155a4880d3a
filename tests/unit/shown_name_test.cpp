// Names as messages show them: GNU ls's shell-escape quoting, the answers of which are
// taken from ls itself; and, for every byte, a shown name that holds no control and
// that a shell reads back as the name.
#include "notation/shown_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace aspects::testing {
namespace {

TEST(ShownName, QuotesAndEscapesANameAsGnuLsDoes) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"/data/q47/DATA1.SEQ", "/data/q47/DATA1.SEQ"},
        {"a,b:c%d@e+f-g.h_i{j}k]l", "a,b:c%d@e+f-g.h_i{j}k]l"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", "''"},
        {"/media/my disk", "'/media/my disk'"},
        {"a$b", "'a$b'"},
        {"a=b", "'a=b'"},
        {"a\\b", "'a\\b'"},
        {"a*b?c[d", "'a*b?c[d'"},
        {"#a", "'#a'"},
        {"a#b", "a#b"},
        {"~a", "'~a'"},
        {"a~", "a~"},
        {"it's", "\"it's\""},
        {"a'b c", "\"a'b c\""},
        {"~'", "\"~'\""},
        {"a'*b", "'a'\\''*b'"},
        {"a'\"b", "'a'\\''\"b'"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\nb", "''$'\\n''b'"},
        {"a\n", "'a'$'\\n'"},
        {"a\n\tb", "'a'$'\\n\\t''b'"},
        {"\x01", "''$'\\001'"},
        {"a\x7f"
         "b",
         "'a'$'\\177''b'"},
        {"e\033]2;X\007\033[2J", "'e'$'\\033'']2;X'$'\\a\\033''[2J'"},
        {"a\xC2\x85"
         "b",
         "'a'$'\\302\\205''b'"},
        {"a\xFF"
         "b",
         "'a'$'\\377''b'"},
        {"a\x9B", "'a'$'\\233'"},
        {"a'\nb", "'a'\\'''$'\\n''b'"},
        // The line and paragraph separators, which split a line as a line feed does for
        // whatever reads the report by Unicode's line breaks.
        {"c\xE2\x80\xA8"
         "d",
         "'c'$'\\342\\200\\250''d'"},
        {"p\xE2\x80\xA9", "'p'$'\\342\\200\\251'"},
        // A surrogate, an overlong form and a code past U+10FFFF are no UTF-8.
        {"s\xED\xA0\x80", "'s'$'\\355\\240\\200'"},
        {"o\xC0\x80", "'o'$'\\300\\200'"},
        {"r\xF4\x90\x80\x80", "'r'$'\\364\\220\\200\\200'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown_name(c.name, NameSyntax::Posix), c.shown) << c.name;
}

TEST(ShownName, OnWindowsABackslashSeparatesFoldersAndNeedsNoQuotes) {
    EXPECT_EQ(shown_name("C:\\Q47\\DATA1.SEQ", NameSyntax::Windows), "C:\\Q47\\DATA1.SEQ");
    EXPECT_EQ(shown_name("C:\\My Q47\\DATA1.SEQ", NameSyntax::Windows), "'C:\\My Q47\\DATA1.SEQ'");
    EXPECT_EQ(shown_name("C:\\Q47\x1b[2J", NameSyntax::Windows), "'C:\\Q47'$'\\033''[2J'");
}

// What a shell makes of a shown name: '...' as it stands, "..." as it stands (no name
// shown so holds $, ` or \ in double quotes), $'...' with its C and octal escapes, and
// bare characters. Fails the test on anything else.
std::string read_back(const std::string& shown) {
    std::string name;
    for (std::size_t i = 0; i < shown.size();) {
        const char c = shown[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = shown.find(c, i + 1);
            EXPECT_NE(end, std::string::npos) << shown;
            name += shown.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == '\\') {
            name += shown[i + 1];
            i += 2;
        } else if (c == '$') {
            EXPECT_EQ(shown[i + 1], '\'') << shown;
            for (i += 2; shown[i] != '\''; ++i) {
                EXPECT_EQ(shown[i], '\\') << shown;
                const char e = shown[++i];
                const std::string letters = "abtnvfr";
                if (const std::size_t at = letters.find(e); at != std::string::npos) {
                    name += "\a\b\t\n\v\f\r"[at];
                } else {
                    name += static_cast<char>((e - '0') * 64 + (shown[i + 1] - '0') * 8 +
                                              (shown[i + 2] - '0'));
                    i += 2;
                }
            }
            ++i;
        } else {
            name += c;
            ++i;
        }
    }
    return name;
}

TEST(ShownName, EveryByteIsShownWithoutControlsAndReadsBackAsTheName) {
    for (int byte = 0; byte < 256; ++byte) {
        for (const std::string& name : {std::string(1, static_cast<char>(byte)),
                                        "a" + std::string(1, static_cast<char>(byte)),
                                        "'" + std::string(1, static_cast<char>(byte)) + " b"}) {
            const std::string shown = shown_name(name, NameSyntax::Posix);
            for (const char c : shown) {
                const auto u = static_cast<std::uint8_t>(c);
                EXPECT_TRUE(u >= 0x20 && u != 0x7F && u < 0x80) << "byte " << byte;
            }
            EXPECT_EQ(read_back(shown), name) << "byte " << byte;
        }
    }
}

}  // namespace
}  // namespace aspects::testing
