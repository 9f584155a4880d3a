// The drive answer on Windows: drive letters as DOS read them, letters of no drive,
// and folder paths typed in code page 437.
#include "platform/windows/drive_windows.h"

#include <gtest/gtest.h>

namespace aspects::testing {
namespace {

TEST(DriveAnswer, NamesDataFileAsDosDid) {
    // Drives C and B exist on this machine, A does not.
    const auto drive_exists = [](char letter) { return letter == 'B' || letter == 'C'; };
    struct Case {
        std::string answer;
        std::string location;
    };
    for (const Case& c : {Case{"B", "B:DATA1.SEQ"},
                          {"b", "B:DATA1.SEQ"},
                          {"B:", "B:DATA1.SEQ"},
                          {"  c:  ", "C:DATA1.SEQ"},
                          {"A", "DATA1.SEQ"},
                          {"a:", "DATA1.SEQ"},
                          {"", "DATA1.SEQ"},
                          {"   ", "DATA1.SEQ"},
                          {"C:\\Q47", "C:\\Q47\\DATA1.SEQ"},
                          {"C:\\Q47\\", "C:\\Q47\\DATA1.SEQ"},
                          {"D:\\", "D:\\DATA1.SEQ"},
                          {"..\\data", "..\\data\\DATA1.SEQ"},
                          {"C:Q47", "C:Q47\\DATA1.SEQ"},
                          {"BB", "BB\\DATA1.SEQ"},
                          {"1", "1\\DATA1.SEQ"},
                          {"\\\\server\\share", "\\\\server\\share\\DATA1.SEQ"},
                          // As Explorer's "Copy as path" gives a path: in quotes,
                          // the file's own path naming its folder.
                          {"\"C:\\My Charts\"", "C:\\My Charts\\DATA1.SEQ"},
                          {"'C:\\Q47'", "C:\\Q47\\DATA1.SEQ"},
                          {"\"C:\\Q47\\DATA1.SEQ\"", "C:\\Q47\\DATA1.SEQ"},
                          {"C:\\Q47\\data1.seq", "C:\\Q47\\DATA1.SEQ"},
                          {"D:/q47/Data1.Seq", "D:/q47/DATA1.SEQ"},
                          {"C:DATA1.SEQ", "C:DATA1.SEQ"},
                          {"DATA1.SEQ", "DATA1.SEQ"},
                          {"\"\"", "DATA1.SEQ"},
                          {"\"C:\\Q47", "\"C:\\Q47\\DATA1.SEQ"},  // no closing quote
                          {"C:\\XDATA1.SEQ", "C:\\XDATA1.SEQ\\DATA1.SEQ"},
                          {"C:\\DATA1.SEQ\\", "C:\\DATA1.SEQ\\DATA1.SEQ"},  // a folder of that name
                          {"C:\\\x8E"
                           "RA",
                           "C:\\\u00C4RA\\DATA1.SEQ"}})
        EXPECT_EQ(data_file_location(c.answer, drive_exists), c.location) << '"' << c.answer << '"';
}

TEST(DriveAnswer, AskAboutTheDriveOnlyForASingleLetter) {
    std::string asked;
    const auto drive_exists = [&](char letter) {
        asked += letter;
        return true;
    };
    (void)data_file_location("q:", drive_exists);
    (void)data_file_location("C:\\Q47", drive_exists);
    (void)data_file_location("", drive_exists);
    EXPECT_EQ(asked, "Q");
}

// A folder from the command line is a host path already, in UTF-8: only the name is
// joined to it.
TEST(DriveAnswer, AFolderFromTheCommandLineIsTakenAsItIs) {
    const struct {
        const char* folder;
        const char* location;
    } cases[] = {
        {"", "DATA1.SEQ"},
        {".", ".\\DATA1.SEQ"},
        {"D:", "D:DATA1.SEQ"},
        {"C:\\Q47", "C:\\Q47\\DATA1.SEQ"},
        {"C:\\Q47\\", "C:\\Q47\\DATA1.SEQ"},
        {"data/", "data/DATA1.SEQ"},
        {" B ", " B \\DATA1.SEQ"},
        {"Z:\\donn\u00e9es", "Z:\\donn\u00e9es\\DATA1.SEQ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_in_folder(c.folder), c.location) << '"' << c.folder << '"';
}

}  // namespace
}  // namespace aspects::testing
