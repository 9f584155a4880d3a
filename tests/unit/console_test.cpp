// The console services on the virtual screen: wrapping, scrolling, colours, and
// line entry with echo, its editing keys, the blank rest of its row, one beep for a
// burst of keys that cannot be typed, and the number prompt's notice.
#include "console/console.h"

#include <gtest/gtest.h>

#include "scripted_terminal.h"

namespace aspects::testing {
namespace {

TEST(Screen, PrintPastColumn80WrapsToTheNextRow) {
    TestConsole t;
    locate(t.con, 3, 78);
    print(t.con, "ABCDE");
    EXPECT_EQ(t.row(3), std::string(77, ' ') + "ABC");
    EXPECT_EQ(t.row(4), "DE");
    EXPECT_EQ(t.screen().row, 4);
    EXPECT_EQ(t.screen().column, 3);
}

TEST(Screen, MarkedTextHighlightsWhatItsBracketsHoldAndPrintsNoBracket) {
    struct Case {
        std::string_view marked;
        std::string text;
        std::string colours;
    };
    const Case cases[] = {
        {"plain", "plain", "....."}, {"[Y]/[N]", "Y/N", "H.H"},
        {"E[X]IT", "EXIT", ".H.."},  {"<[Esc]> to", "<Esc> to", ".HHH...."},
        {"[SAVE]", "SAVE", "HHHH"},
    };
    for (const Case& c : cases) {
        TestConsole t;
        print_marked(t.con, c.marked);
        EXPECT_EQ(t.row(1), c.text) << c.marked;
        EXPECT_EQ(t.colours(1).substr(0, c.text.size()), c.colours) << c.marked;
        EXPECT_EQ(t.screen().column, static_cast<int>(c.text.size()) + 1) << c.marked;
        // The colours after it are the normal ones again.
        print(t.con, "z");
        EXPECT_EQ(t.colours(1)[c.text.size()], '.') << c.marked;
    }
}

TEST(Screen, LineEndAtTheBottomRowScrollsAndClearsNothingElse) {
    TestConsole t;
    locate(t.con, 1, 1);
    print(t.con, "TOP");
    locate(t.con, 24, 10);
    print(t.con, "ROW24");
    locate(t.con, 25, 1);
    print_line(t.con, "LAST");
    EXPECT_EQ(t.row(24), "LAST");
    EXPECT_EQ(t.row(23), std::string(9, ' ') + "ROW24");
    EXPECT_EQ(t.row(25), "");
    EXPECT_EQ(t.row(1), "");  // TOP scrolled away
    EXPECT_EQ(t.screen().row, 25);
    EXPECT_EQ(t.screen().column, 1);
}

TEST(Screen, PrintingKeepsTheRestOfTheRowAndTheColourPairStays) {
    TestConsole t;
    print(t.con, "0123456789");
    locate(t.con, 1, 3);
    set_colour(t.con, 0, 7);
    print(t.con, "ab");
    print_line(t.con, "c");
    print(t.con, "d");
    EXPECT_EQ(t.row(1), "01abc56789");
    EXPECT_EQ(t.colours(1).substr(0, 10), "..HHH.....");
    EXPECT_EQ(t.colours(2).substr(0, 2), "H.");
    clear_screen(t.con);
    EXPECT_EQ(t.row(1), "");
    EXPECT_EQ(t.screen().row, 1);
}

TEST(Screen, NumbersPrintAsNumberItems) {
    TestConsole t;
    print_number(t.con, 3);
    print_number(t.con, -2.5);
    EXPECT_EQ(t.row(1), " 3 -2.5");
}

TEST(LineEntry, EchoesAndEditsWithBackspace) {
    TestConsole t;
    t.terminal.type("ABX");
    t.terminal.press(Key(1, kBackspace));
    t.terminal.press(Key(1, kBackspace));
    t.terminal.press(Key(1, kBackspace));
    t.terminal.press(Key(1, kBackspace));  // nothing left to erase: the prompt stays
    t.terminal.answer("CD");
    EXPECT_EQ(input_text(t.con, "NAME"), "CD");
    EXPECT_EQ(t.row(1), "NAME? CD");
    EXPECT_EQ(t.screen().row, 2);
    EXPECT_EQ(t.screen().column, 1);
}

TEST(LineEntry, KeysThatAreNoCharactersAreNotEchoed) {
    TestConsole t;
    t.terminal.type("A");
    for (Key key : {scan_key(72), Key(1, kEsc), Key(1, '\x01'), Key(1, '\x1a'), Key(1, '\x7f')})
        t.terminal.press(key);
    t.terminal.answer("B");
    EXPECT_EQ(input_whole_line(t.con, "> "), "AB");
}

// A character that code page 437 lacks beeps once in a line entry and adds nothing.
TEST(LineEntry, ACharacterCodePage437LacksBeepsAndIsLeftOut) {
    TestConsole t;
    t.terminal.type("A");
    t.terminal.press(kUntypableKey);
    t.terminal.answer("B");
    EXPECT_EQ(input_text(t.con, "NAME"), "AB");
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(t.row(1), "NAME? AB");
}

TEST(LineEntry, WholeLineKeepsSpacesAndCommasAndInputTextTrims) {
    TestConsole t;
    t.terminal.answer("  A, B  ");
    t.terminal.answer("  A, B  ");
    EXPECT_EQ(input_whole_line(t.con, "X"), "  A, B  ");
    EXPECT_EQ(input_text(t.con, "Y"), "A, B");
    EXPECT_EQ(t.row(1), "X  A, B");
    EXPECT_EQ(t.row(2), "Y?   A, B");
}

TEST(LineEntry, AnswerStopsAtTheEndOfTheScreenInsteadOfScrolling) {
    TestConsole t;
    locate(t.con, 25, 70);
    t.terminal.answer(std::string(20, 'Z'));
    EXPECT_EQ(input_whole_line(t.con, ""), std::string(10, 'Z'));
}

TEST(LineEntry, LongAnswerWrapsAndBackspaceCrossesTheRow) {
    TestConsole t;
    locate(t.con, 1, 79);
    t.terminal.type("ABC");
    t.terminal.press(Key(1, kBackspace));
    t.terminal.press(Key(1, kBackspace));
    t.terminal.answer("X");
    EXPECT_EQ(input_whole_line(t.con, ""), "AX");
    EXPECT_EQ(t.row(1), std::string(78, ' ') + "AX");
    EXPECT_EQ(t.row(2), "");
}

// An answer typed where the screen held something shows nothing of it after the echo:
// "45" over "90 00" reads 45.
TEST(LineEntry, TheRestOfTheAnswersRowIsBlankFromTheStart) {
    TestConsole t;
    locate(t.con, 12, 1);
    print(t.con, "\xBA# 6= \xBA 90 00 \xBA SQR\xBA  8 00\xBA 4 \xBA");
    print(t.con, std::string(40, 'x'));
    locate(t.con, 12, 1);
    print(t.con, "# 1 ");
    t.terminal.answer("45");
    EXPECT_EQ(input_number(t.con, "VALUE"), 45);
    const Screen& before_typing = t.terminal.frames.front();
    EXPECT_EQ(cp437_to_utf8(row_text(before_typing, 12)), "# 1 VALUE? " + std::string(69, ' '));
    EXPECT_EQ(before_typing.column, 12);
    EXPECT_EQ(t.row(12), "# 1 VALUE? 45");
    EXPECT_EQ(t.colours(12), std::string(kColumns, '.'));
}

// An answer that runs on to the next row blanks that row after it as well, and only
// once it gets there.
TEST(LineEntry, ARowTheAnswerRunsOnToIsBlankAfterIt) {
    TestConsole t;
    for (int row = 1; row <= 3; ++row) {
        locate(t.con, row, 1);
        print(t.con, std::string(kColumns, 'x'));
    }
    locate(t.con, 1, 79);
    t.terminal.type("ab");
    t.terminal.answer("c");
    EXPECT_EQ(input_whole_line(t.con, ""), "abc");
    ASSERT_EQ(t.terminal.frames.size(), 4u);                                   // before each key
    EXPECT_EQ(row_text(t.terminal.frames[2], 2), std::string(kColumns, 'x'));  // before c
    EXPECT_EQ(t.row(1), std::string(78, 'x') + "ab");
    EXPECT_EQ(t.row(2), "c");
    EXPECT_EQ(t.row(3), std::string(kColumns, 'x'));
}

// Where the rest of the row is blank already no cell changes when the entry starts, and
// each character typed at the end changes its own cell alone: nothing more to send.
TEST(LineEntry, OverABlankRowEachCharacterChangesOnlyItsOwnCell) {
    TestConsole t;
    print(t.con, "NAME? ");
    const Screen before = t.screen();
    t.terminal.answer("ABC");
    EXPECT_EQ(input_whole_line(t.con, ""), "ABC");
    const std::vector<Screen>& frames = t.terminal.frames;
    ASSERT_EQ(frames.size(), 4u);  // before each key
    EXPECT_EQ(frames[0].cells, before.cells);
    for (std::size_t f = 1; f < frames.size(); ++f) {
        int changed = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                changed += frames[f].cells[r][c] == frames[f - 1].cells[r][c] ? 0 : 1;
        }
        EXPECT_EQ(changed, 1) << "frame " << f;
        EXPECT_EQ(frames[f].cells[0][5 + f], (Cell{static_cast<std::uint8_t>('A' + f - 1)}));
    }
}

// The drive prompt's row shows its default under the cursor: that stays.
TEST(LineEntry, ARowThatShowsTheDefaultKeepsIt) {
    TestConsole t;
    print(t.con, "D? B  (default)");
    locate(t.con, 1, 1);
    t.terminal.answer("");
    EXPECT_EQ(input_text(t.con, "D", RowRest::Keep), "");
    EXPECT_EQ(cp437_to_utf8(row_text(t.terminal.frames.front(), 1)).substr(0, 15),
              "D? B  (default)");
}

Key left() {
    return scan_key(static_cast<char>(kLeft.plain));
}
Key right() {
    return scan_key(static_cast<char>(kRight.plain));
}
Key home() {
    return scan_key(static_cast<char>(kHome.plain));
}
Key end() {
    return scan_key(static_cast<char>(kEnd.plain));
}
Key del() {
    return scan_key(static_cast<char>(kDelete.plain));
}
Key backspace() {
    return Key(1, kBackspace);
}

// The editing keys as line editors have them, with the cursor where they leave it.
TEST(LineEntry, EditingKeysMoveWithinTheAnswerAndEditAtTheCursor) {
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::string answer;
        int cursor_column;  // on row 1, after "NAME? " (columns 1 to 6)
    } cases[] = {
        {"Left twice, then a character goes in before B",
         {"A", "B", "C", left(), left(), "X"},
         "AXBC",
         9},
        {"Home, then a character goes in first", {"A", "B", "C", home(), "X"}, "XABC", 8},
        {"End after Home goes back to the end", {"A", "B", "C", home(), end(), "X"}, "ABCX", 11},
        {"Delete takes the character under the cursor", {"A", "B", "C", home(), del()}, "BC", 7},
        {"Delete at the end takes nothing", {"A", "B", "C", del()}, "ABC", 10},
        {"Backspace takes the character before the cursor",
         {"A", "B", "C", left(), backspace()},
         "AC",
         8},
        {"Left, Backspace and Home at the start do nothing",
         {"A", "B", home(), left(), backspace(), "Z"},
         "ZAB",
         8},
        {"Right at the end does nothing", {"A", "B", right(), "C"}, "ABC", 10},
        {"Right moves back over a character", {"A", "B", "C", home(), right(), "X"}, "AXBC", 9},
        {"Delete in the middle closes the gap",
         {"A", "B", "C", "D", left(), left(), del()},
         "ABD",
         9},
        {"Shift gives the plain cursor keys",
         {"A", "B", modified_key(kLeft, true, false, false), "X"},
         "AXB",
         9},
        {"Other cursor, editing and function keys are ignored",
         {"A", "B", left(), scan_key(72), scan_key(80), scan_key(82), scan_key(73),
          modified_key(kLeft, false, true, false), modified_key(kDelete, false, true, false),
          scan_key(59), "X"},
         "AXB",
         9},
    };
    for (const auto& c : cases) {
        TestConsole t;
        for (const Key& key : c.keys)
            t.terminal.press(key);
        t.terminal.press(Key(1, kEnter));
        EXPECT_EQ(input_whole_line(t.con, "NAME? "), c.answer) << c.what;
        EXPECT_EQ(t.row(1), "NAME? " + c.answer) << c.what;
        const Screen& at_enter = t.terminal.frames.back();
        EXPECT_EQ(at_enter.row, 1) << c.what;
        EXPECT_EQ(at_enter.column, c.cursor_column) << c.what;
        // Enter ends the line wherever the cursor stands in it.
        EXPECT_EQ(t.screen().row, 2) << c.what;
        EXPECT_EQ(t.screen().column, 1) << c.what;
    }
}

