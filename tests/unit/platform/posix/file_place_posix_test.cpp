// The save of a DATA1.SEQ whose name now leads to another file than the one loaded: a
// link in its path pointed at another folder, or the folder swapped for another, is
// asked about first, naming the file; a file that another program put in the loaded
// one's place, or deleted, is saved as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/save.h"
#include "data/data_text.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

namespace fs = std::filesystem;

// What is done between the load and the save, in a folder that holds q47 and q48, each
// with a DATA1.SEQ of the same bytes, and current -> q47, through which the file loads.
enum class Since { Nothing, LinkRepointed, LinkToEmptyFolder, FolderSwapped, PutInPlace, Deleted };

TEST(FilePlace, ANameThatLeadsToAnotherFileIsAskedAboutAndNamed) {
    const struct {
        const char* label;
        Since since;
        const char* other;  // the folder the name leads to at the save, when asked
    } cases[] = {
        {"nothing", Since::Nothing, nullptr},
        {"the link pointed at another folder", Since::LinkRepointed, "q48"},
        {"the link pointed at a folder without the file", Since::LinkToEmptyFolder, "empty"},
        {"the folder swapped for another", Since::FolderSwapped, "q47"},
        {"another program's save by rename, the same bytes", Since::PutInPlace, nullptr},
        {"the file deleted", Since::Deleted, nullptr},
    };
    for (const auto& c : cases) {
        for (const char* key : {"n", "y"}) {
            SCOPED_TRACE(std::string(c.label) + ", " + key);
            TempFolder folder;
            const std::string old_table = format_data_text(table_of({{90, 7, '4', "SQR"}}));
            for (const char* name : {"q47", "q48", "empty"})
                fs::create_directory(folder.file(name));
            write_bytes(folder.file("q47/DATA1.SEQ"), old_table);
            write_bytes(folder.file("q48/DATA1.SEQ"), old_table);
            fs::create_directory_symlink("q47", folder.file("current"));

            TestConsole t;
            AspectTable table = table_of({});
            table.drive = folder.file("current");
            ASSERT_FALSE(load_data_file(table, t.file).failed());
            const std::string loaded_real = fs::canonical(folder.file("q47/DATA1.SEQ")).string();
            switch (c.since) {
                case Since::Nothing:
                    break;
                case Since::LinkRepointed:
                case Since::LinkToEmptyFolder:
                    fs::remove(folder.file("current"));
                    fs::create_directory_symlink(c.since == Since::LinkRepointed ? "q48" : "empty",
                                                 folder.file("current"));
                    break;
                case Since::FolderSwapped:
                    fs::rename(folder.file("q47"), folder.file("old"));
                    fs::rename(folder.file("q48"), folder.file("q47"));
                    break;
                case Since::PutInPlace:
                    write_bytes(folder.file("q47/new"), old_table);
                    fs::rename(folder.file("q47/new"), folder.file("q47/DATA1.SEQ"));
                    break;
                case Since::Deleted:
                    fs::remove(folder.file("q47/DATA1.SEQ"));
                    break;
            }
            const std::string where =
                c.other == nullptr ? loaded_real
                                   : fs::canonical(folder.file(c.other)).string() + "/DATA1.SEQ";
            table = table_of({{60, 6, '3', "SXT"}});
            table.drive = folder.file("current");
            table.saved = false;
            t.terminal.type(key);
            t.terminal.press("k");  // for any note after the save
            const bool saved = save_with_message(t.con, table, t.file);
            const std::string ours = format_data_text(table);
            if (c.other == nullptr) {
                EXPECT_TRUE(saved);
                EXPECT_EQ(t.terminal.beeps, 0);
                EXPECT_EQ(read_bytes(loaded_real), ours);
                continue;
            }
            // The question names the file the name leads to now, wrapped from row 11 at
            // spaces or after a folder's name: the rows hold its words in order.
            const auto without_spaces = [](const std::string& text) {
                std::string left;
                for (char ch : text)
                    if (ch != ' ')
                        left += ch;
                return left;
            };
            ASSERT_EQ(t.terminal.frames_at_beeps.size(), 1u);
            const Screen& asked = t.terminal.frames.at(t.terminal.frames_at_beeps[0] - 1);
            std::string shown;
            for (int row = 11; row <= 25; ++row)
                shown += row_text(asked, row).substr(42);
            EXPECT_NE(without_spaces(shown).find(without_spaces(
                          "DATA1.SEQ NOW LEADS TO ANOTHER FILE, " + where + ". SAVE (Y/N)?")),
                      std::string::npos)
                << shown;
            EXPECT_EQ(t.terminal.beeps, 1);
            EXPECT_EQ(saved, *key == 'y');
            EXPECT_EQ(read_bytes(where) == ours, *key == 'y');
            if (c.since != Since::FolderSwapped) {
                EXPECT_EQ(read_bytes(loaded_real), old_table);
            }
            if (*key == 'y') {
                // That file is the one from now on: the next save asks nothing.
                table.saved = false;
                EXPECT_TRUE(save_with_message(t.con, table, t.file));
                EXPECT_EQ(t.terminal.beeps, 1);
            }
        }
    }
}

}  // namespace
}  // namespace aspects::testing
