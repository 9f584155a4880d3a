// DATA1.SEQ on a Windows disk (under Wine): the path a drive answer names, reading
// in binary, and the safe replacement with its refusals and the system's reasons.
#include "platform/windows/files_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/data_file.h"
#include "data_file_helpers.h"
#include "notation/text.h"
#include "platform/windows/end_signals_windows.h"
#include "platform/windows/text_windows.h"
#include "platform_reasons.h"
#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

using testing::busy_table;
using testing::expect_same_table;
using testing::nine_lines;

// A file name in UTF-8 as std::filesystem takes it on Windows.
fs::path utf8_path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The current folder is a fresh temporary one; the store is the Windows one.
class WindowsFiles : public ::testing::Test {
  protected:
    testing::TempFolder here_{true};
    WindowsFileStore files;
    DataFile file{files};
    std::string here(const std::string& name) const { return here_.path() + "\\" + name; }
};

TEST_F(WindowsFiles, DriveAnswersNameThePathsDosWould) {
    // The test's folder is the current one of its own drive, so that drive's letter
    // names it; Wine's drive Z (the Unix root) is current in its root; drive B does
    // not exist under Wine, so B is the current folder.
    const char own_drive = here_.path()[0];
    ASSERT_EQ(here_.path()[1], ':') << here_.path();
    ASSERT_NE(own_drive, 'Z') << "the temporary folder lies on drive Z";
    struct Case {
        std::string answer, path;
    };
    for (const Case& c : {Case{"B", here("DATA1.SEQ")},
                          {"", here("DATA1.SEQ")},
                          {std::string(1, ascii_lower(own_drive)), here("DATA1.SEQ")},
                          {std::string{own_drive, ':'}, here("DATA1.SEQ")},
                          {"z", "Z:\\DATA1.SEQ"},
                          {" Z: ", "Z:\\DATA1.SEQ"},
                          {"sub", here("sub\\DATA1.SEQ")},
                          // The file's name in drive form is drive B's, here the
                          // current folder, as B is.
                          {"B:DATA1.SEQ", here("DATA1.SEQ")},
                          {"b:data1.seq", here("DATA1.SEQ")},
                          {"\xc3\x84"
                           "ra",
                           here("\xc3\x84ra\\DATA1.SEQ")}}) {
        const DataLookup found = files.data_path(c.answer);
        EXPECT_TRUE(equals_ignoring_case(found.path, c.path))
            << '"' << c.answer << "\" gave " << found.path;
        EXPECT_EQ(found.unfinished, "") << c.answer;
    }
}

// Which letters name a drive is asked through the table: a drive mapped to B names
// B's current folder, and a letter the system says names none the current folder.
UINT g_drive_type = DRIVE_FIXED;

TEST_F(WindowsFiles, TheDriveLettersAreAskedThroughTheTable) {
    static const WindowsFileOps ops = [] {
        WindowsFileOps drives = windows_file_ops();
        drives.get_drive_type = +[](const wchar_t*) { return g_drive_type; };
        return drives;
    }();
    WindowsFileStore drives(ops);
    g_drive_type = DRIVE_REMOTE;  // B mapped to a share
    EXPECT_TRUE(equals_ignoring_case(drives.data_path("b").path, "B:\\DATA1.SEQ"))
        << drives.data_path("b").path;
    g_drive_type = DRIVE_NO_ROOT_DIR;  // even the test's own drive gone
    const std::string own{here_.path()[0], ':'};
    EXPECT_TRUE(equals_ignoring_case(drives.data_path(own).path, here("DATA1.SEQ")))
        << drives.data_path(own).path;
}

TEST_F(WindowsFiles, AFolderOfAUnicodeNameIsFound) {
    fs::create_directory(utf8_path("\xc3\x84ra"));  // Ära
    std::ofstream(utf8_path("\xc3\x84ra/DATA1.SEQ"), std::ios::binary)
        << " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n");
    AspectTable table = busy_table();
    table.drive = "\xc3\x84ra";  // the drive answer in UTF-8, as the prompt gives it
    EXPECT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.map, std::string(180, '0'));
}

