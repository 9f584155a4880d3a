// The entry dialog on scripted keys: its rows as they stand on the screen, the
// records it stores, and the map after a claim and after a refusal.
#include "commands/entry_dialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_screen.h"
#include "data/data_file.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "notation/notation.h"
#include "orbmap/orb_map.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

// The map of cells first..last set to ch, everything else free.
std::string map_with(std::initializer_list<std::tuple<int, int, char>> runs) {
    std::string map(kMapCells, '0');
    for (auto [first, last, ch] : runs)
        for (int i = first; i <= last; ++i)
            map[i - 1] = ch;
    return map;
}

struct Dialog : ::testing::Test {
    TestConsole t;
    AspectTable table = table_of({{60, 6, '3', "SXT"}});  // cells 54..66

    void answers(std::initializer_list<std::string_view> lines) {
        for (auto line : lines)
            t.terminal.answer(line);
    }
    void add() {
        draw_main_screen(t.con, table);
        add_aspect(t.con, table);
    }
    void change() {
        draw_main_screen(t.con, table);
        change_aspect(t.con, table);
    }
};

TEST_F(Dialog, AdditionRowByRow) {
    answers({"120", "8", "TRI", "3"});
    add();
    EXPECT_EQ(t.row(11), "# 2 ASPECT IN DDD.MM? 120");
    EXPECT_EQ(t.row(12), "# 2 ASPECT ORB IN DDD.MM? 8");
    EXPECT_EQ(t.row(13), "# 2 NAME 3-LETTERS? TRI");
    EXPECT_EQ(t.row(14), "# 2 TYPE ? 3");
    EXPECT_EQ(t.row(15), "");
    EXPECT_EQ(t.row(16), "ONE MOMENT");
    EXPECT_EQ(t.colours(11).substr(0, 12), "....HHHHHH..");
    EXPECT_EQ(t.colours(12).substr(0, 16), "...........HHH..");
    EXPECT_EQ(t.colours(13).substr(0, 10), "....HHHH..");
    EXPECT_EQ(t.colours(14).substr(0, 10), "....HHHH..");
    EXPECT_EQ(t.screen().row, 18);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.slots[2], "8.00003120.00TRI");
    EXPECT_EQ(table.map, map_with({{54, 66, '1'}, {112, 128, '2'}}));
    EXPECT_FALSE(table.saved);
    EXPECT_EQ(t.terminal.beeps, 0);
}

TEST_F(Dialog, OverlappingAdditionIsRefusedAndChangesNothing) {
    const AspectTable before = table;
    answers({"64", "3", "ABC", "1"});
    t.terminal.press("x");  // the key after the message
    add();
    EXPECT_EQ(t.row(16), "ONE MOMENT");
    EXPECT_EQ(t.row(17), "");
    EXPECT_EQ(t.row(18), " ORB OVERLAP! PRESS TO TRY AGAIN");
    EXPECT_EQ(t.colours(18).substr(0, 34), std::string(33, 'H') + ".");
    EXPECT_EQ(t.terminal.beeps, 1);
    // The message stood on the terminal when the beep sounded.
    ASSERT_EQ(t.terminal.frames_at_beeps.size(), 1u);
    ASSERT_GE(t.terminal.frames_at_beeps[0], 1u);
    const Screen& at_beep = t.terminal.frames[t.terminal.frames_at_beeps[0] - 1];
    EXPECT_EQ(row_text(at_beep, 18).substr(0, 34), " ORB OVERLAP! PRESS TO TRY AGAIN  ");
    EXPECT_EQ(row_colours(at_beep, 18).substr(0, 34), std::string(33, 'H') + ".");
    EXPECT_TRUE(t.terminal.keys.empty());  // the key was awaited
    EXPECT_EQ(table.count, before.count);
    EXPECT_EQ(table.slots, before.slots);
    EXPECT_EQ(table.map, before.map);
    EXPECT_FALSE(table.saved);
}

TEST_F(Dialog, RefusedChangeKeepsTheOldCells) {
    table = table_of({{60, 6, '3', "SXT"}, {72, 5, '4', "QNT"}});  // 54..66 and 67..77
    const AspectTable before = table;
    answers({"2", "64", "3", "XYZ", "1"});
    t.terminal.press("x");
    change();
    EXPECT_EQ(t.row(12), "WHICH #? 2");
    EXPECT_EQ(t.row(13), "# 2 ASPECT IN DDD.MM? 64");
    EXPECT_EQ(table.slots, before.slots);
    EXPECT_EQ(table.map, before.map);
    EXPECT_EQ(table.count, 2);
}

