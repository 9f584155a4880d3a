// The Windows save under Wine: a failure injected at each of its system calls in turn,
// and at every call from one on, after which DATA1.SEQ holds the old or the new table
// or the reason names where each table is, and no file is left that the reason does
// not name; the errors that ReplaceFileW leaves half done (1176, 1177); virus scanners
// that hold the new file for a moment; hard links, hidden files and long folders; and
// the errors of a table of calls that keeps them apart from the system's.
#include "platform/windows/safe_write_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/windows/crash_restore_windows.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"
#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::write_bytes;

const std::string kOld = " 1 \r\n6.0000360.000SXT\r\n" + std::string(180, '0') + "\r\n";
const std::string kNew =
    " 2 \r\n6.0000360.000SXT\r\n8.0000190.000SQR\r\n" + std::string(180, '1') + "\r\n";
// What another program saved meanwhile.
const std::string kRival = " 1 \r\n3.0000490.000SQR\r\n" + std::string(180, '2') + "\r\n";

// The calls of one save, and the ones to fail.
struct Injection {
    std::vector<std::string> calls;
    int fail_at = -1;               // index into calls of the first call to fail; -1 for none
    int crash_at = -1;              // index into calls where the crash handlers' removal runs
    bool removed_at_crash = false;  // whether a file was named for that removal
    bool fail_after = false;        // when set, every call from fail_at on fails too
    DWORD replace_error = 0;        // when set, ReplaceFileW fails so, doing what it leaves done
    int busy_replaces = 0;          // replaces and moves to answer a sharing violation first
    DWORD create_error = 0;         // when set, every file created new fails with it
    bool move_back_fails = false;   // when set, a move of a .BAK file fails
    // When set, once ReplaceFileW has been called the attributes of a .BAK file cannot
    // be read (access denied), so whether it is there is not known.
    bool backup_unknown_after_replace = false;
    bool replace_called = false;
    int busy_deletes = 0;  // deletes to answer a sharing violation first, as a scanner does
    int busy_opens = 0;    // opens of an existing file to answer a sharing violation first
    // When set, GetFinalPathNameByHandleW fails so, as Wine's does beyond MAX_PATH.
    DWORD final_path_error = 0;
    // When set, another program saves its own table (kRival) while this save runs: its
    // ReplaceFileW takes DATA1.SEQ aside for a moment, so that this one's fails, and
    // its file is in place before this save's next move.
    bool rival = false;
    bool rival_done = false;
    int sleeps = 0;
    DWORD slept = 0;
    DWORD max_write = 5;  // short writes, so that a save takes several
};

Injection g_injection;

// Records the call; true, with the last error set, when this call is to fail.
bool fails(const char* op) {
    const int index = static_cast<int>(g_injection.calls.size());
    g_injection.calls.push_back(op);
    if (index == g_injection.crash_at)
        g_injection.removed_at_crash = remove_temporary_file_after_crash();
    const bool fail =
        g_injection.fail_at >= 0 &&
        (index == g_injection.fail_at || (g_injection.fail_after && index > g_injection.fail_at));
    if (fail)
        SetLastError(std::string(op) == "write_file" ? ERROR_DISK_FULL : ERROR_GEN_FAILURE);
    return fail;
}

