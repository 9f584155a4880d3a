// Tests of the safe replacement of a file: exact bytes, kept permission bits, saving
// through symbolic links, and a failure injected at every system call of a save, after
// which the old file must be as it was and the folder free of temporary files.
#include "platform/safe_write_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::write_bytes;

// Lists one folder without going into subfolders. Names that begin with a dot are included, so a
// leftover temporary file such as .real.seq.* shows up in the comparison. The set makes the
// listing order irrelevant.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Follows symbolic links, so for a linked path this is the mode of the real file. The mask 07777
// drops the file type but keeps the set-ID and sticky bits beside the permissions.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The calls of one save, and the one to fail.
struct Injection {
    std::vector<std::string> calls;
    // A call failed through fail_at is not listed here, but a name answered with EEXIST is.
    std::vector<std::string> opened;  // paths given to open
    // Counts calls of every kind in the order made, the cleanup unlinks included.
    int fail_at = -1;                 // index into calls; -1 for none
    int eintr_writes = 0;             // writes to answer EINTR before any real one
    int eexist_opens = 0;             // opens to answer EEXIST, as if the name were taken
    int link_errno = 0;               // when set, every link fails with it
    int folder_sync_errno = 0;        // when set, fsync of the folder fails with it
    std::size_t max_write = 5;        // short writes, so that a save takes several
    // Set by test_open_folder, so that test_fsync can tell the folder's sync from the file's.
    int folder_fd = -1;
    bool write_denied = false;  // when set, the old file may not be written
    int open_folder_errno = 0;  // when set, opening the folder fails with it
};

// The replacement calls are free functions that share this one object, so a test must set its
// fields before the save and read the record after it.
Injection g_injection;

// Records the call; true when this is the call to fail.
bool fails(const char* op) {
    // Taken before the push, so it is the position this call gets in the record: the first call is
    // 0, and a fail_at of -1 matches none.
    int index = static_cast<int>(g_injection.calls.size());
    g_injection.calls.push_back(op);
    return index == g_injection.fail_at;
}

// Must agree with the errno each test_ function sets when it is the call to fail; a change there
// needs the same change here.
int errno_for(const std::string& op) {
    return op == "write" ? ENOSPC : EIO;
}

int test_open(const char* path, int flags, mode_t mode) {
    if (fails("open")) {
        errno = EIO;
        return -1;
    }
    // Recorded before the EEXIST answer, so that refused names count too: two taken names and one
    // free one give three entries.
    g_injection.opened.push_back(path);
    if (g_injection.eexist_opens > 0) {
        --g_injection.eexist_opens;
        errno = EEXIST;
        return -1;
    }
    return ::open(path, flags, mode);
}

ssize_t test_write(int fd, const void* bytes, std::size_t size) {
    if (fails("write")) {
        errno = ENOSPC;
        return -1;
    }
    // Nothing is written and the call still counts as a write, so the save has to offer the same
    // bytes again.
    if (g_injection.eintr_writes > 0) {
        --g_injection.eintr_writes;
        errno = EINTR;
        return -1;
    }
    // Writes at most max_write bytes and returns the true count, so the save must go on from
    // there. The 55 bytes of kNew take 11 writes of 5.
    return ::write(fd, bytes, std::min(size, g_injection.max_write));
}

int test_fsync(int fd) {
    if (fails("fsync")) {
        errno = EIO;
        return -1;
    }
    // Affects the folder alone; the sync of the file's own data still goes through.
    if (fd == g_injection.folder_fd && g_injection.folder_sync_errno != 0) {
        errno = g_injection.folder_sync_errno;
        return -1;
    }
    return ::fsync(fd);
}

int test_fchmod(int fd, mode_t mode) {
    if (fails("fchmod")) {
        errno = EIO;
        return -1;
    }
    return ::fchmod(fd, mode);
}

int test_close(int fd) {
    // Decided before the real close but applied after it, so the descriptor does not leak and the
    // real call cannot overwrite the injected errno.
    bool fail = fails("close");
    int result = ::close(fd);  // the descriptor goes even when close reports an error
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}