// An answer that crosses the row's end is edited across it, and the room stays as it is:
// a full answer takes no more characters wherever the cursor stands.
TEST(LineEntry, EditingCrossesTheRowsEndAndKeepsTheRoom) {
    TestConsole t;
    locate(t.con, 1, 79);
    for (const Key& key : {Key("A"), Key("B"), Key("C"), left(), left(), Key("X")})
        t.terminal.press(key);
    t.terminal.press(Key(1, kEnter));
    EXPECT_EQ(input_whole_line(t.con, ""), "AXBC");
    EXPECT_EQ(t.row(1), std::string(78, ' ') + "AX");
    EXPECT_EQ(t.row(2), "BC");
    EXPECT_EQ(t.terminal.frames.back().row, 2);  // on B, the first cell of row 2
    EXPECT_EQ(t.terminal.frames.back().column, 1);

    TestConsole full;
    locate(full.con, 25, 75);  // room for five
    full.terminal.type("ABCDE");
    for (const Key& key : {home(), Key("X"), del(), Key("Y")})
        full.terminal.press(key);
    full.terminal.answer("Z");
    EXPECT_EQ(input_whole_line(full.con, ""), "YBCDE");
    EXPECT_EQ(full.row(24), std::string(74, ' ') + "YBCDE");  // scrolled up by Enter
}