bool ends_with(const std::wstring& text, const wchar_t* end) {
    const std::wstring tail(end);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

HANDLE test_create_file(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                        DWORD flags) {
    if (fails("create_file"))
        return INVALID_HANDLE_VALUE;
    if (disposition == OPEN_EXISTING && g_injection.busy_opens > 0) {
        --g_injection.busy_opens;
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_NEW && g_injection.create_error != 0) {
        SetLastError(g_injection.create_error);
        return INVALID_HANDLE_VALUE;
    }
    return windows_file_ops().create_file(path, access, share, disposition, flags);
}

BOOL test_read_file(HANDLE file, void* bytes, DWORD size, DWORD* got) {
    if (fails("read_file"))
        return FALSE;
    return windows_file_ops().read_file(file, bytes, std::min(size, g_injection.max_write), got);
}

BOOL test_write_file(HANDLE file, const void* bytes, DWORD size, DWORD* written) {
    if (fails("write_file"))
        return FALSE;
    return windows_file_ops().write_file(file, bytes, std::min(size, g_injection.max_write),
                                         written);
}

BOOL test_flush(HANDLE file) {
    if (fails("flush_file_buffers"))
        return FALSE;
    return windows_file_ops().flush_file_buffers(file);
}

// The handle goes even when the close reports an error.
BOOL test_close(HANDLE file) {
    const bool fail = fails("close_handle");
    const BOOL closed = windows_file_ops().close_handle(file);
    if (fail) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return closed;
}

DWORD test_file_type(HANDLE file) {
    if (fails("get_file_type"))
        return FILE_TYPE_UNKNOWN;
    return windows_file_ops().get_file_type(file);
}

BOOL test_file_information(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    if (fails("get_file_information"))
        return FALSE;
    return windows_file_ops().get_file_information(file, info);
}

DWORD test_final_path(HANDLE file, wchar_t* buffer, DWORD size) {
    if (fails("get_final_path"))
        return 0;
    if (g_injection.final_path_error != 0) {
        SetLastError(g_injection.final_path_error);
        return 0;
    }
    return windows_file_ops().get_final_path(file, buffer, size);
}

BOOL test_seek(HANDLE file, LONGLONG offset) {
    if (fails("seek"))
        return FALSE;
    return windows_file_ops().seek(file, offset);
}

BOOL test_set_end_of_file(HANDLE file) {
    if (fails("set_end_of_file"))
        return FALSE;
    return windows_file_ops().set_end_of_file(file);
}

DWORD test_get_attributes(const wchar_t* path) {
    if (fails("get_attributes"))
        return INVALID_FILE_ATTRIBUTES;
    if (g_injection.backup_unknown_after_replace && g_injection.replace_called &&
        ends_with(path, L".BAK")) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_FILE_ATTRIBUTES;
    }
    return windows_file_ops().get_attributes(path);
}

// A sharing violation first, as while a virus scanner holds the new file.
bool busy() {
    if (g_injection.busy_replaces == 0)
        return false;
    --g_injection.busy_replaces;
    SetLastError(ERROR_SHARING_VIOLATION);
    return true;
}

// The name of the other program's backup, beside DATA1.SEQ.
std::wstring rival_backup(const wchar_t* data) {
    std::wstring path(data);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"RIVAL.BAK";
}