int test_rename(const char* from, const char* to) {
    if (fails("rename")) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

int test_link(const char* existing, const char* new_path) {
    if (fails("link")) {
        errno = EIO;
        return -1;
    }
    // Kept apart from fail_at because the outcomes differ: EPERM here must still end in a good
    // save, while EIO from fail_at must make the save fail.
    if (g_injection.link_errno != 0) {
        errno = g_injection.link_errno;
        return -1;
    }
    return ::link(existing, new_path);
}

// Cleaning up is never failed: a failing unlink could only leave a file behind.
int test_unlink(const char* path) {
    // Recorded all the same, so that positions in the record stay true to the order of calls.
    g_injection.calls.push_back("unlink");
    return ::unlink(path);
}

int test_open_folder(const char* path) {
    if (fails("open_folder")) {
        errno = EIO;
        return -1;
    }
    if (g_injection.open_folder_errno != 0) {
        errno = g_injection.open_folder_errno;
        return -1;
    }
    // O_DIRECTORY makes the open fail if the path is something other than a folder.
    g_injection.folder_fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return g_injection.folder_fd;
}

int test_lstat(const char* path, struct stat* info) {
    if (fails("lstat")) {
        errno = EIO;
        return -1;
    }
    return ::lstat(path, info);
}

ssize_t test_readlink(const char* path, char* buffer, std::size_t size) {
    if (fails("readlink")) {
        errno = EIO;
        return -1;
    }
    return ::readlink(path, buffer, size);
}

int test_may_write(const char* path) {
    if (fails("may_write")) {
        errno = EIO;
        return -1;
    }
    // Simulated because root passes the real check whatever the mode bits say, and the refusal has
    // to be testable there too.
    if (g_injection.write_denied) {
        errno = EACCES;
        return -1;
    }
    // AT_EACCESS asks for the effective user and group, by which the kernel judges a real open,
    // instead of the real ones.
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

int test_fchown(int fd, uid_t owner, gid_t group) {
    if (fails("fchown")) {
        errno = EIO;
        return -1;
    }
    return ::fchown(fd, owner, group);
}

// Filled by position, so the order must be that of the members of FileOps. Several functions share
// a signature, test_rename and test_link for one, and the compiler may not notice if they are
// swapped.
const FileOps kTestOps = {test_open,     test_write,     test_fsync,  test_fchmod,      test_close,
                          test_rename,   test_link,      test_unlink, test_open_folder, test_lstat,
                          test_readlink, test_may_write, test_fchown};

class SafeWrite : public ::testing::Test {
  protected:
    // Counters and errors set by one test would otherwise carry over into the next.
    void SetUp() override { g_injection = Injection{}; }

    // May be called again with the same name: an existing folder is left alone and only its path
    // is returned, which is how the tests list a folder after a save.
    std::string folder(const std::string& name) {
        std::string path = root_.file(name);
        fs::create_directories(path);
        return path;
    }

    testing::TempFolder root_;
};

// The two contents differ in length as well as text, 32 bytes against 55, so a partly replaced
// file equals neither.
const std::string kOld = " 1 \r\n8.00003120.00TRI\r\nOLD MAP\r\n";
const std::string kNew = " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\nNEW MAP LINE\r\n";

TEST_F(SafeWrite, ReplacesAnOldFileWithExactBytes) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // The explicit length 3 is needed because the first byte is NUL, which would end a plain C
    // string. Along with the CR LF pairs, these bytes show up any text conversion or any stop at a
    // NUL.
    std::string bytes = kNew + std::string("\x00\x1a\xff", 3);
    EXPECT_EQ(write_file_atomically(path, bytes), std::nullopt);
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, CreatesAMissingFileUnderTheUmask) {
    std::string path = folder("a") + "/DATA1.SEQ";
    // The mask belongs to the whole process, so it is put back before any check. With 022 masked
    // out, a creation mode of 0666 gives 0644.
    mode_t mask = ::umask(022);
    auto reason = write_file_atomically(path, kNew);
    ::umask(mask);
    EXPECT_EQ(reason, std::nullopt);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(mode_of(path), 0644u);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, KeepsThePermissionBits) {
    for (mode_t mode : {0640, 0600, 0755, 0444}) {
        SCOPED_TRACE(mode);
        std::string path = folder("a") + "/DATA1.SEQ";
        write_bytes(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(write_file_atomically(path, kNew), std::nullopt);
        EXPECT_EQ(read_bytes(path), kNew);
        EXPECT_EQ(mode_of(path), mode);
        fs::remove(path);
    }
}

TEST_F(SafeWrite, SavesThroughALinkChainAndKeepsTheLinks) {
    std::string a = folder("a");
    std::string b = folder("b");
    std::string c = folder("c");
    write_bytes(c + "/real.seq", kOld);
    ASSERT_EQ(::chmod((c + "/real.seq").c_str(), 0640), 0);
    // a/DATA1.SEQ -> ../b/middle (relative) -> <root>/c/real.seq (absolute)
    fs::create_symlink(c + "/real.seq", b + "/middle");
    // A relative target counts from the folder that holds the link, not from the current folder,
    // so the save must resolve this one against a.
    fs::create_symlink("../b/middle", a + "/DATA1.SEQ");

    EXPECT_EQ(write_file_atomically(a + "/DATA1.SEQ", kNew, kTestOps), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(a + "/DATA1.SEQ"));
    EXPECT_EQ(fs::read_symlink(a + "/DATA1.SEQ"), "../b/middle");
    EXPECT_TRUE(fs::is_symlink(b + "/middle"));
    EXPECT_EQ(read_bytes(c + "/real.seq"), kNew);
    EXPECT_EQ(mode_of(c + "/real.seq"), 0640u);
    // The temporary file was made beside the real file, so the rename stays in one folder.
    ASSERT_FALSE(g_injection.opened.empty());
    EXPECT_EQ(fs::path(g_injection.opened[0]).parent_path(), fs::path(c));
    // rfind with position 0 tests for a prefix: the temporary name begins with a dot, the real
    // file's name and another dot.
    EXPECT_EQ(fs::path(g_injection.opened[0]).filename().string().rfind(".real.seq.", 0), 0u);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    EXPECT_EQ(names_in(b), std::set<std::string>{"middle"});
    EXPECT_EQ(names_in(c), std::set<std::string>{"real.seq"});
}

TEST_F(SafeWrite, ADanglingLinkGetsItsTargetCreated) {
    std::string a = folder("a");
    fs::create_symlink("real.seq", a + "/DATA1.SEQ");
    EXPECT_EQ(write_file_atomically(a + "/DATA1.SEQ", kNew), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(a + "/DATA1.SEQ"));
    EXPECT_EQ(read_bytes(a + "/real.seq"), kNew);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(names_in(a), (std::set<std::string>{"DATA1.SEQ", "real.seq"}));
}

TEST_F(SafeWrite, AVanishedFolderGivesTheReason) {
    std::string a = folder("a");
    fs::remove(a);
    EXPECT_EQ(write_file_atomically(a + "/DATA1.SEQ", kNew), "No such file or directory");
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(SafeWrite, ADirectoryInTheWayIsRefusedAndCleanedUp) {
    std::string a = folder("a");
    fs::create_directory(a + "/DATA1.SEQ");
    auto reason = write_file_atomically(a + "/DATA1.SEQ", kNew);
    ASSERT_NE(reason, std::nullopt);
    // EISDIR is what rename answers when a file is to replace a directory.
    EXPECT_EQ(*reason, std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(a + "/DATA1.SEQ"));
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, RetriesInterruptedWritesAndTakenNames) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // The first three writes are interrupted and the first two names are taken; both counters run
    // down to zero, after which the real calls go through.
    g_injection.eintr_writes = 3;
    g_injection.eexist_opens = 2;
    EXPECT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
    EXPECT_EQ(read_bytes(path), kNew);
    ASSERT_EQ(g_injection.opened.size(), 3u);  // two names found taken, then a free one
    EXPECT_NE(g_injection.opened[0], g_injection.opened[1]);
    EXPECT_NE(g_injection.opened[1], g_injection.opened[2]);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, WorksWhereTheFileSystemHasNoLinks) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // EPERM is the answer of link on a file system without hard links.
    g_injection.link_errno = EPERM;
    EXPECT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, AFolderThatCannotBeSyncedIsNoFailure) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // EINVAL means that this descriptor cannot be synced, and the save stands. An EIO from the
    // same call is a true failure, as the test of every step expects.
    g_injection.folder_sync_errno = EINVAL;
    EXPECT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
    EXPECT_EQ(read_bytes(path), kNew);
}

