// Erase, save and exit on scripted keys: their screens, the bytes a save writes,
// a failed save that keeps the edits, and every path of the exit dialog.
#include <gtest/gtest.h>

#include "app/main_screen.h"
#include "commands/erase.h"
#include "commands/exit_dialog.h"
#include "commands/save.h"
#include "data/data_file.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

struct Commands : ::testing::Test {
    TestConsole t;
    TempFolder folder;
    AspectTable table = table_of({{60, 6, '3', "SXT"}, {90, 7, '4', "SQR"}});
    std::string original;

    void SetUp() override {
        table.data_path = folder.file("DATA1.SEQ");
        original = format_data_text(table);
        folder.write("DATA1.SEQ", original);
    }
    std::string on_disk() const { return folder.read("DATA1.SEQ"); }
    void make_unsaved_change() {
        table.slots[2] = make_record(91, 7, '4', "SQR");
        table.saved = false;
    }
    Ending run_main_loop() {
        Ending ending = error_ending("the script ran out", kScriptEnded);
        run_until_script_ends([&] { ending = show_main_screen(t.con, table, t.files); });
        return ending;
    }
};

TEST_F(Commands, EraseAsksAndOnYClearsEverythingButThePassThroughLines) {
    const auto pass_through = table.pass_through;
    t.terminal.press("y");
    erase_all(t.con, table);
    EXPECT_EQ(t.row(1), "  CLEAR ALL ASPECTS (Y/N)?");
    EXPECT_EQ(t.colours(1).substr(0, 26), std::string(21, '.') + "H.H..");
    EXPECT_EQ(table.count, 0);
    for (const auto& slot : table.slots)
        EXPECT_EQ(slot, kBlankRecord);
    EXPECT_EQ(table.map, std::string(180, '0'));
    EXPECT_EQ(table.pass_through, pass_through);
    EXPECT_TRUE(table.saved);  // erasing is not an unsaved change by itself
}

TEST_F(Commands, EraseAnsweredWithAnythingButYChangesNothing) {
    for (const Key& key : {Key("N"), Key("n"), Key(1, kEsc), scan_key(72), Key("Z")}) {
        const AspectTable before = table;
        t.terminal.press(key);
        erase_all(t.con, table);
        EXPECT_EQ(table.slots, before.slots);
        EXPECT_EQ(table.map, before.map);
        EXPECT_EQ(table.count, before.count);
    }
}

TEST_F(Commands, SaveWritesTheFileAndCoversItsMessage) {
    make_unsaved_change();
    draw_main_screen(t.con, table);
    ASSERT_TRUE(save_with_message(t.con, table, t.files));
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(on_disk(), format_data_text(table));
    EXPECT_NE(on_disk(), original);
    EXPECT_EQ(row_text(t.screen(), 11).substr(42, 19), std::string(19, ' '));
    EXPECT_EQ(t.colours(11).substr(42, 19), std::string(19, '.'));
    EXPECT_EQ(t.screen().row, 11);
    EXPECT_EQ(t.screen().column, 62);
    // The message was shown while the file was written.
    ASSERT_EQ(t.terminal.frames.size(), 1u);
    EXPECT_EQ(row_text(t.terminal.frames[0], 11).substr(42, 19), "  SAVING ASPECTS...");
    EXPECT_EQ(row_colours(t.terminal.frames[0], 11).substr(42, 20), std::string(19, 'H') + ".");
}

TEST_F(Commands, SaveThenAKeyGoesOnWithoutRedrawing) {
    t.terminal.type("sq");
    run_main_loop();
    // The frames: the main screen, the save message, then the main screen again with the
    // cursor where the save left it, for the next key and the one after.
    ASSERT_EQ(t.terminal.frames.size(), 4u);
    EXPECT_EQ(t.terminal.frames[2].row, 11);
    EXPECT_EQ(t.terminal.frames[2].column, 62);
    EXPECT_EQ(t.terminal.frames[3].row, 11);
    EXPECT_EQ(t.terminal.frames[2].cells, t.terminal.frames[0].cells);
}

TEST_F(Commands, FailedSaveShowsTheReasonAndKeepsTheEdits) {
    make_unsaved_change();
    const AspectTable edited = table;
    table.data_path = folder.file("gone/DATA1.SEQ");
    draw_main_screen(t.con, table);
    t.terminal.press("k");
    EXPECT_FALSE(save_with_message(t.con, table, t.files));
    EXPECT_EQ(t.row(11).substr(42), "  NOT SAVED: No such file or directory");
    EXPECT_EQ(t.colours(11).substr(42), std::string(38, 'H'));
    EXPECT_EQ(t.row(12), "");
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_TRUE(t.terminal.keys.empty());
    EXPECT_FALSE(table.saved);
    EXPECT_EQ(table.slots, edited.slots);
    EXPECT_EQ(on_disk(), original);
}

TEST_F(Commands, FailedSaveFromTheMainScreenRedrawsItAndCanBeTriedAgain) {
    make_unsaved_change();
    const std::string path = table.data_path;
    table.data_path = folder.file("gone/DATA1.SEQ");
    t.terminal.type("sk");
    run_main_loop();
    EXPECT_EQ(t.row(11), "");  // drawn afresh: the reason is gone
    EXPECT_EQ(t.row(9).substr(40), "  SAVE ASPECTS       EXIT");
    table.data_path = path;
    t.terminal.type("s");
    run_main_loop();
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(on_disk(), format_data_text(table));
}