// A folder named DATA1.SEQ is that folder, and the file in it is loaded; the name is
// the one the folder spells.
TEST_F(WindowsFiles, AFolderNamedDataFileIsThatFolder) {
    fs::create_directories("box/Data1.Seq");
    here_.write("box/Data1.Seq/data1.seq",
                " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    for (const std::string& answer : {here("box\\Data1.Seq"), "\"" + here("box\\DATA1.SEQ") + "\"",
                                      here("box\\Data1.Seq\\DATA1.SEQ")}) {
        AspectTable table = busy_table();
        table.drive = answer;
        EXPECT_EQ(load_data_file(table, file), Outcome::done()) << answer;
        EXPECT_TRUE(equals_ignoring_case(file.path, here("box\\Data1.Seq\\data1.seq"))) << answer;
        EXPECT_TRUE(file.path.ends_with("\\data1.seq")) << file.path;
    }
    EXPECT_EQ(files.data_path_at(here("box\\Data1.Seq\\DATA1.SEQ")).path,
              here("box\\Data1.Seq\\data1.seq"));  // the folder as given, the name as held
}

// A folder that cannot be listed may hold the file in another spelling: the load says
// why instead of calling the file missing.
TEST_F(WindowsFiles, AFolderThatCannotBeListedIsAnError) {
    static const WindowsFileOps ops = [] {
        WindowsFileOps unlisted = windows_file_ops();
        unlisted.find_first_file = +[](const wchar_t*, WIN32_FIND_DATAW*) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        };
        return unlisted;
    }();
    WindowsFileStore unlisted(ops);
    DataFile file_unlisted{unlisted};
    AspectTable table = busy_table();
    table.drive = here_.path();
    const Outcome loaded = load_data_file(table, file_unlisted);
    ASSERT_TRUE(loaded.failed());
    EXPECT_EQ(loaded.reason(),
              here("DATA1.SEQ") + ": " + system_message(ERROR_ACCESS_DENIED, "the folder"));
    expect_same_table(table, [&] {
        AspectTable expected = busy_table();
        expected.drive = here_.path();
        return expected;
    }());
}

// The lookup asks and lists the folders with the end events let through, as the read
// opens the file, so that Ctrl-C cancels a call on a share that hangs; a question that
// one cancelled leaves the lookup unfinished with its reason, instead of calling the
// file missing, so that nothing is loaded or saved beside it.
int g_calls = 0;
int g_calls_held = 0;  // calls made while the end events were held back
bool g_cancel_questions = false;

TEST_F(WindowsFiles, TheLookupLetsTheEndEventsThroughAndACancelledQuestionCutsItShort) {
    static const WindowsFileOps ops = [] {
        WindowsFileOps watched = windows_file_ops();
        watched.get_attributes = +[](const wchar_t* path) -> DWORD {
            ++g_calls;
            g_calls_held += end_events_through() ? 0 : 1;
            if (g_cancel_questions) {
                SetLastError(ERROR_OPERATION_ABORTED);
                return INVALID_FILE_ATTRIBUTES;
            }
            return windows_file_ops().get_attributes(path);
        };
        watched.find_first_file = +[](const wchar_t* pattern, WIN32_FIND_DATAW* found) {
            ++g_calls;
            g_calls_held += end_events_through() ? 0 : 1;
            return windows_file_ops().find_first_file(pattern, found);
        };
        return watched;
    }();
    fs::create_directory("sub");
    here_.write("sub/data1.seq", " 0 \r\n");
    WindowsFileStore watched(ops);
    g_calls = g_calls_held = 0;
    g_cancel_questions = false;
    EXPECT_TRUE(watched.data_path("sub").path.ends_with("sub\\data1.seq"));
    EXPECT_TRUE(watched.data_path_at(here("sub\\DATA1.SEQ")).path.ends_with("sub\\data1.seq"));
    EXPECT_GE(g_calls, 4);
    EXPECT_EQ(g_calls_held, 0);
    EXPECT_FALSE(end_events_through());  // held back again once the lookup returned

    g_cancel_questions = true;
    const DataLookup cut = watched.data_path("sub");
    g_cancel_questions = false;
    EXPECT_EQ(cut.unfinished, system_message(ERROR_OPERATION_ABORTED));
}

TEST_F(WindowsFiles, ReadingKeepsEveryByte) {
    const std::string bytes =
        " 1 \r\nA\r\r\nB\n\x1a"
        "after the end mark\r\n";
    here_.write("DATA1.SEQ", bytes);
    const FileRead read = files.read(here("DATA1.SEQ"));
    EXPECT_EQ(read.status, FileRead::Status::Read);
    EXPECT_EQ(read.text, bytes);
}