// An answer whose last character stands in column 80 shows the cursor at the start of
// the next row, where the next character goes, not on that character; Enter still moves
// to the row below the answer.
TEST(LineEntry, AfterColumn80TheCursorStandsWhereTheNextCharacterGoes) {
    TestConsole t;
    locate(t.con, 1, 79);
    for (const Key& key : {Key("A"), Key("B"), left(), end(), Key("C"), backspace(), home()})
        t.terminal.press(key);
    t.terminal.press(Key(1, kEnter));
    EXPECT_EQ(input_whole_line(t.con, ""), "AB");
    const std::vector<Screen>& frames = t.terminal.frames;  // before each key
    ASSERT_EQ(frames.size(), 8u);
    const std::pair<int, int> expected[] = {
        {1, 79},  // before A
        {1, 80},  // after A, before B
        {2, 1},   // after B, in column 80
        {1, 80},  // Left: on B
        {2, 1},   // End
        {2, 2},   // C went to row 2
        {2, 1},   // Backspace took it
        {1, 79},  // Home
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_EQ(frames[f].row, expected[f].first) << "frame " << f;
        EXPECT_EQ(frames[f].column, expected[f].second) << "frame " << f;
    }
    EXPECT_EQ(t.screen().row, 2);
    EXPECT_EQ(t.screen().column, 1);

    TestConsole enter_at_end;
    locate(enter_at_end.con, 1, 79);
    enter_at_end.terminal.answer("AB");
    EXPECT_EQ(input_whole_line(enter_at_end.con, ""), "AB");
    EXPECT_EQ(enter_at_end.screen().row, 2);
    EXPECT_EQ(enter_at_end.screen().column, 1);
}

