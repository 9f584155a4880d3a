// The drive prompt and the main screen, row by row and colour by colour, and the
// key loop's handling of keys that are no command.
#include "app/main_screen.h"

#include <gtest/gtest.h>

#include "notation/notation.h"
#include "scripted_terminal.h"

namespace aspects::testing {
namespace {

// Rows and columns count from 1 and both ends are included, so {3, 1, 31} covers the first 31
// columns of row 3.
struct Span {
    int row;
    int first;
    int last;
};

// Every row's colours: 'H' on the spans, '.' elsewhere.
std::vector<std::string> highlight_rows(const std::vector<Span>& spans) {
    std::vector<std::string> rows(kRows, std::string(kColumns, '.'));
    // Rows and columns are turned into zero-based indexes with no range check, so a span must lie
    // inside kRows by kColumns. Overlapping spans do no harm, since both write the same letter.
    for (const Span& s : spans)
        for (int c = s.first; c <= s.last; ++c)
            rows[s.row - 1][c - 1] = 'H';
    return rows;
}

void expect_screen(const TestConsole& t, const std::vector<std::string>& rows,
                   const std::vector<Span>& spans) {
    auto colours = highlight_rows(spans);
    for (int r = 1; r <= kRows; ++r) {
        // Callers list rows only down to the last one with text. The rows below it are expected to
        // be empty, so stray text left under the commands fails as well.
        const std::string expected = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
        EXPECT_EQ(t.row(r), expected) << "row " << r;
        EXPECT_EQ(t.colours(r), colours[r - 1]) << "colours of row " << r;
    }
}

// The highlights that stand whatever the count: column heads, legend digits, S and X.
std::vector<Span> fixed_spans(int count) {
    // The table is 31 columns wide and 13 spaces follow it, which puts the legend digits in column
    // 45. On row 9, 40 spaces and the two that open kSaveExit put the S in column 43 and the X in
    // column 63.
    std::vector<Span> spans = {{3, 1, 31},  {4, 45, 45}, {5, 45, 45}, {6, 45, 45},
                               {7, 45, 45}, {9, 43, 43}, {9, 63, 63}};
    // The command rows move down with the table: title, legend head, column heads, two borders and
    // an empty row make six rows besides the aspects. With three aspects, C and A are on row 10
    // and E on row 11.
    spans.push_back({7 + count, 1, 1});    // C
    spans.push_back({7 + count, 19, 19});  // A
    spans.push_back({8 + count, 6, 6});    // E
    return spans;
}

const std::string kHeads = "ASPECT│ VALUE │NAME│ ORB  │TYPE";
// A box-drawing character takes several bytes in UTF-8, so size() of these strings is not their
// width. Each border and the heads are 31 columns wide.
const std::string kTop = "╔═════╦═══════╦════╦══════╦═══╗";
const std::string kBottom = "╚═════╩═══════╩════╩══════╩═══╝";
const std::string kCommands = "CHANGE AN ASPECT  ADD AN ASPECT";
const std::string kErase = "     ERASE CURRENT ASPECTS";
const std::string kSaveExit = "  SAVE ASPECTS       EXIT";
const std::string kPad13(13, ' ');
const std::string kPad40(40, ' ');

TEST(MainScreen, ThreeAspectsRowByRow) {
    TestConsole t;
    // The second record is spelled out to show its layout: orb "6.0000", type "3", value "60.000",
    // name "ABC". In the third, 120.3045 is 120 degrees 30 minutes 45 seconds, which the screen
    // rounds to 120 31.
    AspectTable table = table_with({make_record({0, 8}, '1', "CON"), "6.0000360.000ABC",
                                    make_record({dms_to_degrees(120.3045), 0.5}, '2', "A")});
    draw_main_screen(t.con, table);
    expect_screen(
        t,
        {" Q-47/Q-48 CURRENT ASPECTS ARE:", std::string(42, ' ') + "INTERPRETATION TYPES:", kHeads,
         kTop + kPad13 + "1 = CONJUNCTION",
         "║# 1= ║  0 00 ║ CON║  8 00║ 1 ║" + kPad13 + "2 = OPPOSITION",
         "║# 2= ║ 60 00 ║ ABC║  6 00║ 3 ║" + kPad13 + "3 = TRINE",
         "║# 3= ║120 31 ║ A  ║  0 30║ 2 ║" + kPad13 + "4 = SQUARE", kBottom, kPad40 + kSaveExit,
         kCommands, kErase},
        fixed_spans(3));
    // The cursor rests just below the erase command, on row 9 plus the number of aspects.
    EXPECT_EQ(t.screen().row, 12);
    EXPECT_EQ(t.screen().column, 1);
}

TEST(MainScreen, NoAspectsPutsTheBordersTogether) {
    TestConsole t;
    AspectTable table = table_with({});
    draw_main_screen(t.con, table);
    // The legend and the save and exit commands keep their rows while the table shrinks, so here
    // legend 2 stands beside the bottom border and legend 4 beside the change and add commands.
    expect_screen(
        t,
        {" Q-47/Q-48 CURRENT ASPECTS ARE:", std::string(42, ' ') + "INTERPRETATION TYPES:", kHeads,
         kTop + kPad13 + "1 = CONJUNCTION", kBottom + kPad13 + "2 = OPPOSITION",
         std::string(44, ' ') + "3 = TRINE", kCommands + kPad13 + "4 = SQUARE", kErase,
         kPad40 + kSaveExit},
        fixed_spans(0));
    EXPECT_EQ(t.screen().row, 9);
    EXPECT_EQ(t.screen().column, 1);
}

TEST(MainScreen, TwelveAspectsWithABlankSlotAndTwoDigitNumbers) {
    std::vector<std::string> records;
    // Slot 4 lies within the count but holds the blank record. It must still take up a row, or
    // each later aspect would move up by one.
    for (int i = 1; i <= 12; ++i)
        records.push_back(i == 4 ? std::string(kBlankRecord)
                                 : make_record({i * 10.0, 1}, '4', "S" + std::to_string(i)));
    TestConsole t;
    AspectTable table = table_with(records);
    draw_main_screen(t.con, table);
    std::vector<std::string> rows = {
        " Q-47/Q-48 CURRENT ASPECTS ARE:", std::string(42, ' ') + "INTERPRETATION TYPES:", kHeads,
        kTop + kPad13 + "1 = CONJUNCTION"};
    const char* legends[] = {"2 = OPPOSITION", "3 = TRINE", "4 = SQUARE"};
    for (int i = 1; i <= 12; ++i) {
        std::string row;
        if (i == 4) {
            row = "║# 4= ║  0 00 ║ 000║  0 00║ 0 ║";
        } else {
            // Slot numbers are right-aligned in two columns, so 9 becomes " 9" and 12 fills the
            // field.
            std::string slot = i < 10 ? " " + std::to_string(i) : std::to_string(i);
            std::string value = degrees_to_text(i * 10);
            // Names take three characters: "S5" is padded to "S5 ", while "S12" already fills the
            // field and loses the added space.
            std::string name = ("S" + std::to_string(i) + " ").substr(0, 3);
            row = "║#" + slot + "= ║" + value + " ║ " + name + "║  1 00║ 4 ║";
        }
        // Legend 1 is beside the top border, so the other three fall on the first three aspects.
        if (i <= 3)
            row += kPad13 + legends[i - 1];
        // Four rows precede the aspects, so the fifth is on row 9. Nine spaces after its 31
        // columns reach column 40, where kPad40 also ends.
        if (i == 5)
            row += std::string(9, ' ') + kSaveExit;
        rows.push_back(row);
    }
    rows.insert(rows.end(), {kBottom, "", kCommands, kErase});
    expect_screen(t, rows, fixed_spans(12));
    // Spelled out in full because the rows above are built with degrees_to_text itself.
    EXPECT_EQ(t.row(16), "║#12= ║120 00 ║ S12║  1 00║ 4 ║");
    EXPECT_EQ(t.screen().row, 21);
}

// Records of another length, as another program may leave them in the file: every
// field is cut or padded to its width, so each row keeps its 31 characters and its
// frame under the borders; the records themselves stay as they were.
TEST(MainScreen, RecordsOfAnyLengthLineUpUnderTheBorders) {
    // Orb, type and value are read by position, the name from the last three characters. "6.00003"
    // has orb 6, type 3, no value (shown as 0 00) and the name "003", which overlaps the other
    // fields.
    const struct {
        std::string record;
        std::string row;
    } cases[] = {
        {"", "║# 1= ║  0 00 ║    ║  0 00║   ║"},
        {"8", "║# 1= ║  0 00 ║ 8  ║  8 00║   ║"},
        {"12", "║# 1= ║  0 00 ║ 12 ║ 12 00║   ║"},
        {"6.00003", "║# 1= ║  0 00 ║ 003║  6 00║ 3 ║"},
        {"6.0000360", "║# 1= ║ 60 00 ║ 360║  6 00║ 3 ║"},
        {"6.0000360.000SXT and more", "║# 1= ║ 60 00 ║ ore║  6 00║ 3 ║"},
        {"32767.4100000ABC", "║# 1= ║000 00 ║ ABC║767 00║ 4 ║"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        TestConsole t;
        AspectTable table = table_with({c.record});
        draw_main_screen(t.con, table);
        EXPECT_EQ(t.row(4), kTop + kPad13 + "1 = CONJUNCTION");
        EXPECT_EQ(t.row(5), c.row + kPad13 + "2 = OPPOSITION");
        EXPECT_EQ(t.row(6), kBottom + kPad13 + "3 = TRINE");
        EXPECT_EQ(table.slots[1], c.record);
    }
}

TEST(MainScreen, OneAspectSharesRowNineWithSaveAndExit) {
    TestConsole t;
    AspectTable table = table_with({"6.0000360.000ABC"});
    draw_main_screen(t.con, table);
    // With one aspect the erase command falls on row 8 + 1 = 9. Its 26 columns and 14 spaces keep
    // save and exit in their usual place.
    EXPECT_EQ(t.row(9), kErase + std::string(14, ' ') + kSaveExit);
}

TEST(DrivePrompt, ShowsBUnderTheCursorAndDefaultsToB) {
    TestConsole t;
    // Answers are queued before the call, because ask_drive reads them while it runs.
    t.terminal.answer("");
    EXPECT_EQ(ask_drive(t.con), "B");
    // The first recorded frame shows the prompt with its default still in place; later frames may
    // already hold the answer.
    const Screen& first = t.terminal.frames.front();
    EXPECT_EQ(cp437_to_utf8(row_text(first, 3)).substr(0, 48),
              "  Enter Drive with Q-47/Q-48 files (DATA1.SEQ). ");
    EXPECT_EQ(cp437_to_utf8(row_text(first, 5)).substr(0, 9), "Drive? B ");
    EXPECT_EQ(first.row, 5);
    EXPECT_EQ(first.column, 8);  // on the B
}

TEST(DrivePrompt, TypedAnswerReplacesTheDefault) {
    TestConsole t;
    t.terminal.answer("  fixtures/a ");
    EXPECT_EQ(ask_drive(t.con), "fixtures/a");
    // The spaces are trimmed from the result only. On the screen the answer starts in column 8,
    // over the B, and keeps its two leading spaces.
    EXPECT_EQ(t.row(5), "Drive?   fixtures/a");
}

// An answer given for the prompt, as the command line gives one, is taken by the same
// default: an empty one, or one of spaces only, is B.
TEST(DrivePrompt, AGivenAnswerTakesTheDefaultAsATypedOne) {
    for (const char* empty : {"", "   "})
        EXPECT_EQ(drive_or_default(empty), "B") << '"' << empty << '"';
    // Only a blank answer is replaced. Other text keeps its outer spaces here, unlike the typed
    // answer that ask_drive returns.
    EXPECT_EQ(drive_or_default(" q47 "), " q47 ");
}

// Typed as code page 437 letters, the answer is the host's UTF-8, as paths and messages
// are.
TEST(DrivePrompt, AnAnswerInCodePage437IsGivenInUtf8) {
    TestConsole t;
    // A hex escape takes in every hex digit that follows it, so a letter from a to f right after
    // one would need the literal to be split.
    t.terminal.answer("\xc3\x84ra\\d\xc3\xa9j\xc3\xa0");  // Ära\déjà, as the keyboard sends it
    EXPECT_EQ(ask_drive(t.con), "\xc3\x84ra\\d\xc3\xa9j\xc3\xa0");
}

TEST(KeyLoop, KeysThatAreNoCommandChangeNothing) {
    TestConsole t;
    AspectTable table = table_with({"6.0000360.000ABC"});
    for (char code : {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59})
        t.terminal.press(scan_key(code));
    t.terminal.type("qzbd1 \x1b");
    t.terminal.press(Key(1, kEnter));
    // The key loop goes on waiting for a command, so the end of the script is what stops it.
    run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });
    // The script holds 11 scan keys, 7 typed characters and Enter, 19 keys in all. Without this
    // check the comparison below could pass on too few frames.
    ASSERT_GT(t.terminal.frames.size(), 18u);
    for (const Screen& frame : t.terminal.frames) {
        EXPECT_EQ(frame.cells, t.terminal.frames.front().cells);
        EXPECT_EQ(frame.row, t.terminal.frames.front().row);
        EXPECT_EQ(frame.column, t.terminal.frames.front().column);
    }
    EXPECT_EQ(t.terminal.beeps, 0);
}

TEST(KeyLoop, LowerCaseCommandsWork) {
    TestConsole t;
    AspectTable table = table_with({"6.0000360.000ABC"});
    // The script ends while the erase question awaits its answer, so the question is still on the
    // screen to be checked.
    t.terminal.type("e");  // erase question
    run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });
    EXPECT_EQ(t.row(1), "  CLEAR ALL ASPECTS (Y/N)?");
}

}  // namespace
}  // namespace aspects::testing
