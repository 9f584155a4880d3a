// The save's lock and the loaded file's place on a Windows disk (under Wine): the lock
// is a byte-range lock that another handle cannot take, that leaves the file open to
// reads and to the save's replace, and that follows a file put in place of the one
// locked; a folder swapped for another since the load is told from a file put in the
// loaded one's place and from one deleted.
#include "platform/windows/save_lock_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/data_file.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "platform/windows/files_windows.h"
#include "platform/windows/text_windows.h"
#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

// Whether another handle of the file at path can take the lock's byte now.
bool lock_free(const std::string& path) {
    const HANDLE other = open_existing(to_wide(path), GENERIC_READ, windows_file_ops());
    if (other == INVALID_HANDLE_VALUE)
        return false;
    const bool free = windows_file_ops().lock_file(other, kLockOffset, 1) != 0;
    if (free)
        static_cast<void>(windows_file_ops().unlock_file(other, kLockOffset, 1));
    CloseHandle(other);
    return free;
}

int g_pauses = 0;
void counted_pause(DWORD) {
    ++g_pauses;
}

TEST(WindowsSaveLock, IsHeldAgainstOthersAndLetsTheSaveReplaceTheFile) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "\\DATA1.SEQ";
    folder.write("DATA1.SEQ", "old");
    WindowsFileStore store;
    ASSERT_EQ(store.lock_for_save(path).status, SaveLock::Status::Held);
    EXPECT_FALSE(lock_free(path));
    // A second save, as another copy makes it, waits its bounded time and is refused.
    WindowsFileOps ops = windows_file_ops();
    ops.sleep = counted_pause;
    HANDLE second = INVALID_HANDLE_VALUE;
    g_pauses = 0;
    const SaveLock refused = take_save_lock(to_wide(path), ops, second);
    EXPECT_EQ(refused.status, SaveLock::Status::Failed);
    EXPECT_EQ(refused.reason, kLockedElsewhere);
    EXPECT_EQ(g_pauses, kLockSteps);
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    // The file reads whole and is replaced while the lock is held.
    EXPECT_EQ(store.read(path).text, "old");
    EXPECT_EQ(store.replace(path, "new").status, FileWrite::Status::Written);
    EXPECT_EQ(testing::read_bytes(path), "new");
    // The new file is not the one locked: a second save has it at once.
    g_pauses = 0;
    EXPECT_EQ(take_save_lock(to_wide(path), ops, second).status, SaveLock::Status::Held);
    EXPECT_EQ(g_pauses, 0);
    release_save_lock(second, ops);
    store.unlock_save();
    EXPECT_TRUE(lock_free(path));
    // No file: nothing to lock, and the save goes on.
    fs::remove(fs::u8path(path));
    EXPECT_EQ(store.lock_for_save(path).status, SaveLock::Status::Unlocked);
}

// A file put in place of the one opened, between the open and the lock, has the lock
// taken again on it.
std::string g_replace_at_lock;
BOOL replacing_lock(HANDLE file, ULONGLONG offset, DWORD length) {
    if (!g_replace_at_lock.empty()) {
        const std::string path = g_replace_at_lock;
        g_replace_at_lock.clear();
        testing::write_bytes(path + ".new", "put in place");
        // As another copy's save puts its file in place.
        if (!windows_file_ops().replace_file(to_wide(path).c_str(), to_wide(path + ".new").c_str(),
                                             nullptr))
            ADD_FAILURE() << "the file was not put in place: " << GetLastError();
    }
    return windows_file_ops().lock_file(file, offset, length);
}

TEST(WindowsSaveLock, IsTakenAgainOnAFilePutInPlaceOfTheOneLocked) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "\\DATA1.SEQ";
    folder.write("DATA1.SEQ", "old");
    WindowsFileOps ops = windows_file_ops();
    ops.lock_file = replacing_lock;
    g_replace_at_lock = path;
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_EQ(take_save_lock(to_wide(path), ops, held).status, SaveLock::Status::Held);
    EXPECT_EQ(testing::read_bytes(path), "put in place");
    EXPECT_FALSE(lock_free(path));
    release_save_lock(held, ops);
    EXPECT_TRUE(lock_free(path));
}

// Another copy's replace that failed half way moves the old file aside for a moment
// and puts it back, holding its lock: a save that waits for that lock and finds no
// file of the name meanwhile waits on, and takes the lock once it is given back, on
// the file put back. A file not there as the save begins is no lock at all.
HANDLE g_holder = INVALID_HANDLE_VALUE;
std::string g_moved_path;
void moving_pause(DWORD) {
    ++g_pauses;
    const std::wstring name = to_wide(g_moved_path);
    const std::wstring aside = name + L".BAK";
    if (g_pauses == 1 && !MoveFileExW(name.c_str(), aside.c_str(), 0))
        ADD_FAILURE() << "the file was not moved aside: " << GetLastError();
    if (g_pauses == 2) {
        if (!MoveFileExW(aside.c_str(), name.c_str(), 0))
            ADD_FAILURE() << "the file was not put back: " << GetLastError();
        static_cast<void>(windows_file_ops().unlock_file(g_holder, kLockOffset, 1));
        CloseHandle(g_holder);
        g_holder = INVALID_HANDLE_VALUE;
    }
}

