// Erase, save and exit on scripted keys: their screens, the bytes a save writes,
// a failed save that keeps the edits, and every path of the exit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_screen.h"
#include "commands/erase.h"
#include "commands/exit_dialog.h"
#include "commands/save.h"
#include "console/word_wrap.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "platform_reasons.h"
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
        table.drive = folder.path();  // typed as a folder answer
        t.file.path = folder.file("DATA1.SEQ");
        original = format_data_text(table);
        folder.write("DATA1.SEQ", original);
        t.file.disk_text = original;  // as loaded from the file
    }
    std::string on_disk() const { return folder.read("DATA1.SEQ"); }
    void make_unsaved_change() {
        table.slots[2] = make_record({91, 7}, '4', "SQR");
        table.saved = false;
    }
    // An unsaved change saved from the main screen through the store, with a key ready
    // for a message that waits for one.
    bool save_change_through(FileStore& store) {
        make_unsaved_change();
        draw_main_screen(t.con, table);
        t.terminal.press("k");
        DataFile file{store, t.file.path, t.file.disk_text};
        return save_with_message(t.con, table, file);
    }
    Ending run_main_loop() {
        Ending ending = error_ending("the script ran out", kScriptEnded);
        run_until_script_ends([&] { ending = show_main_screen(t.con, table, t.file); });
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
    ASSERT_TRUE(save_with_message(t.con, table, t.file));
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
    table.drive = folder.file("gone");  // a folder that has gone since the load
    t.file.path = folder.file("gone/DATA1.SEQ");
    draw_main_screen(t.con, table);
    t.terminal.press("k");
    EXPECT_FALSE(save_with_message(t.con, table, t.file));
    const std::string message = "  NOT SAVED: " + std::string(kMissingFolderReason);
    EXPECT_EQ(t.row(11).substr(42), message);
    ASSERT_LE(message.size(), 38u);
    EXPECT_EQ(t.colours(11).substr(42),
              std::string(message.size(), 'H') + std::string(38 - message.size(), '.'));
    EXPECT_EQ(t.row(12), "");
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_TRUE(t.terminal.keys.empty());
    EXPECT_FALSE(table.saved);
    EXPECT_EQ(table.slots, edited.slots);
    EXPECT_EQ(on_disk(), original);
}

TEST_F(Commands, FailedSaveFromTheMainScreenRedrawsItAndCanBeTriedAgain) {
    make_unsaved_change();
    const std::string path = t.file.path;
    table.drive = folder.file("gone");  // a folder that has gone since the load
    t.file.path = folder.file("gone/DATA1.SEQ");
    t.terminal.type("sk");
    run_main_loop();
    EXPECT_EQ(t.row(11), "");  // drawn afresh: the reason is gone
    EXPECT_EQ(t.row(9).substr(40), "  SAVE ASPECTS       EXIT");
    table.drive = folder.path();
    t.file.path = path;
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
    auto ending = exit_dialog(t.con, table, t.file);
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
    auto ending = exit_dialog(t.con, table, t.file);
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(ending->status, 0);
    EXPECT_EQ(on_disk(), format_data_text(table));
    EXPECT_TRUE(table.saved);
}

