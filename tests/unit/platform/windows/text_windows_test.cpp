// Text at the Win32 edge: UTF-8 and UTF-16 both ways, the system's messages without
// their line ends, and codes that have no message.
#include "platform/windows/text_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace aspects::testing {
namespace {

TEST(WindowsText, Utf8AndUtf16RoundTrip) {
    // Each hex escape is followed by a character that is no hex digit, or the escape would swallow
    // it. The last character lies above U+FFFF, so it takes four bytes in UTF-8 and a surrogate
    // pair in Windows' 16-bit wchar_t.
    const std::string utf8 = "C:\\\xc3\x84ra\\d\xc3\xa9j\xc3\xa0 \xe2\x95\x94\xf0\x9f\x98\x80";
    const std::wstring wide = to_wide(utf8);
    EXPECT_EQ(wide, L"C:\\\u00C4ra\\d\u00E9j\u00E0 \u2554\U0001F600");
    EXPECT_EQ(to_utf8(wide), utf8);
    EXPECT_EQ(to_wide(""), L"");
    EXPECT_EQ(to_utf8(L""), "");
}

TEST(WindowsText, SystemMessagesComeWithoutTheirLineEnd) {
    const std::string message = system_message(2);  // ERROR_FILE_NOT_FOUND
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.back(), '\n');
    EXPECT_NE(message.back(), '\r');
    EXPECT_NE(message.back(), ' ');
    // A code without a message comes back as "error " and its number, so finding that here would
    // mean the system's text was not looked up.
    EXPECT_EQ(message.find("error "), std::string::npos) << message;
}

TEST(WindowsText, CodesWithoutAMessageAreGivenInFigures) {
    EXPECT_EQ(system_message(0xC000001Dul), "error 0xC000001D");
    EXPECT_EQ(system_message(65000), "error 65000");
}

TEST(WindowsText, AnInsertOfAMessageIsItsSubject) {
    // The system's text for this code holds the insert %1, which the second argument fills.
    const std::string message = system_message(ERROR_BAD_EXE_FORMAT, "BROKEN");
    EXPECT_EQ(message.find('%'), std::string::npos) << message;
    EXPECT_NE(message.find("BROKEN"), std::string::npos) << message;
    EXPECT_EQ(system_message(ERROR_BAD_EXE_FORMAT).find('%'), std::string::npos);
}

}  // namespace
}  // namespace aspects::testing