TEST_F(Dialog, ChangingAnAspectToItselfSucceeds) {
    answers({"1", "60", "6", "SXT", "3"});
    change();
    EXPECT_EQ(table.slots[1], "6.0000360.000SXT");
    EXPECT_EQ(table.map, map_with({{54, 66, '1'}}));
    EXPECT_EQ(t.terminal.beeps, 0);
}

TEST_F(Dialog, ValueOutsideZeroTo180RestartsWithoutAMessage) {
    answers({"180.01", "-1", "180", "1", "OPP", "2"});
    add();
    EXPECT_EQ(t.row(11), "# 2 ASPECT IN DDD.MM? 180.01");
    EXPECT_EQ(t.row(12), "# 2 ASPECT IN DDD.MM? -1");
    EXPECT_EQ(t.row(13), "# 2 ASPECT IN DDD.MM? 180");
    EXPECT_EQ(t.row(14), "# 2 ASPECT ORB IN DDD.MM? 1");
    EXPECT_EQ(table.slots[2], "1.00002180.00OPP");
    EXPECT_EQ(table.map, map_with({{54, 66, '1'}, {179, 180, '2'}}));
}

TEST_F(Dialog, MinutesOf99AreStoredAsDegrees) {
    answers({"179.99", "0.3", "X", "2"});
    add();
    EXPECT_EQ(table.slots[2].substr(7, 6), "180.65");
    EXPECT_EQ(degrees_to_text(record_value(table.slots[2])), "180 39");
}

TEST_F(Dialog, ZeroValueIsStoredAsZeros) {
    answers({"0", "8", "CON", "1"});
    add();
    EXPECT_EQ(table.slots[2], "8.00001000000CON");
    EXPECT_EQ(table.map, map_with({{1, 8, '2'}, {54, 66, '1'}}));
}

struct OrbCase {
    const char* value;  // as typed
    const char* orb;
    std::string map;  // the map with this aspect alone in slot 1
};

// The range is claimed from the numbers as typed and converted, not from the record's
// six-character fields; a change to the same numbers is then always accepted.
TEST_F(Dialog, OrbCasesClaimTheTypedRangeAndTakeTheSameNumbersAgain) {
    const OrbCase cases[] = {
        {"60", "0", map_with({{60, 60, '1'}})},
        {"0", "0", map_with({})},
        {"60.0002", "6", map_with({{54, 54, '*'}, {55, 66, '1'}, {67, 67, '+'}})},
        {"60.3", "0.12", map_with({{60, 60, '*'}, {61, 61, '+'}})},
        {"0.3", "0.15", map_with({{1, 1, '+'}})},
        {"179.99", "0", map_with({{180, 180, '*'}})},
        {"60.5959", "0", map_with({{60, 60, '*'}, {61, 61, '+'}})},
        {"0", "0.0001", map_with({{1, 1, '+'}})},
    };
    for (const OrbCase& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.value + " orb " + c.orb);
        table = table_of({});
        answers({c.value, c.orb, "ABC", "1"});
        add();
        EXPECT_EQ(table.count, 1);
        EXPECT_EQ(table.map, c.map);
        answers({"1", c.value, c.orb, "ABC", "1"});
        change();
        EXPECT_EQ(t.terminal.beeps, 0);
        EXPECT_EQ(table.map, c.map);
        EXPECT_EQ(table.slots[1], make_record({dms_to_degrees(text_to_number(c.value)),
                                               dms_to_degrees(text_to_number(c.orb))},
                                              '1', "ABC"));
    }
}

TEST_F(Dialog, OrbZeroTakesItsOneDegreeAndLeavesTheNeighbourFree) {
    table = table_of({});
    answers({"60", "0", "A", "1"});
    add();
    answers({"55", "4", "B", "1"});  // 51..59, right below degree 60
    add();
    answers({"65", "5", "C", "1"});  // 60..70: refused at 60
    t.terminal.press("x");
    add();
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.slots[1], ".00001160.000A  ");
    EXPECT_EQ(table.map, map_with({{51, 59, '2'}, {60, 60, '1'}}));
}

