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

}  // namespace
}  // namespace aspects::testing