TEST(WindowsSaveLock, AFileMovedAsideForAMomentWhileTheSaveWaitsIsWaitedFor) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "\\DATA1.SEQ";
    folder.write("DATA1.SEQ", "old");
    // Another copy's save holds the lock.
    g_holder = open_existing(to_wide(path), GENERIC_READ, windows_file_ops());
    ASSERT_NE(g_holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(windows_file_ops().lock_file(g_holder, kLockOffset, 1));
    WindowsFileOps ops = windows_file_ops();
    ops.sleep = moving_pause;
    g_moved_path = path;
    g_pauses = 0;
    HANDLE held = INVALID_HANDLE_VALUE;
    EXPECT_EQ(take_save_lock(to_wide(path), ops, held).status, SaveLock::Status::Held);
    EXPECT_EQ(g_pauses, 2);
    EXPECT_EQ(testing::read_bytes(path), "old");
    EXPECT_FALSE(lock_free(path));
    release_save_lock(held, ops);
    EXPECT_TRUE(lock_free(path));
}

// A lock call that fails: where the file system keeps no locks the save goes on
// without one; any other failure is the save's reason.
TEST(WindowsSaveLock, AFailingLockCallGoesOnWithoutOrFails) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "\\DATA1.SEQ";
    folder.write("DATA1.SEQ", "old");
    const struct {
        DWORD error;
        SaveLock::Status status;
    } cases[] = {{ERROR_NOT_SUPPORTED, SaveLock::Status::Unlocked},
                 {ERROR_INVALID_FUNCTION, SaveLock::Status::Unlocked},
                 {ERROR_NOT_ENOUGH_MEMORY, SaveLock::Status::Failed}};
    static DWORD failure = 0;
    for (const auto& c : cases) {
        failure = c.error;
        WindowsFileOps ops = windows_file_ops();
        ops.lock_file = [](HANDLE, ULONGLONG, DWORD) -> BOOL {
            SetLastError(failure);
            return FALSE;
        };
        HANDLE held = INVALID_HANDLE_VALUE;
        const SaveLock lock = take_save_lock(to_wide(path), ops, held);
        EXPECT_EQ(lock.status, c.status) << c.error;
        EXPECT_EQ(lock.reason.empty(), c.status != SaveLock::Status::Failed) << c.error;
        EXPECT_EQ(held, INVALID_HANDLE_VALUE);
    }
}

// The folder of the loaded file swapped for another that holds a file of the same
// bytes: the check says the name leads elsewhere, and names the file; a file put in
// the loaded one's place, or deleted, is checked as before.
TEST(WindowsFilePlace, AFolderSwappedIsToldFromAFilePutInPlace) {
    const std::string bytes = " 0 \r\n0*+\r\n" + testing::nine_lines("\r\n");
    const struct {
        const char* label;
        int since;  // 0 nothing, 1 folder swapped, 2 put in place, 3 deleted
        DiskCheck::State state;
    } cases[] = {
        {"nothing", 0, DiskCheck::State::Unchanged},
        {"the folder swapped", 1, DiskCheck::State::Elsewhere},
        {"a file put in its place", 2, DiskCheck::State::Unchanged},
        {"deleted", 3, DiskCheck::State::Vanished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempFolder folder;
        fs::create_directory(fs::u8path(folder.path() + "\\q47"));
        fs::create_directory(fs::u8path(folder.path() + "\\q48"));
        folder.write("q47\\DATA1.SEQ", bytes);
        folder.write("q48\\DATA1.SEQ", bytes);
        WindowsFileStore store;
        DataFile file{store};
        AspectTable table = testing::initial_table();
        table.drive = "\"" + folder.path() + "\\q47\"";
        ASSERT_FALSE(load_data_file(table, file).failed());
        ASSERT_FALSE(file.place.empty());
        const std::string q47 = folder.path() + "\\q47";
        switch (c.since) {
            case 1:
                fs::rename(fs::u8path(q47), fs::u8path(folder.path() + "\\old"));
                fs::rename(fs::u8path(folder.path() + "\\q48"), fs::u8path(q47));
                break;
            case 2:
                folder.write("q47\\new", bytes);
                fs::rename(fs::u8path(q47 + "\\new"), fs::u8path(q47 + "\\DATA1.SEQ"));
                break;
            case 3:
                fs::remove(fs::u8path(q47 + "\\DATA1.SEQ"));
                break;
        }
        const DiskCheck check = check_data_file(table, file);
        EXPECT_EQ(check.state, c.state);
        if (c.state == DiskCheck::State::Elsewhere) {
            EXPECT_NE(check.leads_to.find("q47"), std::string::npos) << check.leads_to;
            EXPECT_NE(check.leads_to.find("DATA1.SEQ"), std::string::npos) << check.leads_to;
        }
    }
}

}  // namespace
}  // namespace aspects
