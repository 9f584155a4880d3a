// The file check behind the search for a typed program, on a real Windows folder
// (under Wine): a file is one, a folder or a missing name is not, relative or full,
// in any letter case and beyond MAX_PATH.
#include "platform/windows/program_files_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

TEST(ProgramFiles, AFileIsOneAndAFolderOrAMissingNameIsNot) {
    TempFolder folder{true};
    std::filesystem::create_directories("bin");
    std::filesystem::create_directories("Q48.EXE");
    folder.write("Q47.EXE", "MZ");
    folder.write("bin/Tool.Bat", "@echo off");
    std::string deep = folder.path();
    while (deep.size() < 300)
        deep += "\\" + std::string(40, 'd');
    ASSERT_TRUE(std::filesystem::create_directories(long_path_form(to_wide(deep))));
    std::ofstream(std::filesystem::path(long_path_form(to_wide(deep + "\\RUN.EXE"))),
                  std::ios::binary)
        << "MZ";
    struct Case {
        std::string path;
        bool file;
    };
    for (const Case& c : {Case{".\\Q47.EXE", true},
                          {"q47.exe", true},
                          {folder.path() + "\\bin\\TOOL.bat", true},
                          {"bin/Tool.Bat", true},
                          {deep + "\\RUN.EXE", true},
                          {".\\Q48.EXE", false},
                          {"bin", false},
                          {".\\Q47.COM", false},
                          {deep + "\\RUN.COM", false}}) {
        EXPECT_EQ(is_program_file(c.path), c.file) << c.path;
    }
}

}  // namespace
}  // namespace aspects::testing