std::uint64_t fake_now = 0;

// A paste of 200 characters that code page 437 lacks rings once, however many typed
// characters come between; one that comes after a pause rings again.
TEST(LineEntry, ABurstOfCharactersCodePage437LacksBeepsOnce) {
    TestConsole t;
    fake_now = 1000;
    t.con.milliseconds = [] { return fake_now++; };  // a millisecond for each key
    for (int i = 0; i < 200; ++i) {
        t.terminal.press(kUntypableKey);
        if (i % 50 == 0)
            t.terminal.type("a");
    }
    t.terminal.answer("b");
    EXPECT_EQ(input_text(t.con, "NAME"), "aaaab");
    EXPECT_EQ(t.terminal.beeps, 1);
    // The burst goes on while no such key has been missing for the gap.
    fake_now += kBurstGapMilliseconds - 2;
    t.terminal.press(kUntypableKey);
    t.terminal.answer("");
    (void)input_text(t.con, "NAME");
    EXPECT_EQ(t.terminal.beeps, 1);
    fake_now += kBurstGapMilliseconds;
    t.terminal.press(kUntypableKey);
    t.terminal.answer("");
    (void)input_text(t.con, "NAME");
    EXPECT_EQ(t.terminal.beeps, 2);
}

TEST(UntypableBurst, StartsAfterAGapOfNoSuchKey) {
    UntypableBurst burst;
    const struct {
        std::uint64_t at;
        bool starts;
    } keys[] = {{5, true},    {5, false},    {504, false}, {1003, false},
                {1503, true}, {1504, false}, {2004, true}};
    for (const auto& key : keys)
        EXPECT_EQ(starts_untypable_burst(burst, key.at), key.starts) << "at " << key.at;
}