TEST_F(SafeWrite, AFileThatMayNotBeWrittenIsRefusedAndKept) {
    const std::string path = folder("ro") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // Replacing a file by rename needs write permission on the folder only, so without a check of
    // its own a save would get past a write-protected file.
    g_injection.write_denied = true;
    EXPECT_EQ(write_file_atomically(path, kNew, kTestOps), std::strerror(EACCES));
    EXPECT_EQ(read_bytes(path), kOld);
    EXPECT_EQ(names_in(folder("ro")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, KeepsTheOwnerWhereTheUserMayGiveIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const std::string path = folder("owner") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    // Comes after chown, which may clear the set-ID bits.
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    ASSERT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 07777, 02640u);  // the set-group-ID bit survives the change of owner
    EXPECT_EQ(read_bytes(path), kNew);
}

TEST_F(SafeWrite, AFolderThatCannotBeOpenedForSyncKeepsTheSave) {
    const std::string path = folder("unreadable") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    // EACCES here is tolerated, whereas EIO from the same call fails the save in the test of every
    // step.
    g_injection.open_folder_errno = EACCES;
    EXPECT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(folder("unreadable")), std::set<std::string>{"DATA1.SEQ"});
}

// The layouts a failure is injected into: a plain old file, an old file reached through
// a link in another folder, and no old file at all.
enum class Layout { kPlain, kLinked, kNone };

