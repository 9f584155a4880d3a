// Tests of the DATA1.SEQ text: the field rules of reading (layouts, line ends, Ctrl-Z,
// quotes, kept spaces, pass-through lines), the refusals that leave the table
// unchanged, and the text written back.
#include "data/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/aspect_table.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "temp_folder.h"

namespace aspects {
namespace {

using testing::busy_table;
using testing::expect_same_table;
using testing::initial_table;
using testing::nine_lines;
using testing::read_bytes;
constexpr const char* kEndsEarly = "the file ends before all its fields are read";

struct LayoutCase {
    const char* label;
    std::string text;
};

// The same three-aspect table in the count layouts and line ends the reader accepts.
TEST(ParseDataText, CountLayoutsAndLineEndsReadAlike) {
    const LayoutCase cases[] = {
        {"count alone, CR LF",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n")},
        {"count and record on a line",
         " 3 6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n")},
        {"LF",
         " 3 \n6.0000360.000SXT\n8.00002180.00OPP\n8.00001000000CON\n0*+\n" + nine_lines("\n")},
        {"lone CR",
         " 3 \r6.0000360.000SXT\r8.00002180.00OPP\r8.00001000000CON\r0*+\r" + nine_lines("\r")},
        {"blank lines and spaces between fields",
         "\r\n\r\n   3   \r\n\r\n  6.0000360.000SXT\r\n\n\r8.00002180.00OPP\r\n   "
         "8.00001000000CON\r\n\r\n0*+\r\n\r\n" +
             nine_lines("\r\n\r\n")},
        {"no line end after the last line",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n").substr(0, nine_lines("\r\n").size() - 2)},
        {"Ctrl-Z ends the file",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n") + "\x1a" + "P10 AFTER THE END\r\n"},
        {"Ctrl-Z right after the ninth line's text",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n").substr(0, nine_lines("\r\n").size() - 2) + "\x1a" + "JUNK\r\n"},
        {"lines after the ninth ignored",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\n0*+\r\n" +
             nine_lines("\r\n") + "P10\r\nP11\r\n"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(c.text, table), Outcome::done());
        EXPECT_EQ(table.count, 3);
        EXPECT_EQ(table.slots[1], "6.0000360.000SXT");
        EXPECT_EQ(table.slots[2], "8.00002180.00OPP");
        EXPECT_EQ(table.slots[3], "8.00001000000CON");
        EXPECT_EQ(table.slots[4], kBlankRecord);
        EXPECT_EQ(table.slots[0], kBlankRecord);
        EXPECT_EQ(table.map, "0*+");
        for (int line = 0; line < kPassThroughLines; ++line)
            EXPECT_EQ(table.pass_through[line], "P" + std::to_string(line + 1));
        EXPECT_FALSE(table.saved);  // only a load or a save sets it
    }
}

struct FieldCase {
    const char* label;
    std::string text;
    std::vector<std::string> slots;  // slots 1..n expected
    std::string map;
};

// The sequential field rules: quotes, commas and kept trailing spaces.
TEST(ParseDataText, FieldRules) {
    const FieldCase cases[] = {
        {"one-letter name keeps its two spaces",
         " 1 \r\n8.00002180.00A  \r\n0*+\r\n",
         {"8.00002180.00A  "},
         "0*+"},
        {"quoted record: quotes dropped, rest up to the comma skipped",
         " 2 \r\n\"6.0000360.000S,T\" junk,8.00002180.00OPP\r\n0*+\r\n",
         {"6.0000360.000S,T", "8.00002180.00OPP"},
         "0*+"},
        {"quoted record: rest up to the line end skipped",
         " 1 \r\n\"8.00002180.00B  \"  junk\r\n0*+\r\n",
         {"8.00002180.00B  "},
         "0*+"},
        {"a comma ends a field and is consumed",
         " 2,6.0000360.000SXT,8.00002180.00OPP,0*+\r\n",
         {"6.0000360.000SXT", "8.00002180.00OPP"},
         "0*+"},
        {"an empty field between commas",
         " 2 \r\n,8.00002180.00OPP\r\n0*+\r\n",
         {"", "8.00002180.00OPP"},
         "0*+"},
        {"CP437 letters kept",
         " 1 \r\n\xb3\xc4.0000360.000\x8e\x99\x9a\r\n0*+\r\n",
         {"\xb3\xc4.0000360.000\x8e\x99\x9a"},
         "0*+"},
        {"a map of another length", " 0 \r\n00\r\n", {}, "00"},
        {"a map with the spaces an editor leaves", " 0 \r\n0*+  \r\n", {}, "0*+  "},
        {"every map cell", " 0 \r\n0123456789:;<=>?*+\r\n", {}, "0123456789:;<=>?*+"},
        {"an empty map", " 0 \r\n\"\"\r\n", {}, ""},
        {"the count ends at a space",
         " 1 8.00002180.00OPP\r\n0*+\r\n",
         {"8.00002180.00OPP"},
         "0*+"},
        {"a count of 2.6 lists three slots",
         " 2.6 \r\nR1\r\nR2\r\nR3\r\n0*+\r\n",
         {"R1", "R2", "R3"},
         "0*+"},
        {"a count of 2.5 lists two (half to even)",
         " 2.5 \r\nR1\r\nR2\r\n0*+\r\n",
         {"R1", "R2"},
         "0*+"},
        {"a count of 0 lists nothing", " 0 \r\n0*+\r\n", {}, "0*+"},
        {"a count just below 0 lists nothing", "-0.4 \r\n0*+\r\n", {}, "0*+"},
        {"so does -0", "-0 \r\n0*+\r\n", {}, "0*+"},
        {"and -0.5, a half to even", "-.5 \r\n0*+\r\n", {}, "0*+"},
        {"count and map on one line", " 0 0*+\r\n", {}, "0*+"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        ASSERT_EQ(parse_data_text(c.text + nine_lines("\r\n"), table), Outcome::done());
        const std::size_t listed = c.slots.size();
        for (std::size_t slot = 1; slot <= listed; ++slot)
            EXPECT_EQ(table.slots[slot], c.slots[slot - 1]) << "slot " << slot;
        // Slots above the rounded count keep what they held.
        AspectTable before = busy_table();
        for (std::size_t slot = listed + 1; slot < kSlotCount; ++slot)
            EXPECT_EQ(table.slots[slot], before.slots[slot]) << "slot " << slot;
        EXPECT_EQ(table.slots[0], before.slots[0]);
        EXPECT_EQ(table.map, c.map);
        EXPECT_EQ(table.pass_through[8], "P9");
    }
}

TEST(ParseDataText, PassThroughLinesAreKeptWholeAndWrittenBack) {
    const std::string lines[kPassThroughLines] = {
        "HOUSES,PLACIDUS",    "\"QUOTED\" AND MORE", "A, \"B\", C  ",
        "TRAILING SPACES   ", "TAB\tINSIDE",         "\"",
        "\xb0\xb1\xb2 CP437", ",LEADING COMMA",      "LAST"};
    std::string text = " 1 \r\n6.0000360.000SXT\r\n0*+\r\n";
    text += "   " + lines[0] + "\r\n";       // leading spaces are dropped
    text += "\r\n\r\n" + lines[1] + "\r\n";  // blank lines before a line are skipped
    for (int line = 2; line < kPassThroughLines; ++line)
        text += lines[line] + "\r\n";

    AspectTable table = initial_table();
    ASSERT_EQ(parse_data_text(text, table), Outcome::done());
    std::string expected = " 1 \r\n6.0000360.000SXT\r\n0*+\r\n";
    for (int line = 0; line < kPassThroughLines; ++line) {
        EXPECT_EQ(table.pass_through[line], lines[line]) << "line " << line + 1;
        expected += lines[line] + "\r\n";
    }
    EXPECT_EQ(format_data_text(table), expected);
}

// A count that lists more slots than there are, or fewer than none, is refused in the
// file's own words: read as a count of 0, a negative count took the first record for
// the map and the rest for pass-through lines, and the first save dropped the file's
// last lines.
TEST(ParseDataText, ACountBeyondTheSlotsIsRefusedAndLeavesTheTable) {
    const struct {
        const char* count;
        const char* message;
    } cases[] = {
        {" 16 ", "the file lists 16 aspects; 15 fit"},
        {" 15.7 ", "the file lists 15.7 aspects; 15 fit"},
        {" 15.5 ", "the file lists 15.5 aspects; 15 fit"},  // a half rounds to even: 16
        {" 1E3 ", "the file lists 1E3 aspects; 15 fit"},
        {" 1E999 ", "the file lists 1E999 aspects; 15 fit"},  // too large for a double
        {"-1 ", "the file lists -1 aspects; 0 to 15 fit"},
        {"-3 ", "the file lists -3 aspects; 0 to 15 fit"},
        {"-0.6 ", "the file lists -0.6 aspects; 0 to 15 fit"},
        {"-1.5 ", "the file lists -1.5 aspects; 0 to 15 fit"},
        {"-3abc ", "the file lists -3 aspects; 0 to 15 fit"},  // its number, as read
        {"-1.8E308 ", "the file lists -1.8E308 aspects; 0 to 15 fit"},
        {"-1E999 ", "the file lists -1E999 aspects; 0 to 15 fit"},
    };
    std::string records;
    for (int slot = 1; slot <= 16; ++slot)
        records += "R" + std::to_string(slot) + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        AspectTable table = busy_table();
        const std::string text = c.count + ("\r\n" + records) + "0*+\r\n" + nine_lines("\r\n");
        EXPECT_EQ(parse_data_text(text, table), Outcome::failure(c.message));
        expect_same_table(table, busy_table());
        DataTextLayout layout;
        ASSERT_TRUE(read_data_text("\r\n  \r\n" + text, table, layout).failed());
        EXPECT_EQ(layout.refusal_line, 3);  // where the count stands
    }
}

TEST(ParseDataText, FifteenAndFifteenPointFourAreRead) {
    for (const char* count : {" 15 ", " 15.4 "}) {
        SCOPED_TRACE(count);
        std::string text = std::string(count) + "\r\n";
        for (int slot = 1; slot <= 15; ++slot)
            text += "R" + std::to_string(slot) + "\r\n";
        text += "0*+\r\n" + nine_lines("\r\n");
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(text, table), Outcome::done());
        EXPECT_EQ(rounded_count(table), 15);
        EXPECT_EQ(table.slots[15], "R15");
        EXPECT_EQ(table.map, "0*+");
    }
}

// Where the count does not match the records, a record or a pass-through line is read
// as the map: every claim would then be refused, and the first save would drop the
// file's last line. A map line that holds anything but map cells is refused, naming
// its line.
TEST(ParseDataText, AMapLineThatIsNoMapIsRefusedAndLeavesTheTable) {
    const std::string map = std::string(180, '0');
    const std::string records = "8.00001000000CON\r\n8.00002180.00OPP\r\n8.00003120.00TRI\r\n";
    std::string fifteen;
    for (int slot = 1; slot <= 15; ++slot)
        fifteen += "R" + std::to_string(slot) + "\r\n";
    const struct {
        const char* label;
        std::string text;
        int line;
        const char* count;
    } cases[] = {
        {"a record added without raising the count", " 2 \r\n" + records + map + "\r\n", 4, "2"},
        {"a count above the records", " 3 \r\n8.00001000000CON\r\n" + map + "\r\n", 5, "3"},
        {"14.5 lists 14 of fifteen", " 14.5 \r\n" + fifteen + map + "\r\n", 16, "14.5"},
        {"a quoted record", " 0 \r\n\"8.00001000000CON\"\r\n", 2, "0"},
        {"a lower-case letter", " 0 \r\n\r\n\r\n000a000\r\n", 4, "0"},
        {"a space inside", " 0 \r\n000 000\r\n", 2, "0"},
        {"a tab at the end", " 0 \r\n000\t\r\n", 2, "0"},
        {"a point", " 0 " + map.substr(1) + ".\r\n", 1, "0"},
        {"a minus", " 0 \r\n-00\r\n", 2, "0"},
        {"a cell past the slots", " 0 \r\n000@\r\n", 2, "0"},
        {"lone CR ends", " 1 \rR1\rR2\r" + map + "\r", 3, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        const std::string text = c.text + nine_lines("\r\n");
        const std::string reason = "line " + std::to_string(c.line) +
                                   " is not an orb map; the count of aspects (" + c.count +
                                   ") may not match the records";
        EXPECT_EQ(parse_data_text(text, table), Outcome::failure(reason));
        expect_same_table(table, busy_table());
        DataTextLayout layout;
        ASSERT_TRUE(read_data_text(text, table, layout).failed());
        EXPECT_EQ(layout.refusal_line, c.line);
    }
}

// The sample as a user leaves it who adds a record and forgets the count, or lowers
// the count below 0: refused before anything is shown, so that no save can drop its
// last lines.
TEST(ParseDataText, TheSampleWithACountThatDoesNotMatchIsRefused) {
    const std::string sample = read_bytes(FIXTURES_DIR "/../../examples/DATA1.SEQ");
    ASSERT_EQ(sample.substr(0, 5), " 6 \r\n");
    const std::string rest = sample.substr(5);
    const struct {
        const char* count;
        const char* reason;
    } cases[] = {
        {" 5 ", "line 7 is not an orb map; the count of aspects (5) may not match the records"},
        {" 7 ", "line 9 is not an orb map; the count of aspects (7) may not match the records"},
        {"-3 ", "the file lists -3 aspects; 0 to 15 fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        AspectTable table = busy_table();
        EXPECT_EQ(parse_data_text(c.count + ("\r\n" + rest), table), Outcome::failure(c.reason));
        expect_same_table(table, busy_table());
    }
    AspectTable table = initial_table();
    EXPECT_EQ(parse_data_text(sample, table), Outcome::done());
}

TEST(ParseDataText, ATextThatEndsEarlyIsRefusedAndLeavesTheTable) {
    const std::string full =
        " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n0*+\r\n" + nine_lines("\r\n");
    const LayoutCase cases[] = {
        {"empty", ""},
        {"only spaces and line ends", "  \r\n \r\n"},
        {"after the count", " 2 \r\n"},
        {"mid-records", " 2 \r\n6.0000360.000SXT\r\n"},
        {"after the records", " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n"},
        {"after the map", " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n0*+\r\n"},
        {"after eight pass-through lines",
         full.substr(0, full.size() - std::string("P9\r\n").size())},
        {"a ninth line of spaces only", full.substr(0, full.size() - 4) + "    \r\n"},
        {"Ctrl-Z before the ninth line", full.substr(0, full.size() - 4) + "\x1a" + "P9\r\n"},
        {"Ctrl-Z mid-records",
         " 2 \r\n6.0000360.000SXT\x1a\r\n8.00002180.00OPP\r\n0*+\r\n" + nine_lines("\r\n")},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        EXPECT_EQ(parse_data_text(c.text, table), Outcome::failure(kEndsEarly));
        expect_same_table(table, busy_table());
    }
    AspectTable table = busy_table();
    EXPECT_EQ(parse_data_text(full, table), Outcome::done());  // the full text is fine
    // Reading stopped at the last line there is: the twelfth of eight pass-through lines.
    DataTextLayout layout;
    ASSERT_TRUE(read_data_text(cases[6].text, table, layout).failed());
    EXPECT_EQ(layout.refusal_line, 12);
}

// A first field that is no number would read as a count of 0, and the first save
// would then write " 0 " over the count and shift every line after it.
TEST(ParseDataText, AFirstFieldThatIsNoNumberIsRefusedAndLeavesTheTable) {
    const std::string rest = "\r\n6.0000360.000SXT\r\n0*+\r\n" + nine_lines("\r\n");
    const struct {
        const char* label;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF 1 " + rest, "begins with a byte order mark"},
        {"a byte order mark before the number",
         "\xEF\xBB\xBF"
         "1 " +
             rest,
         "begins with a byte order mark"},
        {"a tab first", "\t1 " + rest, "does not begin with the count of aspects"},
        {"letters", "ABC " + rest, "does not begin with the count of aspects"},
        {"letters before a number", "X1 " + rest, "does not begin with the count of aspects"},
        {"a comma first", ", 1 " + rest, "does not begin with the count of aspects"},
        {"a sign alone", "- 1 " + rest, "does not begin with the count of aspects"},
        {"a quote", "\"1\" " + rest, "does not begin with the count of aspects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        EXPECT_EQ(parse_data_text(c.text, table), Outcome::failure(c.reason));
        expect_same_table(table, busy_table());
    }
}

TEST(ParseDataText, ACountWithTextAfterItsNumberReadsAsTheNumber) {
    const struct {
        const char* first;
        double count;
    } cases[] = {{"1abc", 1}, {"1.0X", 1}, {"+1", 1}, {"\r\n  1", 1}, {".9Z", 0.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(std::string(c.first) + " \r\nR1\r\n0*+\r\n" + nine_lines("\r\n"),
                                  table),
                  Outcome::done());
        EXPECT_EQ(table.count, c.count);
        EXPECT_EQ(table.slots[1], "R1");
        EXPECT_EQ(table.map, "0*+");
    }
}

TEST(FormatDataText, WritesTheCountLineThenTheListedSlots) {
    AspectTable table = initial_table();
    table.count = 2.6;
    table.slots[1] = "6.0000360.000SXT";
    table.slots[2] = "8.00002180.00A  ";
    table.slots[3] = "8.00001000000CON";
    table.map = "0*+";
    for (int line = 0; line < kPassThroughLines; ++line)
        table.pass_through[line] = "P" + std::to_string(line + 1);
    EXPECT_EQ(format_data_text(table),
              " 2.6 \r\n6.0000360.000SXT\r\n8.00002180.00A  \r\n8.00001000000CON\r\n0*+\r\n" +
                  nine_lines("\r\n"));

    table.count = 0;
    EXPECT_EQ(format_data_text(table), " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    table.count = -1;
    EXPECT_EQ(format_data_text(table), "-1 \r\n0*+\r\n" + nine_lines("\r\n"));

    // A count past the table writes only the fifteen slots there are.
    table.count = 16;
    for (int slot = 0; slot < kSlotCount; ++slot)
        table.slots[slot] = "R" + std::to_string(slot);
    std::string expected = " 16 \r\n";
    for (int slot = 1; slot <= 15; ++slot)
        expected += "R" + std::to_string(slot) + "\r\n";
    EXPECT_EQ(format_data_text(table), expected + "0*+\r\n" + nine_lines("\r\n"));
}

TEST(FormatDataText, ReadsBackAsTheSameTable) {
    AspectTable table = busy_table();
    table.count = 3;
    table.slots[3] = "6.0000360.000\x80\xa0\xff";
    table.pass_through[4] = "WITH, COMMA AND \"QUOTES\"  ";
    const std::string text = format_data_text(table);
    AspectTable back = initial_table();
    back.drive = table.drive;
    ASSERT_EQ(parse_data_text(text, back), Outcome::done());
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(back.slots[slot], table.slots[slot]);
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.map, table.map);
    EXPECT_EQ(back.pass_through, table.pass_through);
    EXPECT_EQ(format_data_text(back), text);
}

TEST(FormatDataText, ACountJustAboveAHalfListsWhatItsWrittenFormLists) {
    // " 2.5000000000000004 " is written back as " 2.5 ": both must list the same slots,
    // or the next load reads a record as the map.
    const std::string text = read_bytes(FIXTURES_DIR "/fuzz/count_above_half.seq");
    AspectTable first = initial_table();
    ASSERT_EQ(parse_data_text(text, first), Outcome::done());
    EXPECT_EQ(rounded_count(first), 2);
    const std::string written = format_data_text(first);
    EXPECT_EQ(written.substr(0, 7), " 2.5 \r\n");
    AspectTable second = initial_table();
    ASSERT_EQ(parse_data_text(written, second), Outcome::done());
    EXPECT_EQ(second.slots, first.slots);
    EXPECT_EQ(second.map, first.map);
    EXPECT_EQ(second.pass_through, first.pass_through);
    EXPECT_EQ(format_data_text(second), written);
}

// One line of DATA1.SEQ for a slot text or the map, and what the reader gives back.
struct WrittenField {
    const char* label;
    std::string text;
    std::string line;  // as written, without its line end
    std::string back;  // as read again
};

TEST(FormatDataText, WritesEachFieldSoThatItReadsBackWhole) {
    const WrittenField cases[] = {
        {"a record as the dialog makes it", "6.0000360.000SXT", "6.0000360.000SXT",
         "6.0000360.000SXT"},
        {"a name ending in spaces", "8.00002180.00A  ", "8.00002180.00A  ", "8.00002180.00A  "},
        {"a double quote inside", "6.0000360.000A\"B", "6.0000360.000A\"B", "6.0000360.000A\"B"},
        {"a field of spaces inside", "A  B", "A  B", "A  B"},
        {"empty", "", "\"\"", ""},
        {"a comma", "6.0000360.000S,T", "\"6.0000360.000S,T\"", "6.0000360.000S,T"},
        {"leading spaces", "  6.0000360.000SXT", "\"  6.0000360.000SXT\"", "  6.0000360.000SXT"},
        {"only spaces", "   ", "\"   \"", "   "},
        {"a line end", "REC\r\nPART", "\"REC\r\nPART\"", "REC\r\nPART"},
        {"a lone CR", "REC\rPART", "\"REC\rPART\"", "REC\rPART"},
        // What no field can hold is left out, and the fields after it stay in place.
        {"a double quote first", "\"QUOTED", "QUOTED", "QUOTED"},
        {"a comma and quotes", "A,\"B\"", "\"A,B\"", "A,B"},
        {"a Ctrl-Z",
         "AB\x1a"
         "C",
         "ABC", "ABC"},
    };
    for (const WrittenField& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        table.count = 2;
        table.slots[1] = c.text;
        table.map = "0*+";
        const std::string text = format_data_text(table);
        EXPECT_EQ(text, " 2 \r\n" + c.line + "\r\n2.0000430.000SSX\r\n0*+\r\n" +
                            "OLD 1\r\nOLD 2\r\nOLD 3\r\nOLD 4\r\nOLD 5\r\nOLD 6\r\nOLD 7\r\n"
                            "OLD 8\r\nOLD 9\r\n");
        AspectTable back = initial_table();
        ASSERT_EQ(parse_data_text(text, back), Outcome::done());
        EXPECT_EQ(back.slots[1], c.back);
        EXPECT_EQ(back.slots[2], table.slots[2]);
        EXPECT_EQ(back.map, "0*+");
        EXPECT_EQ(back.pass_through, table.pass_through);
    }
    // The map as a load can leave it: of another length, empty, with trailing spaces.
    const WrittenField maps[] = {
        {"a map", "0*+1", "0*+1", "0*+1"},
        {"an empty map", "", "\"\"", ""},
        {"trailing spaces", "0*+  ", "0*+  ", "0*+  "},
        {"only spaces", "   ", "\"   \"", "   "},
    };
    for (const WrittenField& c : maps) {
        SCOPED_TRACE(c.label);
        AspectTable table = initial_table();
        table.map = c.text;
        const std::string text = format_data_text(table);
        EXPECT_EQ(text, " 0 \r\n" + c.line +
                            "\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                            "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
        AspectTable back = initial_table();
        ASSERT_EQ(parse_data_text(text, back), Outcome::done());
        EXPECT_EQ(back.map, c.back);
    }
}

TEST(FormatDataText, WritesEachPassThroughLineSoThatItReadsBack) {
    const WrittenField cases[] = {
        {"a line of the suite", "HOUSES,PLACIDUS", "HOUSES,PLACIDUS", "HOUSES,PLACIDUS"},
        {"quotes kept whole", "\"ZODIAC\" TROPICAL", "\"ZODIAC\" TROPICAL", "\"ZODIAC\" TROPICAL"},
        {"two quotes and more", "\"\" X", "\"\" X", "\"\" X"},
        {"empty", "", "\"\"", ""},
        {"only spaces", "   ", "\"\"", ""},
        {"two quotes alone read as empty", "\"\"", "\"\"", ""},
        // The reader skips leading spaces; a line end cannot be part of a line.
        {"leading spaces", "  X", "X", "X"},
        {"a line end inside", "A\r\nB", "AB", "AB"},
        {"a Ctrl-Z", "A\x1a", "A", "A"},
    };
    for (const WrittenField& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = initial_table();
        table.map = "0*+";
        for (int line = 0; line < kPassThroughLines; ++line)
            table.pass_through[line] = "P" + std::to_string(line + 1);
        table.pass_through[0] = c.text;
        table.pass_through[4] = c.text;
        const std::string text = format_data_text(table);
        EXPECT_EQ(text, " 0 \r\n0*+\r\n" + c.line + "\r\nP2\r\nP3\r\nP4\r\n" + c.line +
                            "\r\nP6\r\nP7\r\nP8\r\nP9\r\n");
        AspectTable back = initial_table();
        ASSERT_EQ(parse_data_text(text, back), Outcome::done());
        EXPECT_EQ(back.pass_through[0], c.back);
        EXPECT_EQ(back.pass_through[4], c.back);
        EXPECT_EQ(back.pass_through[8], "P9");
    }
}

// The nine fields after the map of a DATA1.SEQ text as a reader of the suite reads
// them, by the field rules alone and written out here on their own: before each field
// spaces and line ends are skipped; a quoted field runs to its closing quote and the
// rest to the next comma or line end is dropped; any other runs to the next comma or
// line end. The count is a number field, then come the records and the map.
std::vector<std::string> fields_as_the_suite_reads(std::string_view text) {
    std::size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    };
    auto to_separator = [&](std::string_view ends) {
        const std::size_t start = pos;
        pos = std::min(text.find_first_of(ends, pos), text.size());
        std::string taken(text.substr(start, pos - start));
        if (pos < text.size() && text[pos] == ',')
            ++pos;
        return taken;
    };
    auto text_field = [&] {
        skip();
        if (pos >= text.size() || text[pos] != '"')
            return to_separator(",\r\n");
        const std::size_t close = std::min(text.find('"', pos + 1), text.size());
        std::string field(text.substr(pos + 1, close - pos - 1));
        pos = std::min(close + 1, text.size());
        to_separator(",\r\n");
        return field;
    };
    skip();
    const int count = static_cast<int>(std::lround(std::stod(to_separator(" ,\r\n"))));
    for (int field = 0; field <= count; ++field)  // the records, then the map
        text_field();
    std::vector<std::string> nine;
    for (int field = 0; field < kPassThroughLines; ++field)
        nine.push_back(text_field());
    return nine;
}

// Files of the suite's BASIC programs, PRINT # writing a field to a line and WRITE #
// several in quotes: after a load and a save the suite's reader reads every field as
// it read it before, commas, spaces and empty fields included, and the note after the
// ninth field is kept.
TEST(FormatDataText, TheSuiteReadsBackEveryFieldOfASavedFile) {
    const std::string head = " 1 \r\n6.0000360.000SXT\r\n" + std::string(180, '0') + "\r\n";
    const struct {
        const char* label;
        std::string fields;  // what follows the map
        std::vector<std::string> read;
    } cases[] = {
        {"WRITE #, three to a line",
         "\"M1\",\"\",\"M3\"\r\n\"M4\",\" M5\",\"M6\"\r\n\"M7\",\"M,8\",\"L2,\"\r\n",
         {"M1", "", "M3", "M4", " M5", "M6", "M7", "M,8", "L2,"}},
        {"WRITE #, all on one line, then a note",
         "\"A\",\"B C\",\"D  \",\"\",\"  \",F,G,H,\"I,J\"\r\nMY NOTE\r\n",
         {"A", "B C", "D  ", "", "  ", "F", "G", "H", "I,J"}},
        {"PRINT #, a field to a line",
         "P1\r\nP 2\r\nP3\r\nP4\r\nP5\r\nP6\r\nP7\r\nP8\r\nP9\r\n",
         {"P1", "P 2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
        {"a bare field with a double quote inside and spaces after it",
         "X\"Y  ,2,3,4,5,6,7,8,\"\"\r\n",
         {"X\"Y  ", "2", "3", "4", "5", "6", "7", "8", ""}},
        {"LF line ends, a field quoted over a line end",
         "\"P1\",\"P\n2\"\nP3,P4,P5,P6,P7,P8,P9\n",
         {"P1", "P\n2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(fields_as_the_suite_reads(head + c.fields), c.read);  // the reader itself
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(head + c.fields, table), Outcome::done());
        const std::string saved = format_data_text(table);
        std::vector<std::string> expected = c.read;
        // A line end cannot stand inside a line: it is the one character a save drops.
        for (std::string& field : expected)
            field = std::string(field.begin(), std::remove(field.begin(), field.end(), '\n'));
        EXPECT_EQ(fields_as_the_suite_reads(saved), expected) << saved;
        AspectTable again = initial_table();
        ASSERT_EQ(parse_data_text(saved, again), Outcome::done());
        EXPECT_EQ(format_data_text(again), saved);
    }
}

// Written back bare, an empty field or a quoted one with a comma would read as another
// number of fields the next time, and the fields after it would shift by one: the
// ninth pass-through line was lost after two loads and saves.
TEST(FormatDataText, QuotedFieldsComeBackFromTwoLoadsAndSaves) {
    const std::string bytes = read_bytes(FIXTURES_DIR "/data/quoted_fields/DATA1.SEQ");
    ASSERT_FALSE(bytes.empty());
    AspectTable first = initial_table();
    ASSERT_EQ(parse_data_text(bytes, first), Outcome::done());
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.slots[1], "");
    EXPECT_EQ(first.slots[2], "6.0000360.000S,T");
    EXPECT_EQ(first.slots[3], "8.00002180.00OPP");
    EXPECT_EQ(first.map, "");
    EXPECT_EQ(first.pass_through[8], "COLOR MONO");

    const std::string saved = format_data_text(first);
    EXPECT_EQ(saved, bytes);
    AspectTable second = initial_table();
    ASSERT_EQ(parse_data_text(saved, second), Outcome::done());
    expect_same_table(second, first);
    EXPECT_EQ(format_data_text(second), saved);
}

// Tables whose fields are drawn from the characters that matter to the field rules:
// whatever they hold, the text written reads back with every field in its place, and
// the next save writes the same bytes. A field that needs no character left out comes
// back exactly.
TEST(FormatDataText, AnyTableReadsBackWithItsFieldsInPlace) {
    std::mt19937 rng(9);
    const std::string alphabet = "A ,\"\r\n\x1a*";
    auto random_text = [&] {
        std::string text;
        for (std::size_t n = rng() % 7; n > 0; --n)
            text += alphabet[rng() % alphabet.size()];
        return text;
    };
    // A map holds map cells, and perhaps the spaces an editor leaves after them.
    auto random_map = [&] {
        std::string map;
        for (std::size_t n = rng() % 5; n > 0; --n)
            map += "0*+?"[rng() % 4];
        return map + std::string(rng() % 3, ' ');
    };
    for (int round = 0; round < 3000; ++round) {
        AspectTable table = initial_table();
        table.count = static_cast<double>(rng() % 4);
        for (int slot = 1; slot <= 3; ++slot)
            table.slots[slot] = random_text();
        table.map = random_map();
        for (std::string& line : table.pass_through)
            line = random_text();
        const std::string text = format_data_text(table);
        AspectTable back = initial_table();
        ASSERT_EQ(parse_data_text(text, back), Outcome::done()) << ::testing::PrintToString(text);
        EXPECT_EQ(format_data_text(back), text);
        EXPECT_EQ(back.count, table.count);
        auto keeps_field = [](const std::string& field) {
            return field.find_first_of("\"\x1a") == std::string::npos ||
                   (!field.empty() && field[0] != ' ' && field[0] != '"' &&
                    field.find_first_of(",\r\n\x1a") == std::string::npos);
        };
        const std::string where = ::testing::PrintToString(text);
        for (int slot = 1; slot <= rounded_count(table); ++slot) {
            if (keeps_field(table.slots[slot])) {
                EXPECT_EQ(back.slots[slot], table.slots[slot]) << where;
            }
        }
        if (keeps_field(table.map)) {
            EXPECT_EQ(back.map, table.map) << where;
        }
        for (int line = 0; line < kPassThroughLines; ++line) {
            const std::string& kept = table.pass_through[line];
            if (kept.find_first_of("\r\n\x1a") == std::string::npos && !kept.empty() &&
                kept[0] != ' ' && kept != "\"\"") {
                EXPECT_EQ(back.pass_through[line], kept) << where;
            }
        }
    }
}

// Files as a user leaves them who edits DATA1.SEQ by hand, or as a program of BASIC's
// WRITE # writes it: what the load says of each, and the exact bytes a save then
// writes, which a second load and save write again. A file without NAME.saved beside
// it is written back as it stands.
TEST(HandEditedFiles, AreRefusedOrSavedToTheExactBytes) {
    const std::string folder = FIXTURES_DIR "/hand_edited/";
    const struct {
        const char* name;
        const char* refusal;  // nothing when the file loads
        int line;             // where reading stopped, for a refusal
    } cases[] = {
        {"count_below_zero", "the file lists -3 aspects; 0 to 15 fit", 1},
        {"count_minus_zero", nullptr, 0},
        {"count_just_below_zero", nullptr, 0},
        {"record_added_count_kept",
         "line 8 is not an orb map; the count of aspects (6) may not match the records", 8},
        {"count_lowered",
         "line 7 is not an orb map; the count of aspects (5) may not match the records", 7},
        {"map_with_a_letter",
         "line 8 is not an orb map; the count of aspects (6) may not match the records", 8},
        {"map_short", nullptr, 0},
        {"map_trailing_spaces", nullptr, 0},
        {"note_after", nullptr, 0},
        {"note_after_lf", nullptr, 0},
        {"note_then_ctrl_z", nullptr, 0},
        {"ninth_line_unended", nullptr, 0},
        {"write_fields_one_line", nullptr, 0},
        {"write_fields_three_lines", nullptr, 0},
        {"write_fields_mixed", nullptr, 0},
        {"write_fields_eight", kEndsEarly, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = read_bytes(folder + c.name + ".seq");
        ASSERT_FALSE(text.empty());
        AspectTable table = busy_table();
        DataTextLayout layout;
        const Outcome read = read_data_text(text, table, layout);
        if (c.refusal != nullptr) {
            EXPECT_EQ(read, Outcome::failure(c.refusal));
            EXPECT_EQ(layout.refusal_line, c.line);
            expect_same_table(table, busy_table());
            continue;
        }
        ASSERT_EQ(read, Outcome::done());
        EXPECT_EQ(layout.refusal_line, 0);
        const std::string saved_name = folder + c.name + ".saved";
        const std::string saved =
            std::filesystem::exists(saved_name) ? read_bytes(saved_name) : text;
        EXPECT_EQ(format_data_text(table), saved);
        AspectTable again = initial_table();
        ASSERT_EQ(parse_data_text(saved, again), Outcome::done());
        EXPECT_EQ(format_data_text(again), saved);
    }
}

// What the nine fields and the text after them hold, where it is not plain from the
// bytes written: fields of BASIC's WRITE # are held as the lines that give them back,
// in double quotes where they need them, without what a line cannot hold; a user's
// note after the ninth line is kept whole, and what follows a Ctrl-Z is gone.
TEST(HandEditedFiles, KeepTheFieldsAndTheNoteAfterThem) {
    const std::string folder = FIXTURES_DIR "/hand_edited/";
    AspectTable table = initial_table();
    ASSERT_EQ(parse_data_text(read_bytes(folder + "write_fields_one_line.seq"), table),
              Outcome::done());
    EXPECT_EQ(table.count, 6);
    EXPECT_EQ(table.pass_through[1], "\"HOUSES,PLACIDUS\"");
    EXPECT_EQ(table.pass_through[8], "COLOR MONO");
    EXPECT_EQ(table.after_pass_through, "");

    ASSERT_EQ(parse_data_text(read_bytes(folder + "write_fields_mixed.seq"), table),
              Outcome::done());
    EXPECT_EQ(table.pass_through[3], "");
    EXPECT_EQ(table.pass_through[4], "\"  ZODIAC\"");
    EXPECT_EQ(table.pass_through[8], "D");

    // A quoted field may run over a line end, which its line cannot hold.
    ASSERT_EQ(parse_data_text(" 0 \r\n0\r\n\"P1\",\"  P2\",P3,P4,P5,P6,P7,P8,\"P9\r\nGOES ON\"\r\n",
                              table),
              Outcome::done());
    EXPECT_EQ(table.pass_through[1], "\"  P2\"");
    EXPECT_EQ(table.pass_through[8], "P9GOES ON");
    EXPECT_EQ(table.after_pass_through, "");

    ASSERT_EQ(parse_data_text(read_bytes(folder + "note_after.seq"), table), Outcome::done());
    EXPECT_EQ(table.pass_through[8], "COLOR MONO");
    EXPECT_EQ(table.after_pass_through,
              "\r\n  My note: orbs as Lilly gives them, 1987\r\n\"QUOTED\", AND, COMMAS\r\n");

    ASSERT_EQ(parse_data_text(read_bytes(folder + "note_then_ctrl_z.seq"), table), Outcome::done());
    EXPECT_EQ(table.after_pass_through, "NOTE\r\n");
}

// The text after the ninth line, as the field rules leave the reader there: the rest
// of the ninth field's line goes with it, and a save writes it after the nine lines.
TEST(FormatDataText, WritesTheTextAfterTheNinthLineAsItWasRead) {
    const struct {
        const char* label;
        std::string after;  // what follows the map line
        std::string kept;
    } cases[] = {
        {"nothing", nine_lines("\r\n"), ""},
        {"a note", nine_lines("\r\n") + "NOTE\r\n", "NOTE\r\n"},
        {"blank lines", nine_lines("\r\n") + "\r\n\r\n", "\r\n\r\n"},
        {"a note without a line end", nine_lines("\r\n") + "NOTE", "NOTE"},
        {"a tenth field on the ninth's line", "P1,P2,P3,P4,P5,P6,P7,P8,P9,\"P10\"\r\nP11\r\n",
         "\"P10\"\r\nP11\r\n"},
        {"the ninth field's line end", "P1,P2,P3\r\nP4,P5,P6\r\nP7,P8,P9\nNOTE\n", "NOTE\n"},
        {"a lone CR", "P1,P2,P3,P4,P5,P6,P7,P8,P9\rNOTE", "NOTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(" 0 \r\n0*+\r\n" + c.after, table), Outcome::done());
        EXPECT_EQ(table.after_pass_through, c.kept);
        EXPECT_EQ(table.pass_through[8], "P9");
        EXPECT_EQ(format_data_text(table), " 0 \r\n0*+\r\n" + nine_lines("\r\n") + c.kept);
    }
    // A Ctrl-Z that the text held in memory cannot end the file early.
    AspectTable table = initial_table();
    table.after_pass_through =
        "A\x1a"
        "B\r\n";
    EXPECT_EQ(format_data_text(table).substr(format_data_text(table).size() - 4), "AB\r\n");
}

// The file checked before a save, and then written: the one loaded while its name is
// there, even where the folder now holds another of the name in another case, which
// the check names; else the one the folder names now. Two names of one file, as a
// file system that does not tell case apart has them, are no second file.
TEST(CheckDataFile, ChecksTheFileLoadedAndNamesAnotherOfTheNameInAnotherCase) {
    const std::string bytes = " 0 \r\n0*+\r\n" + nine_lines("\r\n");
    const std::string theirs = " 0 \r\n000\r\n" + nine_lines("\r\n");
    const struct {
        const char* label;
        std::map<std::string, testing::MemoryStore::File> files;
        const char* found;  // what the folder gives for DATA1.SEQ now
        DiskCheck::State state;
        const char* path;  // checked, and written by the save
        const char* twin;
    } cases[] = {
        {"one file",
         {{"d/data1.seq", {bytes, "1"}}},
         "d/data1.seq",
         DiskCheck::State::Unchanged,
         "d/data1.seq",
         ""},
        {"another file of the name created since",
         {{"d/data1.seq", {bytes, "1"}}, {"d/DATA1.SEQ", {theirs, "2"}}},
         "d/DATA1.SEQ",
         DiskCheck::State::Unchanged,
         "d/data1.seq",
         "d/DATA1.SEQ"},
        {"and the loaded one changed too",
         {{"d/data1.seq", {theirs, "1"}}, {"d/DATA1.SEQ", {bytes, "2"}}},
         "d/DATA1.SEQ",
         DiskCheck::State::Changed,
         "d/data1.seq",
         "d/DATA1.SEQ"},
        {"two names of one file",
         {{"d/data1.seq", {bytes, "1"}}, {"d/DATA1.SEQ", {bytes, "1"}}},
         "d/DATA1.SEQ",
         DiskCheck::State::Unchanged,
         "d/DATA1.SEQ",
         ""},
        {"a file that cannot say what it is",
         {{"d/data1.seq", {bytes, ""}}, {"d/DATA1.SEQ", {theirs, ""}}},
         "d/DATA1.SEQ",
         DiskCheck::State::Unchanged,
         "d/data1.seq",
         ""},
        {"renamed to another case",
         {{"d/Data1.Seq", {bytes, "1"}}},
         "d/Data1.Seq",
         DiskCheck::State::Unchanged,
         "d/Data1.Seq",
         ""},
        {"renamed and changed",
         {{"d/DATA1.SEQ", {theirs, "1"}}},
         "d/DATA1.SEQ",
         DiskCheck::State::Changed,
         "d/DATA1.SEQ",
         ""},
        {"gone", {}, "d/DATA1.SEQ", DiskCheck::State::Vanished, "d/DATA1.SEQ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::MemoryStore store;
        store.files = c.files;
        store.found = c.found;
        DataFile file{store, "d/data1.seq", bytes};
        AspectTable table = initial_table();
        table.drive = "d";
        const DiskCheck check = check_data_file(table, file);
        EXPECT_EQ(check.state, c.state);
        EXPECT_EQ(file.path, c.path);
        EXPECT_EQ(check.case_twin, c.twin);
        ASSERT_EQ(parse_data_text(bytes, table), Outcome::done());
        ASSERT_NE(save_data_file(table, file).status, FileWrite::Status::Failed);
        EXPECT_EQ(store.replaced.size(), 1u);
        EXPECT_EQ(store.replaced.count(c.path), 1u);
    }
}

// The file checked is the one in the place where it was loaded or last saved: a file
// another program put there (a save by rename) is checked by its bytes; a name that now
// leads into another place, to another file or to none, is Elsewhere, and names where
// it leads; the loaded file itself, reached by another way, is no other file.
TEST(CheckDataFile, TellsANameThatNowLeadsElsewhereFromAFilePutInThePlace) {
    const std::string bytes = " 0 \r\n0*+\r\n" + nine_lines("\r\n");
    const std::string theirs = " 0 \r\n000\r\n" + nine_lines("\r\n");
    const struct {
        const char* label;
        const char* text;  // nothing: no file
        const char* identity;
        const char* place;
        DiskCheck::State state;
    } cases[] = {
        {"the file loaded", bytes.c_str(), "1", "here", DiskCheck::State::Unchanged},
        {"put in its place, the same bytes", bytes.c_str(), "2", "here",
         DiskCheck::State::Unchanged},
        {"put in its place, other bytes", theirs.c_str(), "2", "here", DiskCheck::State::Changed},
        {"in another place", bytes.c_str(), "2", "there", DiskCheck::State::Elsewhere},
        {"and other bytes", theirs.c_str(), "2", "there", DiskCheck::State::Elsewhere},
        {"the file loaded, by another way", bytes.c_str(), "1", "there",
         DiskCheck::State::Unchanged},
        {"deleted", nullptr, "", "here", DiskCheck::State::Vanished},
        {"none in another place", nullptr, "", "there", DiskCheck::State::Elsewhere},
        {"a place the store cannot tell", theirs.c_str(), "2", "", DiskCheck::State::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::MemoryStore store;
        store.found = "d/DATA1.SEQ";
        if (c.text != nullptr)
            store.files["d/DATA1.SEQ"] = {c.text, c.identity};
        store.places["d/DATA1.SEQ"] = {c.place, std::string("/real/") + c.place + "/DATA1.SEQ"};
        DataFile file{store, "d/DATA1.SEQ", bytes, "1", "here"};
        AspectTable table = initial_table();
        table.drive = "d";
        const DiskCheck check = check_data_file(table, file);
        EXPECT_EQ(check.state, c.state);
        EXPECT_EQ(check.leads_to,
                  c.state == DiskCheck::State::Elsewhere ? "/real/there/DATA1.SEQ" : "");
        // A save learns who and where the file is now, and checks against that next.
        ASSERT_NE(save_data_file(table, file).status, FileWrite::Status::Failed);
        EXPECT_EQ(file.place, c.place);
        EXPECT_EQ(check_data_file(table, file).state, DiskCheck::State::Unchanged);
    }
}

// A save writes no more than the load reads: a table whose text has grown past 1 MiB
// (a note of nearly that size after the nine lines, and one more aspect) is not
// written, since the next start would refuse the file; the edits stay unsaved. The
// same table at exactly 1 MiB is saved.
TEST(SaveDataFile, ATextLargerThanTheLoadReadsIsNotWritten) {
    const std::string sample = read_bytes(FIXTURES_DIR "/../../examples/DATA1.SEQ");
    const std::string bytes =
        sample + std::string(kMaxDataFileSize - sample.size() - 2, 'N') + "\r\n";
    ASSERT_EQ(bytes.size(), kMaxDataFileSize);
    testing::MemoryStore store;
    store.files["d/DATA1.SEQ"] = {bytes, "1"};
    store.found = "d/DATA1.SEQ";
    DataFile file{store};
    AspectTable table = initial_table();
    table.drive = "d";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    ASSERT_EQ(save_data_file(table, file).status, FileWrite::Status::Written);
    ASSERT_TRUE(store.replaced["d/DATA1.SEQ"] == bytes);

    store.replaced.clear();
    const std::optional<int> slot = slot_to_add(table);
    ASSERT_TRUE(slot.has_value());
    ASSERT_EQ(store_aspect(table, *slot, {150, 5}, '2', "QUI"), StoreResult::Stored);
    table.saved = false;
    const FileWrite written = save_data_file(table, file);
    EXPECT_EQ(written.status, FileWrite::Status::Failed);
    EXPECT_EQ(written.reason, kTooLarge);
    EXPECT_TRUE(store.replaced.empty());
    EXPECT_TRUE(store.files["d/DATA1.SEQ"].text == bytes);  // whole: 1 MiB in a report says nothing
    EXPECT_FALSE(table.saved);
    EXPECT_TRUE(file.disk_text == bytes);
}

TEST(DataFileName, IsTheAnswerAsTyped) {
    EXPECT_EQ(data_file_name("B"), "B:DATA1.SEQ");
    EXPECT_EQ(data_file_name(" c "), " c :DATA1.SEQ");
    EXPECT_EQ(data_file_name(""), "B:DATA1.SEQ");  // the default drive, however it came
    EXPECT_EQ(data_file_name("   "), "B:DATA1.SEQ");
    EXPECT_EQ(data_file_name("B:"), "B:DATA1.SEQ");  // one colon, whichever way B is typed
    EXPECT_EQ(data_file_name("b:"), "b:DATA1.SEQ");
    AspectTable table = initial_table();
    table.drive = "B";
    testing::MemoryStore files;
    DataFile file{files, "./DATA1.SEQ"};
    EXPECT_EQ(file_message(table, file, "No such file or directory"),
              "B:DATA1.SEQ (./DATA1.SEQ): No such file or directory");
    table.drive.clear();  // as a fresh table has it, before any answer
    EXPECT_EQ(file_message(table, file, "No such file or directory"),
              "B:DATA1.SEQ (./DATA1.SEQ): No such file or directory");
}

// The drive form is for a single letter only; a folder answer is named by the path
// of the file in it.
TEST(DataFileName, AFolderAnswerIsNamedByTheFilesPath) {
    const struct {
        const char* drive;
        const char* path;
        const char* message;
    } cases[] = {
        {"b:", "./DATA1.SEQ", "b:DATA1.SEQ (./DATA1.SEQ): gone"},
        {" c ", "./data1.seq", " c :DATA1.SEQ (./data1.seq): gone"},
        {"/nonexistent", "/nonexistent/DATA1.SEQ", "/nonexistent/DATA1.SEQ: gone"},
        {"d3/", "d3/data1.seq", "d3/data1.seq: gone"},
        {"BB", "BB/DATA1.SEQ", "BB/DATA1.SEQ: gone"},
        {"B:SUB", "B:SUB/DATA1.SEQ", "B:SUB/DATA1.SEQ: gone"},
        {"1", "1/DATA1.SEQ", "1/DATA1.SEQ: gone"},
    };
    for (const auto& c : cases) {
        AspectTable table = initial_table();
        table.drive = c.drive;
        testing::MemoryStore files;
        DataFile file{files, c.path};
        EXPECT_EQ(file_message(table, file, "gone"), c.message) << c.drive;
    }
}

}  // namespace
}  // namespace aspects
