// Tests of DATA1.SEQ: the field rules of reading (layouts, line ends, Ctrl-Z, quotes,
// kept spaces, pass-through lines), the refusals that leave the table unchanged, the
// text written back, and loading, finding and saving the file on disk.
#include "data/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/aspect_table.h"
#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = FIXTURES_DIR "/data";
const std::string kSample = FIXTURES_DIR "/../../examples/DATA1.SEQ";
constexpr const char* kEndsEarly = "the file ends before all its fields are read";

using testing::read_bytes;
using testing::write_bytes;

AspectTable initial_table() {
    AspectTable table;
    init_table(table);
    return table;
}

// Compares every field that reading or a failed load may touch.
void expect_same_table(const AspectTable& actual, const AspectTable& expected) {
    EXPECT_EQ(actual.count, expected.count);
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(actual.slots[slot], expected.slots[slot]) << "slot " << slot;
    EXPECT_EQ(actual.map, expected.map);
    for (int line = 0; line < kPassThroughLines; ++line)
        EXPECT_EQ(actual.pass_through[line], expected.pass_through[line]) << "line " << line + 1;
    EXPECT_EQ(actual.saved, expected.saved);
    EXPECT_EQ(actual.drive, expected.drive);
}

// A table unlike the initial one, so that a refused read visibly leaves it alone.
AspectTable busy_table() {
    AspectTable table = initial_table();
    table.count = 2;
    table.slots[1] = "7.0000490.000SQR";
    table.slots[2] = "2.0000430.000SSX";
    table.slots[5] = "KEEP ME";
    table.map = "BUSY MAP";
    for (int line = 0; line < kPassThroughLines; ++line)
        table.pass_through[line] = "OLD " + std::to_string(line + 1);
    table.drive = "B";
    return table;
}

// Nine pass-through lines, each followed by eol.
std::string nine_lines(const std::string& eol) {
    std::string text;
    for (int line = 1; line <= kPassThroughLines; ++line)
        text += "P" + std::to_string(line) + eol;
    return text;
}

struct LayoutCase {
    const char* label;
    std::string text;
};

