// Paths beyond the plain form's limit take the \\?\ form, drive paths and shares alike,
// with the system's separators; shorter and relative paths stay as they are; and the
// plain form comes back whole. A path splits into its folder, separator kept, and name.
#include "platform/windows/long_paths_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace aspects::testing {
namespace {

TEST(WindowsLongPaths, LongPathsTakeTheirLongForm) {
    const std::wstring folder = L"C:\\" + std::wstring(300, L'f');
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'f');
    // The limit: a path of 247 characters is plain, one of 248 is not.
    const std::wstring at_limit = L"C:\\" + std::wstring(245, L'g');
    const std::wstring below_limit = L"C:\\" + std::wstring(244, L'g');
    struct Case {
        std::wstring path, long_form;
    };
    const Case cases[] = {
        {L"C:\\Q47\\DATA1.SEQ", L"C:\\Q47\\DATA1.SEQ"},
        {L"DATA1.SEQ", L"DATA1.SEQ"},
        {below_limit, below_limit},
        {at_limit, L"\\\\?\\" + at_limit},
        {folder, L"\\\\?\\" + folder},
        {L"C:/" + std::wstring(300, L'f') + L"/x", L"\\\\?\\" + folder + L"\\x"},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'f')},
        {L"\\\\?\\" + folder, L"\\\\?\\" + folder},
        {std::wstring(300, L'f'), std::wstring(300, L'f')},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(long_path_form(c.path), c.long_form) << "case " << i;
        if (c.path.find(L'/') == std::wstring::npos) {
            EXPECT_EQ(plain_path(long_path_form(c.path)), plain_path(c.path)) << "case " << i;
        }
    }
}

TEST(WindowsLongPaths, ThePlainFormDropsTheLongPrefix) {
    struct Case {
        std::wstring path, plain;
    };
    for (const Case& c : {Case{L"\\\\?\\Z:\\tmp\\DATA1.SEQ", L"Z:\\tmp\\DATA1.SEQ"},
                          {L"\\\\?\\UNC\\srv\\q\\DATA1.SEQ", L"\\\\srv\\q\\DATA1.SEQ"},
                          {L"\\\\srv\\q\\DATA1.SEQ", L"\\\\srv\\q\\DATA1.SEQ"},
                          {L"C:\\UNC\\DATA1.SEQ", L"C:\\UNC\\DATA1.SEQ"},
                          {L"", L""}}) {
        EXPECT_EQ(plain_path(c.path), c.plain);
    }
}

// A name of more than 255 characters anywhere in the path, or a whole path of more
// than 32767, is beyond what any file system takes; a name of 255 is not, whatever the
// separators, and neither is a long path of short names.
TEST(WindowsLongPaths, NamesAndPathsBeyondTheLimitsAreTold) {
    const std::wstring name(255, L'n');
    std::wstring whole = L"\\\\?\\C:";
    while (whole.size() + 1 + name.size() <= 32767)
        whole += L"\\" + name;
    struct Case {
        std::wstring path;
        bool beyond;
    };
    const Case cases[] = {
        {L"C:\\" + name + L"\\DATA1.SEQ", false},
        {L"C:/" + name + L"/" + name, false},
        {name, false},
        {whole, false},
        {L"C:\\" + name + L"n\\DATA1.SEQ", true},
        {L"C:/q/" + name + L"n", true},
        {name + L"n", true},
        {whole + L"\\" + name, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beyond_path_limits(c.path), c.beyond) << c.path.size();
}

// The folder keeps its separator, so that a drive's root is its root folder and not
// the drive's volume, and the folder and the name together give the path back.
TEST(WindowsLongPaths, APathSplitsIntoItsFolderAndItsName) {
    struct Case {
        std::wstring path, folder, name;
    };
    const Case cases[] = {
        {L"\\\\?\\R:\\DATA1.SEQ", L"\\\\?\\R:\\", L"DATA1.SEQ"},
        {L"R:\\DATA1.SEQ", L"R:\\", L"DATA1.SEQ"},
        {L"C:\\Q47\\DATA1.SEQ", L"C:\\Q47\\", L"DATA1.SEQ"},
        {L"C:/Q47/DATA1.SEQ", L"C:/Q47/", L"DATA1.SEQ"},
        {L"C:\\Q47/DATA1.SEQ", L"C:\\Q47/", L"DATA1.SEQ"},
        {L"C:/Q47\\DATA1.SEQ", L"C:/Q47\\", L"DATA1.SEQ"},
        {L"\\\\srv\\q\\DATA1.SEQ", L"\\\\srv\\q\\", L"DATA1.SEQ"},
        {L"C:\\Q47\\", L"C:\\Q47\\", L""},
        {L"DATA1.SEQ", L"", L"DATA1.SEQ"},
        {L"", L"", L""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(folder_part(c.path), c.folder) << "case " << i;
        EXPECT_EQ(name_part(c.path), c.name) << "case " << i;
        EXPECT_EQ(folder_part(c.path) + name_part(c.path), c.path) << "case " << i;
    }
}

}  // namespace
}  // namespace aspects::testing