struct LayoutCase {
    Layout layout;
    const char* label;
};

// Fails each call of a save in turn (every call but the cleanup unlinks), and checks that
// the save reports that call's error and that every folder looks as before.
TEST_F(SafeWrite, AFailureAtEveryStepLeavesTheOldFile) {
    // Works in two passes for each layout: a clean run records the sequence of calls, then one run
    // per recorded call fails at that position. This relies on a save making the same calls in the
    // same order each time up to the failure.
    const LayoutCase layouts[] = {
        {Layout::kPlain, "plain"}, {Layout::kLinked, "linked"}, {Layout::kNone, "none"}};
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.label);
        std::string a = folder(std::string(layout.label) + "_a");
        std::string b = folder(std::string(layout.label) + "_b");
        std::string path = a + "/DATA1.SEQ";
        std::string real = layout.layout == Layout::kLinked ? b + "/real.seq" : path;
        if (layout.layout == Layout::kLinked)
            fs::create_symlink("../" + std::string(layout.label) + "_b/real.seq", path);
        // Needed before each run, since a successful save leaves the new file behind. Writing over
        // an existing file keeps its mode, so the mode is set again too. The ASSERT leaves only
        // this lambda, not the test.
        auto reset = [&] {
            if (layout.layout == Layout::kNone) {
                fs::remove(real);
                return;
            }
            write_bytes(real, kOld);
            ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        };
        // A run with no failure gives the calls of a save.
        reset();
        // Taken after the reset, so that the listing shows the state a failed save has to restore.
        const std::set<std::string> before_a = names_in(a);
        const std::set<std::string> before_b = names_in(b);
        g_injection = Injection{};
        ASSERT_EQ(write_file_atomically(path, kNew, kTestOps), std::nullopt);
        ASSERT_EQ(read_bytes(real), kNew);
        const std::vector<std::string> calls = g_injection.calls;
        std::multiset<std::string> kinds(calls.begin(), calls.end());
        EXPECT_GE(kinds.count("write"), 10u);  // short writes: many of them
        EXPECT_EQ(kinds.count("open"), 1u);
        EXPECT_EQ(kinds.count("open_folder"), 1u);
        EXPECT_EQ(kinds.count("fsync"), 2u);  // the file, then the folder
        EXPECT_EQ(kinds.count("close"), 2u);
        EXPECT_EQ(kinds.count("rename"), 1u);
        if (layout.layout != Layout::kNone) {
            EXPECT_EQ(kinds.count("fchmod"), 1u);
            EXPECT_EQ(kinds.count("link"), 1u);
        }
        if (layout.layout == Layout::kLinked) {
            EXPECT_EQ(kinds.count("readlink"), 1u);
        }

        for (std::size_t step = 0; step < calls.size(); ++step) {
            // An unlink is never made to fail, so a run aimed at one would succeed and break the
            // ASSERT_NE below.
            if (calls[step] == "unlink")
                continue;
            SCOPED_TRACE("step " + std::to_string(step) + ": " + calls[step]);
            reset();
            // Must come before fail_at is set, as it would wipe it.
            g_injection = Injection{};
            g_injection.fail_at = static_cast<int>(step);
            auto reason = write_file_atomically(path, kNew, kTestOps);
            ASSERT_NE(reason, std::nullopt);
            // The reason must be the injected error, not one from the cleanup that follows it.
            EXPECT_EQ(*reason, std::strerror(errno_for(calls[step])));
            if (layout.layout == Layout::kNone) {
                // Holds for late steps as well: a new file already in place must be taken away
                // again.
                EXPECT_FALSE(fs::exists(real));
            } else {
                EXPECT_EQ(read_bytes(real), kOld);
                EXPECT_EQ(mode_of(real), 0640u);
            }
            EXPECT_EQ(names_in(a), before_a);
            EXPECT_EQ(names_in(b), before_b);
            // The listing alone would not notice a link replaced by a plain file of the same name.
            if (layout.layout == Layout::kLinked) {
                EXPECT_TRUE(fs::is_symlink(path));
            }
        }
    }
}

}  // namespace
}  // namespace aspects