// Names that differ only in case reach one file here: the read tells it by the same
// identity, and a save's check takes a name another program gave the file in another
// case as the file loaded, not as a second file beside it.
TEST_F(WindowsFiles, TwoSpellingsOfTheNameAreOneFile) {
    const std::string bytes = " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n");
    here_.write("data1.seq", bytes);
    const FileRead lower = files.read(here("data1.seq"));
    const FileRead upper = files.read(here("DATA1.SEQ"));
    ASSERT_EQ(lower.status, FileRead::Status::Read);
    EXPECT_FALSE(lower.identity.empty());
    EXPECT_EQ(upper.identity, lower.identity);

    AspectTable table = busy_table();
    table.drive = here_.path();
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    fs::rename(here("data1.seq"), here("Data1.Seq"));
    const DiskCheck check = check_data_file(table, file);
    EXPECT_EQ(check.state, DiskCheck::State::Unchanged);
    EXPECT_EQ(check.case_twin, "");
    EXPECT_TRUE(equals_ignoring_case(file.path, here("DATA1.SEQ"))) << file.path;
}

TEST_F(WindowsFiles, AFileOverTheLimitIsNotRead) {
    here_.write("DATA1.SEQ", std::string(kMaxDataFileSize, ' '));
    EXPECT_EQ(files.read(here("DATA1.SEQ")).status, FileRead::Status::Read);
    here_.write("DATA1.SEQ", std::string(kMaxDataFileSize + 1, ' '));
    const FileRead read = files.read(here("DATA1.SEQ"));
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_EQ(read.reason, "larger than 1 MiB");
    EXPECT_TRUE(read.text.empty());
}

TEST_F(WindowsFiles, AMissingFileOrFolderIsMissingWithTheSystemsReason) {
    for (const std::string& path : {here("DATA1.SEQ"), here("gone\\DATA1.SEQ")}) {
        const FileRead read = files.read(path);
        EXPECT_EQ(read.status, FileRead::Status::Missing) << path;
        EXPECT_FALSE(read.reason.empty()) << path;
    }
    AspectTable table = busy_table();
    const auto message = load_data_file(table, file);
    ASSERT_TRUE(message.failed());
    EXPECT_EQ(message.reason().substr(0, 13 + here("DATA1.SEQ").size()),
              "B:DATA1.SEQ (" + here("DATA1.SEQ"));
    expect_same_table(table, busy_table());
}

// A path too long for any file system, by one name or as a whole, is said to be so at
// the load and at the save, not taken for a file or folder that is not there.
TEST_F(WindowsFiles, APathTooLongSaysSo) {
    std::string whole = here(std::string(200, 'd'));
    while (whole.size() < 33000)
        whole += "\\" + std::string(200, 'd');
    const std::string too_long = system_message(ERROR_FILENAME_EXCED_RANGE);
    for (const std::string& folder : {here(std::string(300, 'p')), whole}) {
        const std::string path = folder + "\\DATA1.SEQ";
        const FileRead read = files.read(path);
        EXPECT_EQ(read.status, FileRead::Status::Failed) << path.size();
        EXPECT_EQ(read.reason, too_long);
        const FileWrite write = files.replace(path, "new");
        EXPECT_EQ(write.status, FileWrite::Status::Failed) << path.size();
        EXPECT_EQ(write.reason, too_long);
    }
    EXPECT_EQ(here_.listing(), "");
    EXPECT_NE(too_long, system_message(ERROR_PATH_NOT_FOUND));
}

TEST_F(WindowsFiles, AFolderOfTheNameCannotBeReadOrReplaced) {
    fs::create_directory("DATA1.SEQ");
    const FileRead read = files.read(here("DATA1.SEQ"));
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_EQ(read.reason, "not a regular file");
    const FileWrite write = files.replace(here("DATA1.SEQ"), "x");
    EXPECT_EQ(write.status, FileWrite::Status::Failed);
    EXPECT_EQ(here_.listing(), "DATA1.SEQ");
}

TEST_F(WindowsFiles, ReplacingWritesTheBytesAndLeavesNoOtherFile) {
    const std::string first = " 0 \r\n" + std::string(180, '0') + "\r\n";
    const std::string second = " 1 \r\n6.0000360.000SXT\r\n\x1a";
    EXPECT_EQ(files.replace(here("DATA1.SEQ"), first).status, FileWrite::Status::Written);
    EXPECT_EQ(here_.read("DATA1.SEQ"), first);
    EXPECT_EQ(files.replace(here("DATA1.SEQ"), second).status, FileWrite::Status::Written);
    EXPECT_EQ(here_.read("DATA1.SEQ"), second);
    EXPECT_EQ(here_.listing(), "DATA1.SEQ");
}

