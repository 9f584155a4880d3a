// A DATA1.SEQ renamed to another letter case by another program since the load, on a
// file system where case tells names apart: that file is the table, checked and
// written, and no second file is made beside it. And one of another case made beside
// the loaded file: the loaded file is still the table, and the save says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/save.h"
#include "data/data_file.h"
#include "data/data_text.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

TEST(CaseRename, TheRenamedFileIsTheOneCheckedAndSaved) {
    TestConsole t;
    TempFolder folder;
    AspectTable table = table_of({{60, 6, '3', "SXT"}, {90, 7, '4', "SQR"}});
    table.drive = folder.path();  // typed as a folder answer
    folder.write("data1.seq", format_data_text(table));
    t.file.path = folder.file("data1.seq");  // as loaded
    t.file.disk_text = format_data_text(table);
    std::filesystem::rename(folder.file("data1.seq"), folder.file("Data1.Seq"));

    table.slots[2] = make_record({91, 7}, '4', "SQR");
    table.saved = false;
    ASSERT_TRUE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(t.terminal.beeps, 0);  // its bytes are as loaded: nothing is asked
    EXPECT_EQ(folder.listing(), "Data1.Seq");
    EXPECT_EQ(folder.read("Data1.Seq"), format_data_text(table));
    EXPECT_EQ(t.file.path, folder.file("Data1.Seq"));

    // Renamed once more, and changed by the other program on the way: the question,
    // and N keeps their file.
    std::filesystem::rename(folder.file("Data1.Seq"), folder.file("DATA1.SEQ"));
    const std::string theirs = t.file.disk_text + "CHANGED BY Q-47\r\n";
    folder.write("DATA1.SEQ", theirs);
    table.slots[1] = make_record({61, 6}, '3', "SXT");
    table.saved = false;
    t.terminal.press("n");
    EXPECT_FALSE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
    EXPECT_EQ(folder.read("DATA1.SEQ"), theirs);
}

// Loaded as data1.seq; another program then makes DATA1.SEQ beside it. The table is
// data1.seq's: it is checked and written, nothing is asked about the other file, and
// the save says that the two names differ only in case. Once data1.seq is gone, the
// save goes to DATA1.SEQ, asking first, as its bytes are not the table's.
TEST(CaseRename, ASecondNameInAnotherCaseIsNotTheOneSaved) {
    TestConsole t;
    TempFolder folder;
    AspectTable table = table_of({{60, 6, '3', "SXT"}, {90, 7, '4', "SQR"}});
    const std::string drive = folder.path();
    folder.write("data1.seq", format_data_text(table));
    init_table(table);
    table.drive = drive;
    ASSERT_EQ(load_data_file(table, t.file), Outcome::done());
    const std::string theirs = " 0 \r\n" + std::string(180, '0') + "\r\nQ-47'S OWN\r\n" +
                               "2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
    folder.write("DATA1.SEQ", theirs);

    table.slots[2] = make_record({91, 7}, '4', "SQR");
    table.saved = false;
    t.terminal.press("k");
    ASSERT_TRUE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(folder.read("data1.seq"), format_data_text(table));
    EXPECT_EQ(folder.read("DATA1.SEQ"), theirs);
    EXPECT_EQ(t.file.path, folder.file("data1.seq"));
    // No question; the note, with its beep, stood until the key.
    EXPECT_EQ(t.terminal.beeps, 1);
    EXPECT_TRUE(t.terminal.keys.empty());
    const Screen& note = t.terminal.frames.back();
    const char* rows[] = {"  SAVED TO data1.seq, NOT TO", "DATA1.SEQ: THE NAMES DIFFER ONLY IN",
                          "CASE"};
    for (int row = 11; row <= 13; ++row) {
        std::string shown = cp437_to_utf8(row_text(note, row).substr(42));
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, rows[row - 11]) << "row " << row;
    }
    for (int row = 11; row <= 13; ++row)
        EXPECT_EQ(t.row(row), "") << "covered after the key, row " << row;

    std::filesystem::remove(folder.file("data1.seq"));
    table.slots[1] = make_record({61, 6}, '3', "SXT");
    table.saved = false;
    t.terminal.press("y");
    ASSERT_TRUE(save_with_message(t.con, table, t.file));
    EXPECT_EQ(t.terminal.beeps, 2);  // FILE CHANGED ON DISK, and Y
    EXPECT_EQ(cp437_to_utf8(row_text(t.terminal.frames.back(), 11).substr(42, 19)),
              "  SAVING ASPECTS...");
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
    EXPECT_EQ(folder.read("DATA1.SEQ"), format_data_text(table));
    EXPECT_EQ(t.file.path, folder.file("DATA1.SEQ"));
}

}  // namespace
}  // namespace aspects::testing