// Value 0 orb 0 holds no degree; value 0 orb 0.30 holds degree 1 as an upper edge.
// Changing the first leaves the second's degree alone.
TEST_F(Dialog, AChangeOfValueZeroOrbZeroFreesNoDegree) {
    table = table_of({});
    answers({"0", "0", "A", "1"});
    add();
    answers({"0", "0.3", "B", "1"});
    add();
    EXPECT_EQ(table.map, map_with({{1, 1, '+'}}));
    answers({"1", "100", "1", "A", "1"});
    change();
    EXPECT_EQ(t.terminal.beeps, 0);
    EXPECT_EQ(table.map, map_with({{1, 1, '+'}, {99, 101, '1'}}));
}

// Value 0 with an orb below 0.00001 degrees (0.01 seconds typed) holds degree 1 as a
// lone "+", and its record reads as that of value 0 orb 0. The change to the same
// numbers gives the degree back and takes it again; a change elsewhere frees it for
// good, and another aspect can then take degree 1.
TEST_F(Dialog, ValueZeroWithATinyOrbGivesBackTheLoneEdgeAtDegreeOne) {
    table = table_of({});
    answers({"0", "0.000001", "A", "1"});
    add();
    ASSERT_EQ(table.map, map_with({{1, 1, '+'}}));
    EXPECT_EQ(table.slots[1], ".000011000000A  ");
    answers({"1", "0", "0.000001", "A", "1"});
    change();
    EXPECT_EQ(t.terminal.beeps, 0);
    EXPECT_EQ(table.map, map_with({{1, 1, '+'}}));
    answers({"1", "90", "0", "A", "1"});
    change();
    EXPECT_EQ(table.map, map_with({{90, 90, '1'}}));
    answers({"1", "0", "B", "1"});
    add();
    EXPECT_EQ(t.terminal.beeps, 0);
    EXPECT_EQ(table.map, map_with({{1, 1, '2'}, {90, 90, '1'}}));
}

// The same after a save and a new load, where only the records tell: the lone "+" is
// the slot's, since no other record reaches inside degree 1.
TEST_F(Dialog, TheLoneEdgeOfALoadedRecordIsGivenBackToo) {
    table = table_of({});
    answers({"0", "0.000001", "A", "1"});
    add();
    answers({"60", "6", "S", "3"});
    add();
    AspectTable loaded;
    init_table(loaded);
    ASSERT_EQ(parse_data_text(format_data_text(table), loaded), Outcome::done());
    table = loaded;
    answers({"1", "90", "0", "A", "1"});
    change();
    EXPECT_EQ(t.terminal.beeps, 0);
    EXPECT_EQ(table.map, map_with({{54, 66, '2'}, {90, 90, '1'}}));
}

// Loaded from a file, a lone "+" at degree 1 stays the slot's whose record reads value
// 0 orb ".00001": the additions after it release nothing, one that reaches degree 1
// is refused, and the save writes the "+" back.
TEST(LoadedLoneEdge, StaysItsSlotsThroughAdditionsAndTheSave) {
    TempFolder folder;
    const std::string tail = "\r\n" + nine_lines("\r\n");
    write_bytes(folder.file("DATA1.SEQ"),
                " 1 \r\n.000011000000A  \r\n" + map_with({{1, 1, '+'}}) + tail);
    TestConsole t;
    AspectTable table;
    init_table(table);
    table.drive = folder.path();
    ASSERT_EQ(load_data_file(table, t.file), Outcome::done());
    for (auto answers : {std::vector<std::string>{"60", "6", "S", "3"}, {"1", ".3", "X", "1"}}) {
        t.terminal.type("a");
        for (const std::string& line : answers)
            t.terminal.answer(line);
    }
    t.terminal.type("xs");  // the key after the overlap, then save
    run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });

    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(read_bytes(folder.file("DATA1.SEQ")),
              " 2 \r\n.000011000000A  \r\n6.0000360.000S  \r\n" +
                  map_with({{1, 1, '+'}, {54, 66, '2'}}) + tail);
}