BOOL test_replace_file(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
    g_injection.replace_called = true;
    if (fails("replace_file") || busy())
        return FALSE;
    if (g_injection.rival && g_injection.replace_error == 0) {
        // The other program's replace has just moved the old file to its backup name.
        if (!MoveFileExW(replaced, rival_backup(replaced).c_str(), 0))
            return FALSE;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    switch (g_injection.replace_error) {
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
            // Both files keep their names.
            SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
            return FALSE;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            // The old file could not be opened for deletion: nothing moved.
            SetLastError(g_injection.replace_error);
            return FALSE;
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            // The old file has gone to the backup name; the new one stays where it was.
            if (!MoveFileExW(replaced, backup, 0))
                return FALSE;
            SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
            return FALSE;
        default:
            return windows_file_ops().replace_file(replaced, replacement, backup);
    }
}

BOOL test_move_file(const wchar_t* from, const wchar_t* to, DWORD flags) {
    if (fails("move_file") || busy())
        return FALSE;
    if (g_injection.rival && !g_injection.rival_done) {
        // The other program's save ends: its table in place, its backup deleted.
        g_injection.rival_done = true;
        write_bytes(to_utf8(plain_path(to)), kRival);
        DeleteFileW(rival_backup(to).c_str());
    }
    if (g_injection.move_back_fails && ends_with(from, L".BAK")) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return windows_file_ops().move_file(from, to, flags);
}

// Cleaning up is never failed for good: a failing delete could only leave a file
// behind. It may be held up for a moment, as by a virus scanner.
BOOL test_delete_file(const wchar_t* path) {
    g_injection.calls.push_back("delete_file");
    if (g_injection.busy_deletes > 0) {
        --g_injection.busy_deletes;
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    return windows_file_ops().delete_file(path);
}

void test_sleep(DWORD milliseconds) {
    g_injection.calls.push_back("sleep");
    ++g_injection.sleeps;
    g_injection.slept += milliseconds;
}

const WindowsFileOps kTestOps = {
    .create_file = test_create_file,
    .read_file = test_read_file,
    .write_file = test_write_file,
    .flush_file_buffers = test_flush,
    .close_handle = test_close,
    .get_file_type = test_file_type,
    .get_file_information = test_file_information,
    .get_final_path = test_final_path,
    .seek = test_seek,
    .set_end_of_file = test_set_end_of_file,
    .get_attributes = test_get_attributes,
    .replace_file = test_replace_file,
    .move_file = test_move_file,
    .delete_file = test_delete_file,
    .find_first_file = windows_file_ops().find_first_file,  // the lookup, not a save's
    .find_next_file = windows_file_ops().find_next_file,
    .find_close = windows_file_ops().find_close,
    .get_drive_type = windows_file_ops().get_drive_type,
    .sleep = test_sleep,
    // The save's lock, which replace_file_windows does not take.
    .lock_file = windows_file_ops().lock_file,
    .unlock_file = windows_file_ops().unlock_file,
    .last_error = windows_file_ops().last_error,
};

// The same calls as a table that is not the system's: each keeps the error it set
// apart, for its last_error alone, and leaves the system's last error clear, so that a
// save that read the system's in place of the table's would take a failure for success.
DWORD g_table_error = ERROR_SUCCESS;

template <auto Call>
struct OwnError;
template <typename Result, typename... Args, Result (*Call)(Args...)>
struct OwnError<Call> {
    static Result call(Args... args) {
        SetLastError(ERROR_SUCCESS);
        const Result result = Call(args...);
        g_table_error = GetLastError();
        SetLastError(ERROR_SUCCESS);
        return result;
    }
};

// kTestOps with each of the save's calls keeping its error apart.
WindowsFileOps own_error_ops() {
    WindowsFileOps ops = kTestOps;
    ops.create_file = OwnError<test_create_file>::call;
    ops.read_file = OwnError<test_read_file>::call;
    ops.write_file = OwnError<test_write_file>::call;
    ops.flush_file_buffers = OwnError<test_flush>::call;
    ops.close_handle = OwnError<test_close>::call;
    ops.get_file_type = OwnError<test_file_type>::call;
    ops.get_file_information = OwnError<test_file_information>::call;
    ops.get_final_path = OwnError<test_final_path>::call;
    ops.seek = OwnError<test_seek>::call;
    ops.set_end_of_file = OwnError<test_set_end_of_file>::call;
    ops.get_attributes = OwnError<test_get_attributes>::call;
    ops.replace_file = OwnError<test_replace_file>::call;
    ops.move_file = OwnError<test_move_file>::call;
    ops.delete_file = OwnError<test_delete_file>::call;
    ops.last_error = +[] { return g_table_error; };
    return ops;
}
const WindowsFileOps kOwnErrorOps = own_error_ops();

// Each table that a save runs through in the tests of its errors, and its name.
struct Table {
    const WindowsFileOps* ops;
    const char* name;
};
const Table kTables[] = {{&kTestOps, "the system's errors"},
                         {&kOwnErrorOps, "the table's own errors"}};

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string shown(const FileWrite& result) {
    static const char* const kStatus[] = {"Written", "WrittenNotDurable", "Failed"};
    return std::string(kStatus[static_cast<int>(result.status)]) + " (" + result.reason + ")";
}

// What a folder holds before a save: DATA1.SEQ or none, and other files that the save
// must leave alone. UnknownFinalPath: an old file whose final path the system cannot
// tell, as Wine cannot beyond MAX_PATH, so that it may be a link.
enum class Kind { NewFile, OldFile, HardLinked, Hidden, UnknownFinalPath };

// The kinds that are rewritten in place behind a copy instead of replaced.
bool in_place(Kind kind) {
    return kind == Kind::HardLinked || kind == Kind::UnknownFinalPath;
}

class WindowsSave : public ::testing::Test {
  protected:
    void SetUp() override { g_injection = Injection{}; }
    void TearDown() override { g_injection = Injection{}; }

    testing::TempFolder folder_;
    std::string data() const { return folder_.file("DATA1.SEQ"); }
    std::string other() const { return folder_.file("OTHER.SEQ"); }

    void prepare(Kind kind) const {
        for (const std::string& name : names_in(folder_.path())) {
            const std::wstring path = to_wide(folder_.file(name));
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            fs::remove(folder_.file(name));
        }
        if (kind == Kind::NewFile)
            return;
        write_bytes(data(), kOld);
        if (kind == Kind::HardLinked) {
            ASSERT_TRUE(
                CreateHardLinkW(to_wide(other()).c_str(), to_wide(data()).c_str(), nullptr));
        }
        if (kind == Kind::Hidden) {
            ASSERT_TRUE(SetFileAttributesW(to_wide(data()).c_str(), FILE_ATTRIBUTE_HIDDEN));
        }
    }

    // The names the folder holds after a save that wrote the file or failed cleanly.
    static std::set<std::string> expected_names(Kind kind, bool written = true) {
        if (kind == Kind::NewFile && !written)
            return {};
        if (kind == Kind::HardLinked)
            return {"DATA1.SEQ", "OTHER.SEQ"};
        return {"DATA1.SEQ"};
    }

    FileWrite save(Kind kind, const WindowsFileOps& ops = kTestOps) {
        prepare(kind);
        g_injection.calls.clear();
        g_injection.final_path_error = kind == Kind::UnknownFinalPath ? ERROR_MORE_DATA : 0;
        return replace_file_windows(to_wide(data()), kNew, ops);
    }

    // What must hold after any save: DATA1.SEQ has the new table, or the old one (none
    // for a new file) after a failure; otherwise the reason names a file that holds the
    // old table. Every file beside it that the folder did not hold is named by the
    // reason and holds one of the two tables. A hard link sees what DATA1.SEQ holds.
    void expect_tables_accounted_for(Kind kind, const FileWrite& result,
                                     const std::string& what) const {
        const bool failed = result.status == FileWrite::Status::Failed;
        const bool present = fs::exists(data());
        const std::string now = present ? read_bytes(data()) : "";
        if (!failed) {
            EXPECT_EQ(now, kNew) << what << ": " << shown(result);
        } else if (kind == Kind::NewFile) {
            EXPECT_FALSE(present && now != kNew) << what << ": " << shown(result);
        } else if (now != kOld) {
            bool old_named = false;
            for (const std::string& name : names_in(folder_.path()))
                old_named =
                    old_named || (read_bytes(folder_.file(name)) == kOld &&
                                  result.reason.find("old table is in " + folder_.file(name)) !=
                                      std::string::npos);
            EXPECT_TRUE(old_named) << what << ": DATA1.SEQ lost the old table, " << shown(result);
        }
        const std::set<std::string> expected = expected_names(kind, !failed);
        for (const std::string& name : names_in(folder_.path())) {
            if (expected.count(name) != 0)
                continue;
            EXPECT_NE(result.reason.find(folder_.file(name)), std::string::npos)
                << what << ": " << name << " is left and not named, " << shown(result);
            const std::string bytes = read_bytes(folder_.file(name));
            EXPECT_TRUE(bytes == kOld || bytes == kNew) << what << ": " << name;
        }
        if (kind == Kind::HardLinked) {
            EXPECT_EQ(read_bytes(other()), now) << what << ": the other name of the file";
        }
        if (kind == Kind::Hidden && present) {
            const DWORD attributes = GetFileAttributesW(to_wide(data()).c_str());
            EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << what << ": " << shown(result);
        }
    }
};

struct Scenario {
    Kind kind;
    const char* name;
};
const Scenario kScenarios[] = {{Kind::NewFile, "a new file"},
                               {Kind::OldFile, "an old file"},
                               {Kind::HardLinked, "a file with another hard link"},
                               {Kind::Hidden, "a hidden file"},
                               {Kind::UnknownFinalPath, "a file whose final path is unknown"}};

TEST_F(WindowsSave, EachScenarioSavesAndLeavesNoOtherFile) {
    for (const Scenario& s : kScenarios) {
        g_injection = Injection{};
        const FileWrite result = save(s.kind);
        EXPECT_EQ(result.status, FileWrite::Status::Written) << s.name << ": " << shown(result);
        EXPECT_EQ(names_in(folder_.path()), expected_names(s.kind)) << s.name;
        expect_tables_accounted_for(s.kind, result, s.name);
    }
}

// Every call of the save fails in turn; then every call from one on, so that the steps
// that undo a failure fail as well.
TEST_F(WindowsSave, AFailureAtAnyCallLosesNeitherTable) {
    for (const Scenario& s : kScenarios) {
        g_injection = Injection{};
        (void)save(s.kind);  // a dry run: only the calls it makes count
        const int calls = static_cast<int>(g_injection.calls.size());
        ASSERT_GT(calls, 10) << s.name;
        for (const bool after : {false, true}) {
            for (int at = 0; at < calls; ++at) {
                g_injection = Injection{};
                g_injection.fail_at = at;
                g_injection.fail_after = after;
                const FileWrite result = save(s.kind);
                const std::string what =
                    std::string(s.name) + (after ? ", every call from " : ", call ") +
                    std::to_string(at) + " (" +
                    (at < static_cast<int>(g_injection.calls.size()) ? g_injection.calls[at]
                                                                     : "none") +
                    ")";
                expect_tables_accounted_for(s.kind, result, what);
                // A single failure is always put right: nothing is left to name.
                if (!after) {
                    EXPECT_EQ(names_in(folder_.path()),
                              expected_names(s.kind, result.status != FileWrite::Status::Failed))
                        << what << ": " << shown(result);
                }
            }
        }
    }
}

// What a crash at any call would delete: the temporary file while it holds only the
// new table, the copy of the old content while DATA1.SEQ is whole, never DATA1.SEQ. The
// save goes on after the removal, as the process would not, so that what it left can be
// looked at.
TEST_F(WindowsSave, ACrashAtAnyCallDeletesOnlyTheTemporaryFile) {
    for (const Scenario& s : kScenarios) {
        g_injection = Injection{};
        (void)save(s.kind);  // a dry run: only the calls it makes count
        const std::vector<std::string> dry_run = g_injection.calls;
        const int calls = static_cast<int>(dry_run.size());
        // In place: the copy is the last file made before the truncation's first seek.
        const int truncated =
            static_cast<int>(std::find(dry_run.begin(), dry_run.end(), "seek") - dry_run.begin());
        int copy_made = -1;
        for (int at = 0; at < truncated; ++at)
            copy_made = dry_run[at] == "create_file" ? at : copy_made;
        for (int at = 0; at < calls; ++at) {
            g_injection = Injection{};
            g_injection.crash_at = at;
            const FileWrite result = save(s.kind);
            const std::string what = std::string(s.name) + ", a crash at call " +
                                     std::to_string(at) + " (" + g_injection.calls[at] + ")";
            expect_tables_accounted_for(s.kind, result, what);
            EXPECT_EQ(names_in(folder_.path()),
                      expected_names(s.kind, result.status != FileWrite::Status::Failed))
                << what << ": " << shown(result);
            // While the new table is written, the removal takes the temporary file even
            // though it is open, so the save that goes on cannot put it in place.
            if (!in_place(s.kind) && g_injection.calls[at] == "write_file") {
                EXPECT_EQ(result.status, FileWrite::Status::Failed) << what;
            }
            // In place, a crash takes the copy from its making to the truncation, and
            // leaves it from then on, when it may hold the only whole old table.
            if (in_place(s.kind)) {
                ASSERT_LT(truncated, calls) << s.name << ": no truncation";
                EXPECT_EQ(g_injection.removed_at_crash, at > copy_made && at < truncated) << what;
            }
        }
    }
    forget_removal_after_crash();
}

// Through either table: the error of a failed call is the one the table gave.
TEST_F(WindowsSave, AFailedWriteOrFlushReplacesNothingAndDeletesTheTemporaryFile) {
    for (const Table& table : kTables) {
        for (const char* op : {"write_file", "flush_file_buffers"}) {
            for (const Scenario& s : kScenarios) {
                const std::string what = std::string(op) + ", " + s.name + ", " + table.name;
                g_injection = Injection{};
                (void)save(s.kind, *table.ops);  // a dry run: only the calls it makes count
                const auto& calls = g_injection.calls;
                const int at =
                    static_cast<int>(std::find(calls.begin(), calls.end(), op) - calls.begin());
                ASSERT_LT(at, static_cast<int>(calls.size())) << what << ": no such call";
                g_injection = Injection{};
                g_injection.fail_at = at;
                const FileWrite result = save(s.kind, *table.ops);
                EXPECT_EQ(result.status, FileWrite::Status::Failed) << what;
                EXPECT_EQ(result.reason,
                          system_message(std::string(op) == "write_file" ? ERROR_DISK_FULL
                                                                         : ERROR_GEN_FAILURE))
                    << what;
                EXPECT_EQ(names_in(folder_.path()), expected_names(s.kind, false)) << what;
                if (s.kind != Kind::NewFile) {
                    EXPECT_EQ(read_bytes(data()), kOld) << what;
                }
                // The temporary file is deleted only once its handle is closed.
                const auto close = std::find(calls.begin() + at, calls.end(), "close_handle");
                const auto remove = std::find(calls.begin() + at, calls.end(), "delete_file");
                if (!in_place(s.kind)) {
                    EXPECT_LT(close, remove) << what;
                }
            }
        }
    }
}

TEST_F(WindowsSave, Error1176LeavesTheOldFileAndDeletesOnlyTheTemporaryOne) {
    g_injection.replace_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    const FileWrite result = save(Kind::OldFile);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, system_message(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
    EXPECT_EQ(read_bytes(data()), kOld);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile));
}

// A file the user may write but not delete, or that another program holds without
// letting it be deleted, which ReplaceFileW cannot open to replace it, is written in
// place behind a copy of its old content; no file is left beside it.
TEST_F(WindowsSave, AFileThatMayBeWrittenButNotDeletedIsWrittenInPlace) {
    for (const Table& table : kTables) {
        for (const DWORD error :
             {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_UNABLE_TO_REMOVE_REPLACED}) {
            const std::string what = std::to_string(error) + ", " + table.name;
            g_injection = Injection{};
            g_injection.replace_error = error;
            const FileWrite result = save(Kind::OldFile, *table.ops);
            EXPECT_EQ(result.status, FileWrite::Status::Written) << what << ": " << result.reason;
            EXPECT_EQ(read_bytes(data()), kNew) << what;
            EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile)) << what;
            const std::vector<std::string>& calls = g_injection.calls;
            const auto replace = std::find(calls.begin(), calls.end(), "replace_file");
            ASSERT_NE(replace, calls.end()) << what;
            // After it: the copy made and flushed, then the file itself cut and written.
            EXPECT_NE(std::find(replace, calls.end(), "create_file"), calls.end()) << what;
            EXPECT_NE(std::find(replace, calls.end(), "set_end_of_file"), calls.end()) << what;
        }
    }
}