struct NumberCase {
    const char* typed;
    double value;
};

TEST(NumberPrompt, AcceptsNumbersAndTakesAnEmptyAnswerAsZero) {
    for (NumberCase c : {NumberCase{"12", 12},
                         {" 120.3045 ", 120.3045},
                         {"-4", -4},
                         {"", 0},
                         {"1E2", 100},
                         {"+.5", 0.5},
                         {"2d1", 20}}) {
        TestConsole t;
        t.terminal.answer(c.typed);
        EXPECT_DOUBLE_EQ(input_number(t.con, "N"), c.value) << c.typed;
        EXPECT_EQ(t.row(2), "") << "no notice for " << c.typed;
    }
}

TEST(NumberPrompt, NoNumberIsAskedAgainWithTheRowRepeated) {
    TestConsole t;
    print(t.con, "# 3 ");
    print_highlight(t.con, "ASPECT");
    for (const char* bad : {"abc", "12x", "1 2", ".", "-"})
        t.terminal.answer(bad);
    t.terminal.answer("7");
    EXPECT_EQ(input_number(t.con, " IN DDD.MM"), 7);
    EXPECT_EQ(t.row(1), "# 3 ASPECT IN DDD.MM? abc");
    EXPECT_EQ(t.row(2), "PLEASE TYPE A NUMBER");
    EXPECT_EQ(t.row(3), "# 3 ASPECT IN DDD.MM? 12x");
    EXPECT_EQ(t.row(11), "# 3 ASPECT IN DDD.MM? 7");
    EXPECT_EQ(t.colours(11).substr(0, 12), "....HHHHHH..");
}

TEST(Keys, WaitKeyShowsTheFrameBeforeItWaits) {
    TestConsole t;
    print(t.con, "HELLO");
    t.terminal.press("q");
    EXPECT_EQ(wait_key(t.con), "q");
    ASSERT_EQ(t.terminal.frames.size(), 1u);
    EXPECT_EQ(row_text(t.terminal.frames[0], 1).substr(0, 5), "HELLO");
    EXPECT_TRUE(t.terminal.keys.empty());  // the key was taken
}

// Ctrl-L is no key: the terminal draws the whole screen again and the wait goes on,
// at a single key as in a line entry, whose answer stays as it was typed.
TEST(Keys, CtrlLRepaintsTheTerminalAndIsNoKey) {
    TestConsole t;
    t.terminal.press(kRepaintKey);
    t.terminal.press("q");
    EXPECT_EQ(wait_key(t.con), "q");
    EXPECT_EQ(t.terminal.repaints, 1);
    EXPECT_EQ(t.terminal.frames.size(), 2u);  // shown again after the repaint

    t.terminal.type("1");
    t.terminal.press(kRepaintKey);
    t.terminal.answer("2");
    EXPECT_EQ(input_text(t.con, "N"), "12");
    EXPECT_EQ(t.row(1), "N? 12");
    EXPECT_EQ(t.terminal.repaints, 2);
    EXPECT_EQ(t.terminal.beeps, 0);
}

}  // namespace
}  // namespace aspects::testing