// A map that came from elsewhere, claimed from typed numbers: value 60 orb 0 holds
// degree 60 alone, though its stored orb ".00001" reaches 59 and 61.
TEST_F(Dialog, AChangeFreesOnlyTheCellsTheSlotHolds) {
    // The stored records overlap at 59, so the map is set by hand.
    table = table_of({});
    table.count = 2;
    table.slots[1] = make_record({60, 0}, '1', "A");
    table.slots[2] = make_record({55, 4}, '1', "B");
    table.map = map_with({{51, 59, '2'}, {60, 60, '1'}});
    answers({"1", "100", "2", "A", "1"});
    change();
    EXPECT_EQ(table.map, map_with({{51, 59, '2'}, {98, 102, '1'}}));
    answers({"59", "0", "C", "1"});  // degree 59 is still the neighbour's
    t.terminal.press("x");
    add();
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.map, map_with({{51, 59, '2'}, {98, 102, '1'}}));
}

struct NameCase {
    const char* typed;
    const char* stored;
};

TEST_F(Dialog, NamesAreCutOrPaddedToThreeCharacters) {
    for (NameCase c :
         {NameCase{"ABCDEF", "ABC"}, {"A", "A  "}, {"", "   "}, {"  B", "  B"}, {"éüÇ", "éüÇ"}}) {
        table = table_of({});
        answers({"30", "2", c.typed, "4"});
        add();
        EXPECT_EQ(cp437_to_utf8(record_name(table.slots[1])), c.stored) << c.typed;
    }
}

TEST_F(Dialog, NameWithACommaIsAskedAgain) {
    answers({"30", "2", "A,B", "ABC,", "SSX", "4"});
    add();
    EXPECT_EQ(t.row(13), "# 2 NAME 3-LETTERS? A,B");
    EXPECT_EQ(t.row(14), "# 2 NAME 3-LETTERS? ABC,");  // the comma is cut off: accepted
    EXPECT_EQ(t.row(15), "# 2 TYPE ? SSX");
    EXPECT_EQ(t.row(16), "# 2 TYPE ? 4");
    EXPECT_EQ(record_name(table.slots[2]), "ABC");
}

TEST_F(Dialog, TypeOutsideOneToFourIsAskedAgain) {
    answers({"30", "2", "SSX", "12", "5", "0", "", "4"});
    add();
    EXPECT_EQ(t.row(14), "# 2 TYPE ? 12");
    EXPECT_EQ(t.row(15), "# 2 TYPE ? 5");
    EXPECT_EQ(t.row(16), "# 2 TYPE ? 0");
    EXPECT_EQ(t.row(17), "# 2 TYPE ?");
    EXPECT_EQ(t.row(18), "# 2 TYPE ? 4");
    EXPECT_EQ(record_type(table.slots[2]), "4");
}

TEST_F(Dialog, NegativeAndUnshowableOrbsAreAskedAgain) {
    answers({"30", "-1", "40000", "-0.3", "2", "SSX", "4"});
    add();
    EXPECT_EQ(t.row(12), "# 2 ASPECT ORB IN DDD.MM? -1");
    EXPECT_EQ(t.row(13), "# 2 ASPECT ORB IN DDD.MM? 40000");
    EXPECT_EQ(t.row(14), "# 2 ASPECT ORB IN DDD.MM? -0.3");
    EXPECT_EQ(t.row(15), "# 2 ASPECT ORB IN DDD.MM? 2");
    EXPECT_EQ(record_orb(table.slots[2]), 2);
}

TEST_F(Dialog, AnswerThatIsNoNumberIsAskedAgainWithANotice) {
    answers({"abc", "1O", "30", "2", "SSX", "4"});
    add();
    EXPECT_EQ(t.row(11), "# 2 ASPECT IN DDD.MM? abc");
    EXPECT_EQ(t.row(12), "PLEASE TYPE A NUMBER");
    EXPECT_EQ(t.row(13), "# 2 ASPECT IN DDD.MM? 1O");
    EXPECT_EQ(t.colours(13).substr(0, 12), "....HHHHHH..");
    EXPECT_EQ(t.row(14), "PLEASE TYPE A NUMBER");
    EXPECT_EQ(t.row(15), "# 2 ASPECT IN DDD.MM? 30");
    EXPECT_EQ(record_value(table.slots[2]), 30);
}