TEST_F(WindowsSave, Error1177PutsTheOldFileBackFromItsBackupName) {
    g_injection.replace_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    const FileWrite result = save(Kind::OldFile);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, system_message(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
    EXPECT_EQ(read_bytes(data()), kOld);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile));
}

TEST_F(WindowsSave, Error1177ThatCannotBeUndoneNamesTheFileOfEachTable) {
    g_injection.replace_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    g_injection.move_back_fails = true;
    const FileWrite result = save(Kind::OldFile);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_FALSE(fs::exists(data()));
    std::string backup, temporary;
    for (const std::string& name : names_in(folder_.path())) {
        (name.ends_with(".BAK") ? backup : temporary) = folder_.file(name);
    }
    ASSERT_FALSE(backup.empty()) << shown(result);
    ASSERT_FALSE(temporary.empty()) << shown(result);
    EXPECT_EQ(read_bytes(backup), kOld);
    EXPECT_EQ(read_bytes(temporary), kNew);
    EXPECT_NE(result.reason.find("the old table is in " + backup), std::string::npos)
        << result.reason;
    EXPECT_NE(result.reason.find("the new table is in " + temporary), std::string::npos)
        << result.reason;
}

// A name whose final path cannot be had may be a link that nothing else reveals (a
// Unix link under Wine shows no reparse point): it is rewritten in place, never
// replaced by its own path, which would move the file it leads to aside.
TEST_F(WindowsSave, AFileWhoseFinalPathIsUnknownIsRewrittenInPlace) {
    const FileWrite result = save(Kind::UnknownFinalPath);
    EXPECT_EQ(result.status, FileWrite::Status::Written) << shown(result);
    EXPECT_EQ(read_bytes(data()), kNew);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::UnknownFinalPath));
    const auto& calls = g_injection.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "replace_file"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "move_file"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set_end_of_file"), 1);
}