TEST_F(WindowsFiles, AReadOnlyFileIsNotReplaced) {
    here_.write("DATA1.SEQ", "old");
    fs::permissions("DATA1.SEQ",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const FileWrite write = files.replace(here("DATA1.SEQ"), "new");
    EXPECT_EQ(write.status, FileWrite::Status::Failed);
    EXPECT_EQ(write.reason, "Access denied.");
    EXPECT_EQ(here_.read("DATA1.SEQ"), "old");
    EXPECT_EQ(here_.listing(), "DATA1.SEQ");
    fs::permissions("DATA1.SEQ", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(WindowsFiles, AMissingFolderIsTold) {
    const FileWrite write = files.replace(here("gone\\DATA1.SEQ"), "new");
    EXPECT_EQ(write.status, FileWrite::Status::Failed);
    EXPECT_EQ(write.reason, testing::kMissingFolderReason);
    EXPECT_EQ(here_.listing(), "");
}

// Another program (a virus scanner) that holds DATA1.SEQ without sharing it for a
// moment: the opens before the count of them fail with a sharing violation.
int g_busy_opens = 0;
DWORD g_slept = 0;

const WindowsFileOps& held_file_ops() {
    static const WindowsFileOps ops = [] {
        WindowsFileOps held = windows_file_ops();
        held.create_file =
            +[](const wchar_t* path, DWORD access, DWORD share, DWORD how, DWORD flags) {
                if (how == OPEN_EXISTING && g_busy_opens > 0) {
                    --g_busy_opens;
                    SetLastError(ERROR_SHARING_VIOLATION);
                    return INVALID_HANDLE_VALUE;
                }
                return windows_file_ops().create_file(path, access, share, how, flags);
            };
        held.sleep = +[](DWORD milliseconds) { g_slept += milliseconds; };
        return held;
    }();
    return ops;
}

// The same wait of up to a second serves every open: the load at start, the check read
// just before a save, and the save itself.
TEST_F(WindowsFiles, AFileHeldForAMomentIsReadAndCheckedOnceItIsFree) {
    here_.write("DATA1.SEQ", " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    WindowsFileStore held(held_file_ops());
    DataFile file_held{held};
    AspectTable table = busy_table();
    g_busy_opens = 10;  // half a second
    g_slept = 0;
    ASSERT_EQ(load_data_file(table, file_held), Outcome::done());
    EXPECT_EQ(g_slept, 10 * kRetryStepMilliseconds);
    EXPECT_EQ(g_busy_opens, 0);
    g_busy_opens = 10;
    EXPECT_EQ(check_data_file(table, file_held).state, DiskCheck::State::Unchanged);
    EXPECT_EQ(g_busy_opens, 0);
    g_busy_opens = 10;
    EXPECT_EQ(save_data_file(table, file_held).status, FileWrite::Status::Written);
    EXPECT_EQ(g_busy_opens, 0);
}

// The wait asks for the error through the table too: a failed open whose table says
// the file is held is tried again, whatever the system's own last error.
TEST_F(WindowsFiles, TheWaitTakesTheErrorFromTheTable) {
    here_.write("DATA1.SEQ", " 0 \r\n");
    static int busy = 0;
    static const WindowsFileOps ops = [] {
        WindowsFileOps held = windows_file_ops();
        held.create_file =
            +[](const wchar_t* path, DWORD access, DWORD share, DWORD how, DWORD flags) {
                if (how == OPEN_EXISTING && busy > 0) {
                    SetLastError(ERROR_FILE_NOT_FOUND);  // what the table says below instead
                    return INVALID_HANDLE_VALUE;
                }
                return windows_file_ops().create_file(path, access, share, how, flags);
            };
        held.last_error =
            +[]() -> DWORD { return busy-- > 0 ? ERROR_SHARING_VIOLATION : GetLastError(); };
        held.sleep = +[](DWORD milliseconds) { g_slept += milliseconds; };
        return held;
    }();
    WindowsFileStore held(ops);
    busy = 3;
    g_slept = 0;
    EXPECT_EQ(held.read(here("DATA1.SEQ")).status, FileRead::Status::Read);
    EXPECT_LE(busy, 0);
    EXPECT_EQ(g_slept, 3 * kRetryStepMilliseconds);
}

TEST_F(WindowsFiles, AFileHeldForMoreThanASecondIsNotRead) {
    here_.write("DATA1.SEQ", " 0 \r\n");
    WindowsFileStore held(held_file_ops());
    g_busy_opens = kRetrySteps + 1;
    g_slept = 0;
    const FileRead read = held.read(here("DATA1.SEQ"));
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_EQ(read.reason, system_message(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(g_slept, 1000u);
    g_busy_opens = 0;
}

}  // namespace
}  // namespace aspects