// The same three-aspect table in the count layouts and line ends the reader accepts.
TEST(ParseDataText, CountLayoutsAndLineEndsReadAlike) {
    const LayoutCase cases[] = {
        {"count alone, CR LF",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n")},
        {"count and record on a line",
         " 3 6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n")},
        {"LF",
         " 3 \n6.0000360.000SXT\n8.00002180.00OPP\n8.00001000000CON\nMAP\n" + nine_lines("\n")},
        {"lone CR",
         " 3 \r6.0000360.000SXT\r8.00002180.00OPP\r8.00001000000CON\rMAP\r" + nine_lines("\r")},
        {"blank lines and spaces between fields",
         "\r\n\r\n   3   \r\n\r\n  6.0000360.000SXT\r\n\n\r8.00002180.00OPP\r\n   "
         "8.00001000000CON\r\n\r\nMAP\r\n\r\n" +
             nine_lines("\r\n\r\n")},
        {"no line end after the last line",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n").substr(0, nine_lines("\r\n").size() - 2)},
        {"Ctrl-Z ends the file",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n") + "\x1a" + "P10 AFTER THE END\r\n"},
        {"Ctrl-Z right after the ninth line's text",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n").substr(0, nine_lines("\r\n").size() - 2) + "\x1a" + "JUNK\r\n"},
        {"lines after the ninth ignored",
         " 3 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n8.00001000000CON\r\nMAP\r\n" +
             nine_lines("\r\n") + "P10\r\nP11\r\n"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(c.text, table), std::nullopt);
        EXPECT_EQ(table.count, 3);
        EXPECT_EQ(table.slots[1], "6.0000360.000SXT");
        EXPECT_EQ(table.slots[2], "8.00002180.00OPP");
        EXPECT_EQ(table.slots[3], "8.00001000000CON");
        EXPECT_EQ(table.slots[4], kBlankRecord);
        EXPECT_EQ(table.slots[0], kBlankRecord);
        EXPECT_EQ(table.map, "MAP");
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
         " 1 \r\n8.00002180.00A  \r\nMAP\r\n",
         {"8.00002180.00A  "},
         "MAP"},
        {"quoted record: quotes dropped, rest up to the comma skipped",
         " 2 \r\n\"6.0000360.000S,T\" junk,8.00002180.00OPP\r\nMAP\r\n",
         {"6.0000360.000S,T", "8.00002180.00OPP"},
         "MAP"},
        {"quoted record: rest up to the line end skipped",
         " 1 \r\n\"8.00002180.00B  \"  junk\r\nMAP\r\n",
         {"8.00002180.00B  "},
         "MAP"},
        {"a comma ends a field and is consumed",
         " 2,6.0000360.000SXT,8.00002180.00OPP,MAP\r\n",
         {"6.0000360.000SXT", "8.00002180.00OPP"},
         "MAP"},
        {"an empty field between commas",
         " 2 \r\n,8.00002180.00OPP\r\nMAP\r\n",
         {"", "8.00002180.00OPP"},
         "MAP"},
        {"CP437 letters kept",
         " 1 \r\n6.0000360.000\x8e\x99\x9a\r\n\xb3\xc4MAP\xfe\r\n",
         {"6.0000360.000\x8e\x99\x9a"},
         "\xb3\xc4MAP\xfe"},
        {"the count ends at a space",
         " 1 8.00002180.00OPP\r\nMAP\r\n",
         {"8.00002180.00OPP"},
         "MAP"},
        {"a count of 2.6 lists three slots",
         " 2.6 \r\nR1\r\nR2\r\nR3\r\nMAP\r\n",
         {"R1", "R2", "R3"},
         "MAP"},
        {"a count of 2.5 lists two (half to even)",
         " 2.5 \r\nR1\r\nR2\r\nMAP\r\n",
         {"R1", "R2"},
         "MAP"},
        {"a count of 0 lists nothing", " 0 \r\nMAP\r\n", {}, "MAP"},
        {"a negative count lists nothing", "-2 \r\nMAP\r\n", {}, "MAP"},
        {"count and map on one line", " 0 MAP\r\n", {}, "MAP"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        ASSERT_EQ(parse_data_text(c.text + nine_lines("\r\n"), table), std::nullopt);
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
    std::string text = " 1 \r\n6.0000360.000SXT\r\nMAP\r\n";
    text += "   " + lines[0] + "\r\n";       // leading spaces are dropped
    text += "\r\n\r\n" + lines[1] + "\r\n";  // blank lines before a line are skipped
    for (int line = 2; line < kPassThroughLines; ++line)
        text += lines[line] + "\r\n";

    AspectTable table = initial_table();
    ASSERT_EQ(parse_data_text(text, table), std::nullopt);
    std::string expected = " 1 \r\n6.0000360.000SXT\r\nMAP\r\n";
    for (int line = 0; line < kPassThroughLines; ++line) {
        EXPECT_EQ(table.pass_through[line], lines[line]) << "line " << line + 1;
        expected += lines[line] + "\r\n";
    }
    EXPECT_EQ(format_data_text(table), expected);
}

TEST(ParseDataText, MoreThanFifteenIsRefusedAndLeavesTheTable) {
    const struct {
        const char* count;
        const char* message;
    } cases[] = {
        {" 16 ", "the file lists 16 aspects; 15 fit"},
        {" 15.7 ", "the file lists 16 aspects; 15 fit"},  // as many as the count lists
        {" 15.5 ", "the file lists 16 aspects; 15 fit"},  // a half rounds to even: 16
        {" 1E3 ", "the file lists 1000 aspects; 15 fit"},
        {" 1E300 ", "the file lists 1E+300 aspects; 15 fit"},
        {" 1E999 ", "the file lists INF aspects; 15 fit"},
    };
    std::string records;
    for (int slot = 1; slot <= 16; ++slot)
        records += "R" + std::to_string(slot) + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        AspectTable table = busy_table();
        auto reason =
            parse_data_text(c.count + ("\r\n" + records) + "MAP\r\n" + nine_lines("\r\n"), table);
        EXPECT_EQ(reason, c.message);
        expect_same_table(table, busy_table());
    }
}

TEST(ParseDataText, FifteenAndFourteenAndAHalfAreRead) {
    for (const char* count : {" 15 ", " 15.4 ", " 14.5 "}) {
        SCOPED_TRACE(count);
        std::string text = std::string(count) + "\r\n";
        for (int slot = 1; slot <= 15; ++slot)
            text += "R" + std::to_string(slot) + "\r\n";
        text += "MAP\r\n" + nine_lines("\r\n");
        AspectTable table = initial_table();
        ASSERT_EQ(parse_data_text(text, table), std::nullopt);
        const int listed = rounded_count(table);
        EXPECT_EQ(table.slots[listed], "R" + std::to_string(listed));
        // 14.5 lists 14: the fifteenth record is then read as the map.
        EXPECT_EQ(table.map, listed == 15 ? "MAP" : "R15");
    }
}

TEST(ParseDataText, ATextThatEndsEarlyIsRefusedAndLeavesTheTable) {
    const std::string full =
        " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\nMAP\r\n" + nine_lines("\r\n");
    const LayoutCase cases[] = {
        {"empty", ""},
        {"only spaces and line ends", "  \r\n \r\n"},
        {"after the count", " 2 \r\n"},
        {"mid-records", " 2 \r\n6.0000360.000SXT\r\n"},
        {"after the records", " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\n"},
        {"after the map", " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\nMAP\r\n"},
        {"after eight pass-through lines",
         full.substr(0, full.size() - std::string("P9\r\n").size())},
        {"a ninth line of spaces only", full.substr(0, full.size() - 4) + "    \r\n"},
        {"Ctrl-Z before the ninth line", full.substr(0, full.size() - 4) + "\x1a" + "P9\r\n"},
        {"Ctrl-Z mid-records",
         " 2 \r\n6.0000360.000SXT\x1a\r\n8.00002180.00OPP\r\nMAP\r\n" + nine_lines("\r\n")},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        AspectTable table = busy_table();
        EXPECT_EQ(parse_data_text(c.text, table), kEndsEarly);
        expect_same_table(table, busy_table());
    }
    AspectTable table = busy_table();
    EXPECT_EQ(parse_data_text(full, table), std::nullopt);  // the full text is fine
}

TEST(FormatDataText, WritesTheCountLineThenTheListedSlots) {
    AspectTable table = initial_table();
    table.count = 2.6;
    table.slots[1] = "6.0000360.000SXT";
    table.slots[2] = "8.00002180.00A  ";
    table.slots[3] = "8.00001000000CON";
    table.map = "MAP";
    for (int line = 0; line < kPassThroughLines; ++line)
        table.pass_through[line] = "P" + std::to_string(line + 1);
    EXPECT_EQ(format_data_text(table),
              " 2.6 \r\n6.0000360.000SXT\r\n8.00002180.00A  \r\n8.00001000000CON\r\nMAP\r\n" +
                  nine_lines("\r\n"));

    table.count = 0;
    EXPECT_EQ(format_data_text(table), " 0 \r\nMAP\r\n" + nine_lines("\r\n"));
    table.count = -1;
    EXPECT_EQ(format_data_text(table), "-1 \r\nMAP\r\n" + nine_lines("\r\n"));

    // A count past the table writes only the fifteen slots there are.
    table.count = 16;
    for (int slot = 0; slot < kSlotCount; ++slot)
        table.slots[slot] = "R" + std::to_string(slot);
    std::string expected = " 16 \r\n";
    for (int slot = 1; slot <= 15; ++slot)
        expected += "R" + std::to_string(slot) + "\r\n";
    EXPECT_EQ(format_data_text(table), expected + "MAP\r\n" + nine_lines("\r\n"));
}

TEST(FormatDataText, ReadsBackAsTheSameTable) {
    AspectTable table = busy_table();
    table.count = 3;
    table.slots[3] = "6.0000360.000\x80\xa0\xff";
    table.pass_through[4] = "WITH, COMMA AND \"QUOTES\"  ";
    const std::string text = format_data_text(table);
    AspectTable back = initial_table();
    back.drive = table.drive;
    ASSERT_EQ(parse_data_text(text, back), std::nullopt);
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
    ASSERT_EQ(parse_data_text(text, first), std::nullopt);
    EXPECT_EQ(rounded_count(first), 2);
    const std::string written = format_data_text(first);
    EXPECT_EQ(written.substr(0, 7), " 2.5 \r\n");
    AspectTable second = initial_table();
    ASSERT_EQ(parse_data_text(written, second), std::nullopt);
    EXPECT_EQ(second.slots, first.slots);
    EXPECT_EQ(second.map, first.map);
    EXPECT_EQ(second.pass_through, first.pass_through);
    EXPECT_EQ(format_data_text(second), written);
}

TEST(DataFileName, IsTheAnswerAsTyped) {
    EXPECT_EQ(data_file_name("B"), "B:DATA1.SEQ");
    EXPECT_EQ(data_file_name(" c "), " c :DATA1.SEQ");
    EXPECT_EQ(data_file_name(""), ":DATA1.SEQ");
    AspectTable table = initial_table();
    table.drive = "B";
    table.data_path = "./DATA1.SEQ";
    EXPECT_EQ(file_message(table, "No such file or directory"),
              "B:DATA1.SEQ (./DATA1.SEQ): No such file or directory");
}

TEST(DriveFolder, LettersAreTheCurrentFolderAndPathsAreFolders) {
    const struct {
        const char* answer;
        const char* folder;
    } cases[] = {
        {"", "."},
        {"   ", "."},
        {"B", "."},
        {"b:", "."},
        {" C: ", "."},
        {"z", "."},
        {"data", "data"},
        {" sub/dir ", "sub/dir"},
        {"/tmp/x", "/tmp/x"},
        {"BC", "BC"},
        {"1", "1"},
        {"1:", "1:"},
        {"B:x", "B:x"},
        {"B::", "B::"},
        {"B :", "B :"},
        {"\x8e", "Ä"},  // typed in code page 437, a UTF-8 name on the host
        {"d\x82j\x85", "déjà"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drive_folder(c.answer), c.folder) << "answer \"" << c.answer << "\"";
}

// A temporary folder made current for the test, and left again after it.
class DataFileOnDisk : public ::testing::Test {
  protected:
    testing::TempFolder here_{true};
};

TEST_F(DataFileOnDisk, AMissingFileGivesTheWholeMessage) {
    AspectTable table = busy_table();
    auto message = load_data_file(table);
    EXPECT_EQ(message, "B:DATA1.SEQ (./DATA1.SEQ): No such file or directory");
    EXPECT_EQ(table.data_path, "./DATA1.SEQ");
    expect_same_table(table, busy_table());

    table.drive = "sub";
    EXPECT_EQ(load_data_file(table), "sub:DATA1.SEQ (sub/DATA1.SEQ): No such file or directory");
}

TEST_F(DataFileOnDisk, AFolderTypedInCodePage437IsFoundByItsUtf8Name) {
    fs::create_directory("Ära");
    write_bytes("Ära/DATA1.SEQ", " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    AspectTable table = busy_table();
    table.drive = "\x8era";
    EXPECT_EQ(load_data_file(table), std::nullopt);
    EXPECT_EQ(table.data_path, "Ära/DATA1.SEQ");

    table.drive = "\x8ere";  // the message is UTF-8 throughout
    EXPECT_EQ(load_data_file(table), "Äre:DATA1.SEQ (Äre/DATA1.SEQ): No such file or directory");
}

TEST_F(DataFileOnDisk, AFolderNamedDataFileGivesTheSystemsReason) {
    fs::create_directory("DATA1.SEQ");
    AspectTable table = busy_table();
    EXPECT_EQ(load_data_file(table), "B:DATA1.SEQ (./DATA1.SEQ): Is a directory");
    expect_same_table(table, busy_table());
}

TEST_F(DataFileOnDisk, AFileThatEndsEarlyGivesTheMessageAndLeavesTheTable) {
    write_bytes("DATA1.SEQ", " 3 \r\nR1\r\n");
    AspectTable table = busy_table();
    EXPECT_EQ(load_data_file(table),
              "B:DATA1.SEQ (./DATA1.SEQ): the file ends before all its fields are read");
    expect_same_table(table, busy_table());
}

TEST_F(DataFileOnDisk, FindsTheNameInAnyCasePreferringTheExactOne) {
    EXPECT_EQ(find_data_file("."), "./DATA1.SEQ");
    write_bytes("DATA1.SEQ.BAK", "x");
    write_bytes("DATA1.SE", "x");
    write_bytes("XDATA1.SEQ", "x");
    EXPECT_EQ(find_data_file("."), "./DATA1.SEQ");
    write_bytes("data1.Seq", "x");
    EXPECT_EQ(find_data_file("."), "./data1.Seq");
    write_bytes("Data1.seq", "x");
    EXPECT_EQ(find_data_file("."), "./Data1.seq");  // of two spellings, the first in byte order
    write_bytes("DATA1.SEQ", "x");
    EXPECT_EQ(find_data_file("."), "./DATA1.SEQ");
    EXPECT_EQ(find_data_file("missing"), "missing/DATA1.SEQ");
}

TEST_F(DataFileOnDisk, AFileOfTheNameWinsOverAFolderOfIt) {
    fs::create_directory("DATA1.SEQ");
    EXPECT_EQ(find_data_file("."), "./DATA1.SEQ");  // nothing else: the folder, and its error
    write_bytes("data1.seq", "x");
    EXPECT_EQ(find_data_file("."), "./data1.seq");
}

TEST_F(DataFileOnDisk, SaveWritesExactBytesAndSetsTheFlag) {
    write_bytes("data1.seq", " 3 \n6.0000360.000SXT\n8.00002180.00A  \n8.00001000000CON\nMAP\n" +
                                 nine_lines("\n"));
    AspectTable table = initial_table();
    table.drive = "b:";
    ASSERT_EQ(load_data_file(table), std::nullopt);
    EXPECT_EQ(table.data_path, "./data1.seq");
    EXPECT_TRUE(table.saved);
    // After loading a count of 3, slots 0 and 4 to 15 are blank; a save writes 1 to 3.
    EXPECT_EQ(table.slots[0], kBlankRecord);
    for (int slot = 4; slot < kSlotCount; ++slot)
        EXPECT_EQ(table.slots[slot], kBlankRecord);

    table.saved = false;
    table.slots[2] = "7.0000490.000SQR";
    ASSERT_EQ(save_data_file(table), std::nullopt);
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(read_bytes("data1.seq"),
              " 3 \r\n6.0000360.000SXT\r\n7.0000490.000SQR\r\n8.00001000000CON\r\nMAP\r\n" +
                  nine_lines("\r\n"));
    EXPECT_FALSE(fs::exists("DATA1.SEQ"));  // the file found is the one written
}

TEST_F(DataFileOnDisk, SaveThroughALinkKeepsTheLink) {
    fs::create_directory("store");
    write_bytes("store/real.seq", " 0 \r\nMAP\r\n" + nine_lines("\r\n"));
    fs::create_symlink("store/real.seq", "DATA1.SEQ");
    AspectTable table = initial_table();
    table.drive = "B";
    ASSERT_EQ(load_data_file(table), std::nullopt);
    table.count = 1;
    table.slots[1] = "6.0000360.000SXT";
    ASSERT_EQ(save_data_file(table), std::nullopt);
    EXPECT_TRUE(fs::is_symlink("DATA1.SEQ"));
    EXPECT_EQ(read_bytes("store/real.seq"),
              " 1 \r\n6.0000360.000SXT\r\nMAP\r\n" + nine_lines("\r\n"));
}

TEST_F(DataFileOnDisk, SaveIntoAVanishedFolderGivesTheReasonAndKeepsTheFlag) {
    fs::create_directory("gone");
    write_bytes("gone/DATA1.SEQ", " 0 \r\nMAP\r\n" + nine_lines("\r\n"));
    AspectTable table = initial_table();
    table.drive = "gone";
    ASSERT_EQ(load_data_file(table), std::nullopt);
    fs::remove_all("gone");
    table.saved = false;
    EXPECT_EQ(save_data_file(table), "No such file or directory");
    EXPECT_FALSE(table.saved);
    EXPECT_FALSE(fs::exists("gone"));
}

// The fixtures, each loaded from its folder given as the drive answer.
TEST(LoadDataFile, CountAndRecordOnOneLineWithLfEnds) {
    AspectTable table = initial_table();
    table.drive = kFixtures + "/same_line";
    ASSERT_EQ(load_data_file(table), std::nullopt);
    EXPECT_EQ(table.data_path, kFixtures + "/same_line/DATA1.SEQ");
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(record_name(table.slots[2]), "B  ");
    std::string map(180, '0');
    map.replace(53, 13, 13, '1');
    map.replace(171, 9, 9, '2');
    EXPECT_EQ(table.map, map);
    EXPECT_EQ(format_data_text(table),
              " 2 \r\n6.0000360.000ABC\r\n8.00002180.00B  \r\n" + map +
                  "\r\nSUITE Q-47 Q-48\r\nHOUSES,PLACIDUS\r\n\"QUOTED\" LINE, TWO\r\n"
                  "ZODIAC TROPICAL  \r\nNODES MEAN\r\nDATE ORDER MDY\r\nTIME ZONE 5W00\r\n"
                  "PRINTER LPT1\r\nCOLOR MONO\r\n");
}

TEST(LoadDataFile, LowerCaseNameLoneCrAndCtrlZ) {
    AspectTable table = initial_table();
    table.drive = " " + kFixtures + "/lone_cr ";
    ASSERT_EQ(load_data_file(table), std::nullopt);
    EXPECT_EQ(table.data_path, kFixtures + "/lone_cr/data1.seq");
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.slots[1], "8.00003120.00TRI");
    EXPECT_EQ(table.map.size(), 180u);
    EXPECT_EQ(table.pass_through[8], "P9");
}

TEST(LoadDataFile, EightPassThroughLinesAreRefused) {
    AspectTable table = busy_table();
    table.drive = kFixtures + "/ends_early";
    EXPECT_EQ(load_data_file(table), table.drive + ":DATA1.SEQ (" + table.drive +
                                         "/DATA1.SEQ): the file ends before all its fields are "
                                         "read");
    AspectTable expected = busy_table();
    expected.drive = table.drive;
    expect_same_table(table, expected);
}

TEST(LoadDataFile, TheSampleLoadsAndFormatsBackByteForByte) {
    const std::string bytes = read_bytes(kSample);
    ASSERT_FALSE(bytes.empty()) << kSample;
    AspectTable table = initial_table();
    table.drive = fs::path(kSample).parent_path().string();
    ASSERT_EQ(load_data_file(table), std::nullopt);
    EXPECT_EQ(format_data_text(table), bytes);

    ASSERT_EQ(table.count, 6);
    const struct {
        double value, orb;
        const char* type;
        const char* name;
    } aspects[] = {{0, 8, "1", "CON"},  {180, 8, "2", "OPP"}, {120, 8, "3", "TRI"},
                   {90, 7, "4", "SQR"}, {60, 6, "3", "SXT"},  {30, 2, "4", "SSX"}};
    ASSERT_EQ(table.map.size(), 180u);
    std::string map(180, '0');
    for (int slot = 1; slot <= 6; ++slot) {
        const auto& a = aspects[slot - 1];
        EXPECT_EQ(record_value(table.slots[slot]), a.value) << slot;
        EXPECT_EQ(record_orb(table.slots[slot]), a.orb) << slot;
        EXPECT_EQ(record_type(table.slots[slot]), a.type) << slot;
        EXPECT_EQ(record_name(table.slots[slot]), a.name) << slot;
        for (int cell = 1; cell <= 180; ++cell) {
            if (cell >= a.value - a.orb && cell <= a.value + a.orb) {
                EXPECT_EQ(map[cell - 1], '0') << "cell " << cell << " claimed twice";
                map[cell - 1] = static_cast<char>('0' + slot);
            }
        }
    }
    EXPECT_EQ(table.map, map);
    for (const std::string& line : table.pass_through)
        EXPECT_FALSE(line.empty());
}

}  // namespace
}  // namespace aspects