// Two programs save at once: the other's ReplaceFileW has DATA1.SEQ aside when this one
// runs, or this one's leaves the old file under its backup name, and the other's file
// is in place before the undo moves anything back. Its table stays, the temporary
// file (a copy of what is still in memory) goes, and the reason says what happened.
TEST_F(WindowsSave, AnotherProgramsSaveMeanwhileStaysAndIsTold) {
    for (const DWORD replace_error : {DWORD{0}, DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}}) {
        g_injection = Injection{};
        g_injection.rival = true;
        g_injection.replace_error = replace_error;
        const FileWrite result = save(Kind::OldFile);
        ASSERT_TRUE(g_injection.rival_done) << replace_error;
        EXPECT_EQ(result.status, FileWrite::Status::Failed) << replace_error;
        EXPECT_EQ(read_bytes(data()), kRival) << replace_error;
        EXPECT_EQ(result.reason.find("another program saved " + data() +
                                     " meanwhile, and it holds that program's table"),
                  0u)
            << result.reason;
        std::set<std::string> others = names_in(folder_.path());
        others.erase("DATA1.SEQ");
        if (replace_error == 0) {
            EXPECT_TRUE(others.empty()) << replace_error << ": " << shown(result);
            continue;
        }
        // The old table that this save had moved aside is kept and named.
        ASSERT_EQ(others.size(), 1u) << shown(result);
        const std::string backup = folder_.file(*others.begin());
        EXPECT_TRUE(backup.ends_with(".BAK")) << backup;
        EXPECT_EQ(read_bytes(backup), kOld);
        EXPECT_NE(result.reason.find("the table it replaced is in " + backup), std::string::npos)
            << result.reason;
    }
}