TEST_F(Commands, SavedTableGoesStraightToTheMenu) {
    t.terminal.type("D");
    auto ending = exit_dialog(t.con, table, t.file);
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
        auto ending = exit_dialog(local.con, table, t.file);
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
    table.drive = folder.file("gone");  // a folder that has gone since the load
    t.file.path = folder.file("gone/DATA1.SEQ");
    t.terminal.type("yk");
    EXPECT_FALSE(exit_dialog(t.con, table, t.file).has_value());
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

// Another program's change to DATA1.SEQ since it was read: its ninth pass-through line.
std::string changed_by_another_program(const std::string& text) {
    const std::size_t last_line = text.rfind("\r\n", text.size() - 3) + 2;
    return text.substr(0, last_line) + "CHANGED BY Q-47\r\n";
}

TEST_F(Commands, AFileChangedOnDiskIsKeptUnlessYIsPressed) {
    for (const Key& key : {Key("N"), Key("n"), Key(1, kEsc), Key(1, kEnter), scan_key(72)}) {
        TestConsole local;
        make_unsaved_change();
        const AspectTable edited = table;
        const std::string theirs = changed_by_another_program(original);
        folder.write("DATA1.SEQ", theirs);
        draw_main_screen(local.con, table);
        local.terminal.press(key);
        EXPECT_FALSE(save_with_message(local.con, table, t.file));
        EXPECT_EQ(local.row(11).substr(42), "  FILE CHANGED ON DISK. SAVE (Y/N)?");
        EXPECT_EQ(local.colours(11).substr(42), std::string(35, 'H') + "...");
        EXPECT_EQ(local.terminal.beeps, 1);
        EXPECT_TRUE(local.terminal.keys.empty());
        EXPECT_EQ(on_disk(), theirs);
        EXPECT_FALSE(table.saved);
        EXPECT_EQ(table.slots, edited.slots);
        EXPECT_EQ(t.file.disk_text, original);
    }
}

TEST_F(Commands, AFileChangedOnDiskIsWrittenOverAfterY) {
    for (const char* yes : {"Y", "y"}) {
        TestConsole local;
        make_unsaved_change();
        folder.write("DATA1.SEQ", changed_by_another_program(original));
        draw_main_screen(local.con, table);
        local.terminal.type(yes);
        ASSERT_TRUE(save_with_message(local.con, table, t.file));
        EXPECT_EQ(on_disk(), format_data_text(table));
        EXPECT_EQ(t.file.disk_text, on_disk());
        EXPECT_TRUE(table.saved);
        // The save's message stood while the lock was taken and the file checked; the
        // question over it, with its beep, and while the key is awaited; then the
        // question was covered, and the message stood while the file was written, and
        // was covered in turn.
        ASSERT_EQ(local.terminal.frames.size(), 4u);
        EXPECT_EQ(local.terminal.frames_at_beeps, std::vector<std::size_t>{2});
        EXPECT_EQ(cp437_to_utf8(row_text(local.terminal.frames[0], 11).substr(42, 19)),
                  "  SAVING ASPECTS...");
        EXPECT_EQ(cp437_to_utf8(row_text(local.terminal.frames[1], 11).substr(42, 35)),
                  "  FILE CHANGED ON DISK. SAVE (Y/N)?");
        const Screen& saving = local.terminal.frames[3];
        EXPECT_EQ(cp437_to_utf8(row_text(saving, 11).substr(42)),
                  "  SAVING ASPECTS..." + std::string(19, ' '));
        EXPECT_EQ(row_colours(saving, 11).substr(42), std::string(19, 'H') + std::string(19, '.'));
        EXPECT_EQ(local.row(11), "");
        EXPECT_EQ(local.colours(11).substr(42), std::string(38, '.'));
        EXPECT_EQ(local.screen().row, 11);
        EXPECT_EQ(local.screen().column, 62);
        // What was saved is the file now: the next save asks nothing.
        make_unsaved_change();
        EXPECT_TRUE(save_with_message(local.con, table, t.file));
        EXPECT_EQ(local.terminal.beeps, 1);
    }
}

TEST_F(Commands, NAtTheChangedFileRedrawsTheMainScreenAndAtTheExitQuestionToo) {
    make_unsaved_change();
    const std::string theirs = changed_by_another_program(original);
    folder.write("DATA1.SEQ", theirs);
    t.terminal.type("sn");
    run_main_loop();
    EXPECT_EQ(t.row(11), "");  // drawn afresh
    EXPECT_EQ(t.row(9).substr(40), "  SAVE ASPECTS       EXIT");

    TestConsole local;
    local.terminal.type("yn");
    EXPECT_FALSE(exit_dialog(local.con, table, t.file).has_value());
    EXPECT_EQ(local.row(11).substr(42), "  FILE CHANGED ON DISK. SAVE (Y/N)?");
    EXPECT_EQ(on_disk(), theirs);
    EXPECT_FALSE(table.saved);
}

TEST_F(Commands, AFileThatVanishedIsSimplyWritten) {
    make_unsaved_change();
    std::filesystem::remove(t.file.path);
    ASSERT_TRUE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(t.terminal.beeps, 0);
    EXPECT_EQ(on_disk(), format_data_text(table));
}

TEST_F(Commands, AFileThatCannotBeReadBackIsNotWrittenOver) {
    make_unsaved_change();
    std::filesystem::remove(t.file.path);
    std::filesystem::create_directory(t.file.path);
    t.terminal.press("k");
    EXPECT_FALSE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(t.row(11).substr(42), "  NOT SAVED: not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(t.file.path));
    EXPECT_FALSE(table.saved);
}

// The store's replacement with the given outcome and reason: a failure writes nothing,
// a save said not to be durable writes what the real store writes.
struct OutcomeStore : FileStore {
    FileStore& real;
    FileWrite::Status status;
    std::string reason;
    OutcomeStore(FileStore& store, FileWrite::Status outcome, std::string why)
        : real(store), status(outcome), reason(std::move(why)) {}
    DataLookup data_path(std::string_view drive) override { return real.data_path(drive); }
    DataLookup data_path_at(const std::string& path) override { return real.data_path_at(path); }
    FileRead read(const std::string& path) override { return real.read(path); }
    FileWrite replace(const std::string& path, std::string_view bytes) override {
        if (status == FileWrite::Status::Failed)
            return {status, reason};
        FileWrite written = real.replace(path, bytes);
        if (written.status == FileWrite::Status::Written)
            written = {status, reason};
        return written;
    }
    SaveLock lock_for_save(const std::string& path) override { return real.lock_for_save(path); }
    void unlock_save() override { real.unlock_save(); }
};

// The system gives its reason in UTF-8; the screen shows it in code page 437, with "?"
// for what code page 437 lacks.
TEST_F(Commands, TheSystemsReasonIsShownInCodePage437) {
    OutcomeStore unsynced(t.files, FileWrite::Status::WrittenNotDurable,
                          "Acc\u00e8s refus\u00e9. \u2713");
    ASSERT_TRUE(save_change_through(unsynced));
    const std::string shown = "  SAVED; NOT SYNCED: Acc\x8As refus\x82. ?";
    EXPECT_EQ(row_text(t.terminal.frames.back(), 11).substr(42, shown.size()), shown);
}

// The reason is never cut: it goes on at column 43 of the rows below, broken at its
// spaces, as that of a failed save does, and all of it is covered once a key has been
// pressed.
TEST_F(Commands, ASaveThatCouldNotBeSyncedIsASaveAndSaysSoInFull) {
    const struct {
        const char* reason;
        std::vector<std::string> rows;  // from row 11, column 43
    } cases[] = {
        {"EIO", {"  SAVED; NOT SYNCED: EIO"}},
        {"Input/output error", {"  SAVED; NOT SYNCED: Input/output", "error"}},
        {"Remote I/O error on a long way to the disk, and further on still",
         {"  SAVED; NOT SYNCED: Remote I/O error", "on a long way to the disk, and further",
          "on still"}},
        // A path longer than the row breaks after a folder's name.
        {"/srv/shared/astrology/charts/Q47/DATA1.SEQ",
         {"  SAVED; NOT SYNCED:", "/srv/shared/astrology/charts/Q47/", "DATA1.SEQ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TestConsole local;
        OutcomeStore unsynced(local.files, FileWrite::Status::WrittenNotDurable, c.reason);
        DataFile file{unsynced, t.file.path, t.file.disk_text};
        make_unsaved_change();
        draw_main_screen(local.con, table);
        local.terminal.press("k");
        ASSERT_TRUE(save_with_message(local.con, table, file));
        EXPECT_TRUE(table.saved);
        EXPECT_EQ(on_disk(), format_data_text(table));
        EXPECT_EQ(file.disk_text, on_disk());
        t.file.disk_text = file.disk_text;  // as the next case's save finds it
        EXPECT_EQ(local.terminal.beeps, 1);
        EXPECT_TRUE(local.terminal.keys.empty());
        // The warning stood, highlighted, while the key was awaited.
        const Screen& warning = local.terminal.frames.back();
        const int last = 11 + static_cast<int>(c.rows.size()) - 1;
        for (int row = 11; row <= last; ++row) {
            const std::string& shown = c.rows[static_cast<std::size_t>(row - 11)];
            EXPECT_EQ(cp437_to_utf8(row_text(warning, row).substr(42, shown.size())), shown)
                << "row " << row;
            EXPECT_EQ(row_colours(warning, row).substr(42),
                      std::string(shown.size(), 'H') + std::string(38 - shown.size(), '.'))
                << "row " << row;
        }
        EXPECT_EQ(row_text(warning, last + 1), row_text(local.terminal.frames.front(), last + 1));
        // Then all of it was covered, and the cursor stands where a save leaves it.
        for (int row = 11; row <= last; ++row) {
            EXPECT_EQ(local.row(row), "") << "row " << row;
            EXPECT_EQ(row_colours(local.screen(), row), std::string(kColumns, '.'));
        }
        EXPECT_EQ(local.screen().row, 11);
        EXPECT_EQ(local.screen().column, 62);
    }
}

// A failed save's reason breaks at its spaces, a path after a folder's name; its first
// row covers all of the save message, however short the row.
TEST_F(Commands, AFailedSavesReasonWrapsAtSpacesAndCoversTheSaveMessage) {
    OutcomeStore failing(t.files, FileWrite::Status::Failed,
                         "C:\\Users\\Astrologer\\Q47\\ASP0A1B2C.TMP: Access is denied.");
    EXPECT_FALSE(save_change_through(failing));
    const Screen& shown = t.terminal.frames.back();
    const std::vector<std::string> rows = {
        "  NOT SAVED:" + std::string(7, ' '),
        "C:\\Users\\Astrologer\\Q47\\ASP0A1B2C.TMP:", "Access is denied."};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = 11 + static_cast<int>(i);
        EXPECT_EQ(row_text(shown, row).substr(42), rows[i] + std::string(38 - rows[i].size(), ' '))
            << "row " << row;
        EXPECT_EQ(row_colours(shown, row).substr(42),
                  std::string(rows[i].size(), 'H') + std::string(38 - rows[i].size(), '.'))
            << "row " << row;
    }
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(on_disk(), original);
}

// A reason of as many rows as there are below the message, 14 or 15 of them (rows 11
// to 25), shows whole; a longer one loses its middle and still ends where it ends,
// on row 25, never cut there.
TEST_F(Commands, AFailedSavesLongReasonFitsTheRowsBelowTheMessageAndShowsItsEnd) {
    // Word i of 38 characters fills row 11 + i; the first row is "  NOT SAVED:".
    const auto word = [](int i) {
        return std::string(1, static_cast<char>('A' + i)) + std::string(37, 'w');
    };
    for (const int rows : {14, 15, 16, 20}) {
        std::vector<std::string> words;
        std::string reason;
        for (int i = 1; i < rows; ++i) {
            words.push_back(i + 1 < rows ? word(i) : word(i).substr(0, 34) + "LAST");
            reason += (i > 1 ? " " : "") + words.back();
        }
        OutcomeStore failing(t.files, FileWrite::Status::Failed, reason);
        EXPECT_FALSE(save_change_through(failing));
        const Screen& shown = t.terminal.frames.back();
        EXPECT_EQ(row_text(shown, 11).substr(42, 12), "  NOT SAVED:") << rows << " rows";
        const int last = std::min(rows, 15) + 10;
        EXPECT_EQ(row_text(shown, last).substr(76), "LAST") << rows << " rows";
        bool shortened = false;
        for (int row = 12; row <= last; ++row) {
            const std::string text = row_text(shown, row).substr(42);
            EXPECT_EQ(row_colours(shown, row).substr(42, 1), "H") << rows << " rows, row " << row;
            shortened = shortened || text.find(kEllipsis) != std::string::npos;
            if (rows <= 15) {
                EXPECT_EQ(text, words[static_cast<std::size_t>(row - 12)])
                    << rows << " rows, row " << row;
            }
        }
        EXPECT_EQ(shortened, rows > 15) << rows << " rows";
        t.terminal.frames.clear();
    }
}

// A memory store whose file another program changes each time the save gives its lock
// back, as often as `changes` says: what it writes while the question stands.
struct ChangingStore : MemoryStore {
    int changes = 0;
    void unlock_save() override {
        MemoryStore::unlock_save();
        if (changes > 0) {
            --changes;
            files["d/DATA1.SEQ"].text += "X";
        }
    }
};

// The save holds the lock from its check to its replace, and never while it waits for
// a key: the question is asked with the lock given back, and the check is made again
// under the lock after Y. What another program wrote while the question stood is asked
// about in turn.
TEST_F(Commands, TheSaveHoldsItsLockFromTheCheckToTheReplaceAndAsksWithoutIt) {
    // The read after the replace learns who the file is now.
    const std::vector<std::string> once = {"lock d/DATA1.SEQ", "read d/DATA1.SEQ",
                                           "replace d/DATA1.SEQ", "read d/DATA1.SEQ", "unlock"};
    const std::vector<std::string> asked = {"lock d/DATA1.SEQ", "read d/DATA1.SEQ", "unlock"};
    const auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* label;
        bool changed;  // by another program since the load
        int changes;   // while the question stands
        const char* keys;
        bool saved;
        std::vector<std::string> calls;
        int questions;
    } cases[] = {
        {"unchanged", false, 0, "", true, once, 0},
        {"changed, then Y", true, 0, "y", true, then(asked, once), 1},
        {"changed, then N", true, 0, "n", false, asked, 1},
        {"changed again while asked", true, 1, "yy", true, then(then(asked, asked), once), 2},
        {"and N the second time", true, 1, "yn", false, then(asked, asked), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestConsole local;
        ChangingStore store;
        store.found = "d/DATA1.SEQ";
        store.files["d/DATA1.SEQ"] = {c.changed ? changed_by_another_program(original) : original,
                                      "1"};
        store.changes = c.changes;
        DataFile file{store, "d/DATA1.SEQ", original};
        make_unsaved_change();
        draw_main_screen(local.con, table);
        local.terminal.type(c.keys);
        EXPECT_EQ(save_with_message(local.con, table, file), c.saved);
        EXPECT_EQ(store.calls, c.calls);
        EXPECT_EQ(local.terminal.beeps, c.questions);
        EXPECT_TRUE(local.terminal.keys.empty());
        EXPECT_EQ(store.replaced.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(table.saved, c.saved);
    }
}

// A memory store whose name another program points at a third folder once, when the
// save gives its lock back for the question.
struct RepointedStore : MemoryStore {
    bool repointed = false;
    void unlock_save() override {
        MemoryStore::unlock_save();
        if (!repointed) {
            repointed = true;
            places["d/DATA1.SEQ"] = {"q49", "/q49/DATA1.SEQ"};
        }
    }
};

// A name that now leads to another file is asked about, naming that file, before the
// save writes there; pointed elsewhere again while the question stands, it is asked
// about again, naming the new one.
TEST_F(Commands, ANameThatNowLeadsElsewhereIsAskedAboutAgainWhenItMovesOn) {
    for (const char* keys : {"yy", "yn", "n"}) {
        SCOPED_TRACE(keys);
        TestConsole local;
        RepointedStore store;
        store.found = "d/DATA1.SEQ";
        store.files["d/DATA1.SEQ"] = {original, "2"};
        store.places["d/DATA1.SEQ"] = {"q48", "/q48/DATA1.SEQ"};
        DataFile file{store, "d/DATA1.SEQ", original, "1", "q47"};
        make_unsaved_change();
        draw_main_screen(local.con, table);
        local.terminal.type(keys);
        const bool saved = save_with_message(local.con, table, file);
        EXPECT_EQ(saved, std::string(keys) == "yy");
        EXPECT_EQ(store.replaced.size(), saved ? 1u : 0u);
        const std::vector<std::string> asked = {"/q48/DATA1.SEQ", "/q49/DATA1.SEQ"};
        ASSERT_EQ(local.terminal.frames_at_beeps.size(), std::string(keys).size());
        for (std::size_t i = 0; i < local.terminal.frames_at_beeps.size(); ++i) {
            const Screen& shown = local.terminal.frames[local.terminal.frames_at_beeps[i] - 1];
            EXPECT_EQ(cp437_to_utf8(row_text(shown, 11).substr(42)),
                      "  DATA1.SEQ NOW LEADS TO ANOTHER FILE,");
            EXPECT_EQ(cp437_to_utf8(row_text(shown, 12).substr(42)),
                      asked[i] + ". SAVE (Y/N)?" + std::string(38 - asked[i].size() - 13, ' '));
        }
        EXPECT_EQ(file.place, saved ? "q49" : "q47");
    }
}

// The file a name now leads to is named as every message names a path: a newline in
// it is shown as an escape, and the question keeps to its rows.
TEST_F(Commands, TheFileANameNowLeadsToIsNamedWithoutItsControls) {
    TestConsole local;
    MemoryStore store;
    store.found = "d/DATA1.SEQ";
    store.files["d/DATA1.SEQ"] = {original, "2"};
    store.places["d/DATA1.SEQ"] = {"q48", "/q\n8/DATA1.SEQ"};
    DataFile file{store, "d/DATA1.SEQ", original, "1", "q47"};
    make_unsaved_change();
    draw_main_screen(local.con, table);
    local.terminal.type("n");
    EXPECT_FALSE(save_with_message(local.con, table, file));
    ASSERT_EQ(local.terminal.frames_at_beeps.size(), 1u);
    const Screen& shown = local.terminal.frames[local.terminal.frames_at_beeps[0] - 1];
    EXPECT_EQ(cp437_to_utf8(row_text(shown, 12).substr(42)),
              "'/q'$'\\n''8/DATA1.SEQ'. SAVE (Y/N)?   ");
}

// A memory store where DATA1.SEQ is made anew by another copy at once, as on Windows,
// where no lock is had on a file not yet there: the move of this save's new file finds
// the name taken, and nothing is written.
struct MadeMeanwhileStore : MemoryStore {
    std::string theirs;
    FileWrite replace(const std::string& path, std::string_view bytes) override {
        if (files.count(path) == 0) {
            calls.push_back("replace " + path);
            files[path] = {theirs, "theirs"};
            return {FileWrite::Status::Failed, "another program saved it meanwhile"};
        }
        return MemoryStore::replace(path, bytes);
    }
};

// A DATA1.SEQ that another copy made while this one made it too is checked again and
// asked about, as any file changed on disk: N keeps the other copy's table and every
// edit, Y writes this one's.
TEST_F(Commands, AFileMadeByAnotherCopyMeanwhileIsAskedAbout) {
    for (const char* key : {"n", "y"}) {
        SCOPED_TRACE(key);
        TestConsole local;
        MadeMeanwhileStore store;
        store.found = "d/DATA1.SEQ";
        store.theirs = changed_by_another_program(original);
        DataFile file{store, "d/DATA1.SEQ", ""};  // none when loaded
        make_unsaved_change();
        const AspectTable edited = table;
        draw_main_screen(local.con, table);
        local.terminal.type(key);
        EXPECT_EQ(save_with_message(local.con, table, file), *key == 'y');
        ASSERT_EQ(local.terminal.frames_at_beeps.size(), 1u);
        const Screen& asked = local.terminal.frames[local.terminal.frames_at_beeps[0] - 1];
        EXPECT_EQ(cp437_to_utf8(row_text(asked, 11).substr(42, 35)),
                  "  FILE CHANGED ON DISK. SAVE (Y/N)?");
        EXPECT_EQ(store.files["d/DATA1.SEQ"].text,
                  *key == 'y' ? format_data_text(edited) : store.theirs);
        EXPECT_EQ(table.slots, edited.slots);
        EXPECT_EQ(table.saved, *key == 'y');
    }
}

// A memory store that runs `at_lock` as the save asks for its lock.
struct WatchedLockStore : MemoryStore {
    std::function<void()> at_lock;
    SaveLock lock_for_save(const std::string& path) override {
        at_lock();
        return MemoryStore::lock_for_save(path);
    }
};

// The save message stands on the screen while the save waits for another copy's lock,
// which may take seconds, and again while it waits after Y: the key was taken.
TEST_F(Commands, TheSaveMessageStandsWhileTheLockIsWaitedFor) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "asked first" : "unchanged");
        TestConsole local;
        WatchedLockStore store;
        std::vector<std::string> rows;
        store.at_lock = [&] {
            rows.push_back(local.terminal.frames.empty()
                               ? std::string()
                               : row_text(local.terminal.frames.back(), 11).substr(42, 19));
        };
        store.found = "d/DATA1.SEQ";
        store.files["d/DATA1.SEQ"] = {changed ? changed_by_another_program(original) : original,
                                      "1"};
        DataFile file{store, "d/DATA1.SEQ", original};
        make_unsaved_change();
        draw_main_screen(local.con, table);
        local.terminal.type(changed ? "y" : "");
        EXPECT_TRUE(save_with_message(local.con, table, file));
        EXPECT_EQ(rows, std::vector<std::string>(changed ? 2 : 1, "  SAVING ASPECTS..."));
    }
}

// A lock that cannot be had writes nothing and keeps every edit, with the reason, as
// any failed save; where the file system keeps no locks the save goes on without one.
TEST_F(Commands, ALockNotHadWritesNothingAndNoLocksSavesAsBefore) {
    const struct {
        SaveLock lock;
        bool saved;
        const char* row;
    } cases[] = {
        {{SaveLock::Status::Failed, kLockedElsewhere},
         false,
         "  NOT SAVED: locked by another program"},
        {{SaveLock::Status::Failed, "Input/output error"},
         false,
         "  NOT SAVED: Input/output error"},
        {{SaveLock::Status::Unlocked, {}}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TestConsole local;
        testing::MemoryStore store;
        store.found = "d/DATA1.SEQ";
        store.files["d/DATA1.SEQ"] = {original, "1"};
        store.lock = c.lock;
        DataFile file{store, "d/DATA1.SEQ", original};
        make_unsaved_change();
        const AspectTable edited = table;
        draw_main_screen(local.con, table);
        local.terminal.press("k");
        EXPECT_EQ(save_with_message(local.con, table, file), c.saved);
        EXPECT_EQ(store.replaced.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(table.saved, c.saved);
        EXPECT_EQ(table.slots, edited.slots);
        EXPECT_EQ(file.disk_text, c.saved ? format_data_text(table) : original);
        EXPECT_EQ(local.row(11).substr(std::min<std::size_t>(42, local.row(11).size())), c.row);
        // Nothing is given back that was not held.
        EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "unlock"), 0);
    }
}

}  // namespace
}  // namespace aspects::testing