TEST_F(Dialog, SlotNumberThatIsNotListedOpensNoDialog) {
    table = table_of({{60, 6, '3', "SXT"}, {90, 7, '4', "SQR"}, {120, 8, '3', "TRI"}});
    const AspectTable before = table;
    for (const char* typed : {"0", "4", "-1", "3.5", "16", "", "1E9"}) {
        t.terminal.answer(typed);
        change();
        EXPECT_TRUE(t.terminal.keys.empty()) << typed;
        EXPECT_EQ(t.row(13), *typed ? std::string("WHICH #? ") + typed : "WHICH #?") << typed;
        EXPECT_EQ(t.row(14), "") << "no dialog for " << typed;
        EXPECT_EQ(table.slots, before.slots);
        EXPECT_EQ(table.map, before.map);
        EXPECT_TRUE(table.saved);
    }
    answers({"2.5", "90", "5", "SQR", "4"});  // 2.5 rounds to the even slot 2
    change();
    EXPECT_EQ(table.slots[2], "5.0000490.000SQR");
}

TEST_F(Dialog, AdditionAfterAFractionalCountTakesTheSlotAfterTheLastListed) {
    struct Case {
        double count;
        int slot;  // the slot the addition must write
        double after;
    };
    for (Case c :
         {Case{1.5, 3, 3}, {2.5, 3, 3}, {2.6, 4, 3.6}, {14.5, 15, 15}, {-0.5, 1, 1}, {-3, 1, 1}}) {
        std::vector<Aspect> aspects;
        for (int i = 1; i <= 15; ++i)
            aspects.push_back({i * 11.0, 1, '1', "F"});
        table = table_of(aspects);
        for (int i = c.slot; i <= 15; ++i)
            table.slots[i] = kBlankRecord;
        table.map = *map_of_records(table, c.slot - 1);
        table.count = c.count;
        const AspectTable before = table;
        answers({"178", "1", "NEW", "2"});
        add();
        EXPECT_EQ(rounded_count(table), c.slot) << "count " << c.count;
        EXPECT_DOUBLE_EQ(table.count, c.after) << "count " << c.count;
        EXPECT_EQ(table.slots[c.slot], make_record({178, 1}, '2', "NEW")) << "count " << c.count;
        for (int i = 0; i < kSlotCount; ++i)
            if (i != c.slot) {
                EXPECT_EQ(table.slots[i], before.slots[i]) << "slot " << i << ", count " << c.count;
            }
    }
}

TEST_F(Dialog, AdditionWithFifteenListedOnlyBeeps) {
    std::vector<Aspect> full;
    for (int i = 1; i <= 15; ++i)
        full.push_back({i * 11.0, 1, '1', "F"});
    table = table_of(full);
    const AspectTable before = table;
    add();
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(table.count, 15);
    EXPECT_EQ(table.slots, before.slots);
    EXPECT_EQ(table.map, before.map);
    EXPECT_TRUE(table.saved);
}

TEST_F(Dialog, SlotFifteenIsMarkedWithItsOwnCharacter) {
    std::vector<Aspect> aspects;
    for (int i = 1; i <= 14; ++i)
        aspects.push_back({i * 11.0, 1, '1', "F"});
    table = table_of(aspects);
    answers({"170", "2", "LST", "2"});
    add();
    EXPECT_EQ(table.count, 15);
    EXPECT_EQ(table.map.substr(167, 5), "?????");
}

TEST_F(Dialog, DialogAfterASaveStartsOnRowTwelve) {
    // After S the cursor stands at row 11, column 62; the dialog's empty line goes to row 12.
    draw_main_screen(t.con, table);
    locate(t.con, 11, 62);
    answers({"30", "2", "SSX", "4"});
    add_aspect(t.con, table);
    EXPECT_EQ(t.row(12), "# 2 ASPECT IN DDD.MM? 30");
}

TEST_F(Dialog, FifteenAspectsScrollTheDialog) {
    std::vector<Aspect> aspects;
    for (int i = 1; i <= 14; ++i)
        aspects.push_back({i * 11.0, 1, '1', "F"});
    table = table_of(aspects);
    answers({"170", "2", "LST", "9", "2"});
    add();
    EXPECT_EQ(t.row(kRows), "");  // after the last row's line end, the screen scrolled up
    EXPECT_EQ(t.row(kRows - 1), "");
    EXPECT_EQ(t.row(kRows - 2), "ONE MOMENT");
    EXPECT_EQ(t.row(kRows - 4), "# 15 TYPE ? 2");
    EXPECT_EQ(t.row(kRows - 5), "# 15 TYPE ? 9");
}

}  // namespace
}  // namespace aspects::testing