// 1177 when the backup's attributes cannot be read: the old file is still moved back
// from the backup name, and where that fails too, the reason names both files.
TEST_F(WindowsSave, Error1177WithTheBackupNotSeenStillPutsTheOldFileBackOrNamesIt) {
    for (const bool move_back_fails : {false, true}) {
        g_injection = Injection{};
        g_injection.replace_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        g_injection.backup_unknown_after_replace = true;
        g_injection.move_back_fails = move_back_fails;
        const FileWrite result = save(Kind::OldFile);
        EXPECT_EQ(result.status, FileWrite::Status::Failed);
        const std::string what = move_back_fails ? "the move back fails" : "the move back works";
        expect_tables_accounted_for(Kind::OldFile, result, what);
        if (!move_back_fails) {
            EXPECT_EQ(read_bytes(data()), kOld) << shown(result);
            EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile)) << shown(result);
        }
    }
}

// A virus scanner that has just opened a file beside DATA1.SEQ holds up its delete for
// a moment: the backup after a save, the temporary file after a failed flush. Neither
// is left behind.
TEST_F(WindowsSave, ADeleteHeldUpForAMomentIsTriedAgain) {
    for (const bool flush_fails : {false, true}) {
        g_injection = Injection{};
        (void)save(Kind::OldFile);  // a dry run: only the calls it makes count
        const auto& calls = g_injection.calls;
        const int flush = static_cast<int>(
            std::find(calls.begin(), calls.end(), "flush_file_buffers") - calls.begin());
        g_injection = Injection{};
        g_injection.busy_deletes = 3;
        if (flush_fails)
            g_injection.fail_at = flush;
        const FileWrite result = save(Kind::OldFile);
        EXPECT_EQ(result.status,
                  flush_fails ? FileWrite::Status::Failed : FileWrite::Status::Written)
            << shown(result);
        EXPECT_EQ(read_bytes(data()), flush_fails ? kOld : kNew);
        EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile)) << shown(result);
        EXPECT_EQ(g_injection.sleeps, 3) << shown(result);
    }
}

