// The hook of the Windows save: the temporary file it names is deleted by the crash
// handlers' removal, once, and not after it has been forgotten.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/windows/crash_restore_windows.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

std::wstring wide(const std::string& path) {
    return std::wstring(path.begin(), path.end());
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(CrashRemovalOnWindows, DeletesTheNamedFileOnceAndNothingForgotten) {
    TempFolder folder;
    folder.write("kept.tmp", "new table");
    folder.write("named.tmp", "new table");
    const std::wstring kept = wide(folder.file("kept.tmp"));
    const std::wstring named = wide(folder.file("named.tmp"));

    remove_after_crash(kept.c_str());
    forget_removal_after_crash();
    remove_temporary_file_after_crash();
    EXPECT_TRUE(exists(kept));

    remove_after_crash(named.c_str());
    remove_temporary_file_after_crash();
    EXPECT_FALSE(exists(named));
    folder.write("named.tmp", "made again");
    remove_temporary_file_after_crash();  // once only
    EXPECT_TRUE(exists(named));
}

}  // namespace
}  // namespace aspects::testing
