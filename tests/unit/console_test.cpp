// The console services on the virtual screen: wrapping, scrolling, colours, and
// line entry with echo, Backspace and the number prompt's notice.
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