// A virus scanner or an indexer that holds DATA1.SEQ itself for a moment, as another
// program's save can make it do: the save opens the file once it lets go, whichever
// way the file is saved.
TEST_F(WindowsSave, AnOldFileHeldForAMomentIsOpenedOnceItIsFree) {
    for (const Scenario& s : kScenarios) {
        if (s.kind == Kind::NewFile)
            continue;
        g_injection = Injection{};
        g_injection.busy_opens = 4;
        const FileWrite result = save(s.kind);
        EXPECT_EQ(result.status, FileWrite::Status::Written) << s.name << ": " << shown(result);
        EXPECT_EQ(g_injection.sleeps, 4) << s.name;
        EXPECT_EQ(names_in(folder_.path()), expected_names(s.kind)) << s.name;
        expect_tables_accounted_for(s.kind, result, s.name);
    }
}

TEST_F(WindowsSave, AReplaceHeldUpForAMomentIsTriedAgain) {
    for (const Kind kind : {Kind::NewFile, Kind::OldFile}) {
        g_injection = Injection{};
        g_injection.busy_replaces = 5;
        const FileWrite result = save(kind);
        EXPECT_EQ(result.status, FileWrite::Status::Written) << shown(result);
        EXPECT_EQ(g_injection.sleeps, 5);
        EXPECT_EQ(read_bytes(data()), kNew);
        EXPECT_EQ(names_in(folder_.path()), expected_names(kind));
    }
}

