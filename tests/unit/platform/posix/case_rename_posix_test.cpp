// A DATA1.SEQ renamed to another letter case by another program since the load, on a
// file system where case tells names apart: that file is the table, checked and
// written, and no second file is made beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/save.h"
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

}  // namespace
}  // namespace aspects::testing