TEST_F(Commands, ExitWithUnsavedChangesAsksAndIgnoresOtherKeys) {
    make_unsaved_change();
    t.terminal.type("q");
    t.terminal.press(Key(1, kEsc));
    t.terminal.press(scan_key(80));
    t.terminal.type("n");
    t.terminal.type("x");
    t.terminal.press(Key(1, kEsc));
    auto ending = exit_dialog(t.con, table, t.files);
    EXPECT_FALSE(ending.has_value());
    // The question stood unchanged through the ignored keys.
    ASSERT_GE(t.terminal.frames.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cp437_to_utf8(row_text(t.terminal.frames[i], 2)).substr(0, 45),
                  "    Do you wish to SAVE your changes?  (Y/N) ");
        EXPECT_EQ(row_colours(t.terminal.frames[i], 2).substr(0, 45),
                  std::string(19, '.') + "HHHH" + std::string(17, '.') + "H.H..");
    }
    EXPECT_EQ(t.row(2), "  Exit to DOS or another Program    <Esc> to Continue");
    EXPECT_EQ(t.colours(2).substr(0, 42), std::string(10, '.') + "H" + std::string(14, '.') + "H" +
                                              std::string(11, '.') + "HHH..");
    EXPECT_EQ(t.screen().row, 4);
    EXPECT_FALSE(table.saved);
    EXPECT_EQ(on_disk(), original);
}

TEST_F(Commands, AnsweringYSavesThenTheMenuEndsWithD) {
    make_unsaved_change();
    t.terminal.type("Yd");
    auto ending = exit_dialog(t.con, table, t.files);
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(ending->status, 0);
    EXPECT_EQ(on_disk(), format_data_text(table));
    EXPECT_TRUE(table.saved);
}

TEST_F(Commands, SavedTableGoesStraightToTheMenu) {
    t.terminal.type("D");
    auto ending = exit_dialog(t.con, table, t.files);
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(cp437_to_utf8(row_text(t.terminal.frames.at(0), 2)).substr(0, 10), "  Exit to ");
}

TEST_F(Commands, ProgramPromptHandsOverOrEnds) {
    struct Case {
        const char* typed;
        Ending::Kind kind;
        const char* program;
    };
    for (Case c : {Case{"q47", Ending::Kind::RunProgram, "q47"},
                   {"  B:Q48", Ending::Kind::RunProgram, "B:Q48"},
                   {"", Ending::Kind::Exit, ""}}) {
        TestConsole local;
        local.terminal.type("p");
        local.terminal.answer(c.typed);
        auto ending = exit_dialog(local.con, table, local.files);
        ASSERT_TRUE(ending.has_value());
        EXPECT_EQ(ending->kind, c.kind) << c.typed;
        EXPECT_EQ(ending->text, c.program);
        EXPECT_EQ(local.row(4), "Insert Disk with Program into Drive");
        EXPECT_EQ(local.row(5), "Then type in the name of Program and press <Enter>.");
        EXPECT_EQ(local.row(6), *c.typed ? std::string(">? ") + c.typed : ">?");
    }
}

TEST_F(Commands, FailedSaveAtTheQuestionGoesBackToTheMainScreen) {
    make_unsaved_change();
    table.data_path = folder.file("gone/DATA1.SEQ");
    t.terminal.type("yk");
    EXPECT_FALSE(exit_dialog(t.con, table, t.files).has_value());
    EXPECT_EQ(t.row(11).substr(42, 13), "  NOT SAVED: ");
    EXPECT_FALSE(table.saved);
}

TEST_F(Commands, EraseThenExitAsksNothingAndLeavesTheFile) {
    t.terminal.type("eyxd");
    Ending ending = run_main_loop();
    EXPECT_EQ(ending.kind, Ending::Kind::Exit);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(on_disk(), original);
}

TEST_F(Commands, NoThenEscKeepsTheChangesAndXAsksAgain) {
    t.terminal.type("a");
    for (const char* line : {"150", "5", "QUI", "2"})
        t.terminal.answer(line);
    t.terminal.type("xn");
    t.terminal.press(Key(1, kEsc));
    t.terminal.type("x");
    run_main_loop();
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.slots[3], "5.00002150.00QUI");
    EXPECT_EQ(t.row(2).substr(0, 23), "    Do you wish to SAVE");
    EXPECT_EQ(on_disk(), original);
}

TEST_F(Commands, SaveThenExitGoesStraightToTheMenu) {
    make_unsaved_change();
    t.terminal.type("sxd");
    Ending ending = run_main_loop();
    EXPECT_EQ(ending.kind, Ending::Kind::Exit);
    EXPECT_EQ(on_disk(), format_data_text(table));
    for (const Screen& frame : t.terminal.frames)
        EXPECT_EQ(row_text(frame, 2).find("Do you wish"), std::string::npos);
}

}  // namespace
}  // namespace aspects::testing