// Held up for more than a second, a new file's move fails and leaves nothing; an old
// file, untouched by the replace, is written in place instead, as one that may not be
// deleted is.
TEST_F(WindowsSave, AReplaceHeldUpForMoreThanASecondFailsOrWritesInPlace) {
    for (const Kind kind : {Kind::NewFile, Kind::OldFile}) {
        g_injection = Injection{};
        g_injection.busy_replaces = 1000;
        const FileWrite result = save(kind);
        EXPECT_EQ(g_injection.slept, 1000u);
        if (kind == Kind::NewFile) {
            EXPECT_EQ(result.status, FileWrite::Status::Failed);
            EXPECT_EQ(result.reason, system_message(ERROR_SHARING_VIOLATION));
            EXPECT_FALSE(fs::exists(data()));
        } else {
            EXPECT_EQ(result.status, FileWrite::Status::Written) << shown(result);
            EXPECT_EQ(read_bytes(data()), kNew);
        }
        EXPECT_EQ(names_in(folder_.path()).size(), kind == Kind::OldFile ? 1u : 0u);
    }
}

TEST_F(WindowsSave, OtherFailuresOfTheReplaceAreNotTriedAgain) {
    for (const DWORD error :
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}) {
        g_injection = Injection{};
        g_injection.replace_error = error;
        (void)save(Kind::OldFile);  // only whether it waited counts
        EXPECT_EQ(g_injection.sleeps, 0) << error;
    }
}

TEST_F(WindowsSave, AFolderThatTakesNoNewFileHasTheOldFileRewrittenInPlace) {
    g_injection.create_error = ERROR_ACCESS_DENIED;
    const FileWrite result = save(Kind::OldFile);
    EXPECT_EQ(result.status, FileWrite::Status::Written) << shown(result);
    EXPECT_EQ(read_bytes(data()), kNew);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile));
    // There is no old file to rewrite: the denial is the reason.
    g_injection = Injection{};
    g_injection.create_error = ERROR_ACCESS_DENIED;
    EXPECT_EQ(save(Kind::NewFile).reason, system_message(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(names_in(folder_.path()).empty());
}

TEST_F(WindowsSave, AReadOnlyFileOrAFolderOfTheNameIsRefused) {
    prepare(Kind::OldFile);
    ASSERT_TRUE(SetFileAttributesW(to_wide(data()).c_str(), FILE_ATTRIBUTE_READONLY));
    FileWrite result = replace_file_windows(to_wide(data()), kNew);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, system_message(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read_bytes(data()), kOld);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile));
    SetFileAttributesW(to_wide(data()).c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(data());
    fs::create_directory(data());
    result = replace_file_windows(to_wide(data()), kNew);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(names_in(folder_.path()), expected_names(Kind::OldFile));
}

// The real calls: a folder whose path is longer than MAX_PATH takes a save like any
// other, and DATA1.SEQ there reads back.
TEST_F(WindowsSave, AFolderOfMoreThan260CharactersTakesTheSave) {
    std::string folder = folder_.path();
    while (folder.size() < 300)
        folder += "\\" + std::string(40, 'f');
    ASSERT_TRUE(fs::create_directories(long_path_form(to_wide(folder))));
    const std::wstring path = to_wide(folder + "\\DATA1.SEQ");
    for (const std::string& bytes : {kOld, kNew}) {
        const FileWrite result = replace_file_windows(path, bytes);
        EXPECT_EQ(result.status, FileWrite::Status::Written) << shown(result);
    }
    std::set<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(long_path_form(to_wide(folder + "\\*")).c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        names.insert(to_utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "DATA1.SEQ"}));
    const HANDLE in = CreateFileW(long_path_form(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    std::string text(4096, '\0');
    DWORD got = 0;
    ReadFile(in, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(in);
    text.resize(got);
    EXPECT_EQ(text, kNew);
}

}  // namespace
}  // namespace aspects
