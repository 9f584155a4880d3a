// Tests of the safe replacement of a file: exact bytes, kept permission bits, owner,
// group and hard links, saving through symbolic links and into a folder that takes no
// new file, and a failure injected at every system call of a save, after which the old
// content must be as it was (or the new one in place, said not to be durable) and the
// folder free of temporary files.
#include "platform/posix/safe_write_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::write_bytes;

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct stat info_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

mode_t mode_of(const std::string& path) {
    return info_of(path).st_mode & 07777;
}

// The calls of one save, and the ones to fail.
struct Injection {
    std::vector<std::string> calls;
    std::vector<std::string> opened;  // paths given to open
    int fail_at = -1;                 // index into calls; -1 for none
    int eintr_writes = 0;             // writes to answer EINTR before any real one
    int eexist_opens = 0;             // opens to answer EEXIST, as if the name were taken
    int create_errno = 0;             // when set, every open that creates a file fails with it
    int folder_sync_errno = 0;        // when set, fsync of the folder fails with it
    int ftruncate_errno = 0;          // when set, every ftruncate fails with it
    bool owner_elsewhere = false;     // when set, lstat says another user owns the file
    bool owner_denied = false;        // when set, fchown fails with EPERM
    bool access_list = false;         // when set, the file carries an access control list
    std::size_t max_write = 5;        // short writes, so that a save takes several
    int folder_fd = -1;
    bool write_denied = false;          // when set, the old file may not be written
    int open_folder_errno = 0;          // when set, opening the folder fails with it
    int set_attribute_errno = 0;        // when set, every attribute set fails with it
    unsigned old_inode_flags = 0;       // flags the old file is said to have beside its own
    int set_inode_flags_errno = 0;      // when set, setting inode flags fails with it
    bool link_owner_elsewhere = false;  // when set, lstat says another user owns each link
    int rename_errno = 0;               // when set, every rename fails with it
    // When set, a write clears the file's set-user-ID and set-group-ID bits, as the
    // kernel does for a writer without the privilege to keep them (any user but root).
    bool write_clears_set_id = false;
};

Injection g_injection;

// Records the call; true when this is the call to fail.
bool fails(const char* op) {
    int index = static_cast<int>(g_injection.calls.size());
    g_injection.calls.push_back(op);
    return index == g_injection.fail_at;
}

int errno_for(const std::string& op) {
    return op == "write" ? ENOSPC : EIO;
}

int test_open(const char* path, int flags, mode_t mode) {
    if (fails("open")) {
        errno = EIO;
        return -1;
    }
    g_injection.opened.push_back(path);
    if ((flags & O_CREAT) != 0 && g_injection.create_errno != 0) {
        errno = g_injection.create_errno;
        return -1;
    }
    if (g_injection.eexist_opens > 0) {
        --g_injection.eexist_opens;
        errno = EEXIST;
        return -1;
    }
    return ::open(path, flags, mode);
}

ssize_t test_read(int fd, void* bytes, std::size_t size) {
    if (fails("read")) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, bytes, std::min(size, g_injection.max_write));
}

ssize_t test_write(int fd, const void* bytes, std::size_t size) {
    if (fails("write")) {
        errno = ENOSPC;
        return -1;
    }
    if (g_injection.eintr_writes > 0) {
        --g_injection.eintr_writes;
        errno = EINTR;
        return -1;
    }
    const ssize_t written = ::write(fd, bytes, std::min(size, g_injection.max_write));
    struct stat info {};
    if (written > 0 && g_injection.write_clears_set_id && ::fstat(fd, &info) == 0 &&
        (info.st_mode & (S_ISUID | S_ISGID)) != 0)
        ::fchmod(fd, info.st_mode & 0777);
    return written;
}

int test_fsync(int fd) {
    if (fails("fsync")) {
        errno = EIO;
        return -1;
    }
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
    if (g_injection.rename_errno != 0) {
        errno = g_injection.rename_errno;
        return -1;
    }
    return ::rename(from, to);
}

// Cleaning up is never failed: a failing unlink could only leave a file behind.
int test_unlink(const char* path) {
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
    g_injection.folder_fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return g_injection.folder_fd;
}

int test_lstat(const char* path, struct stat* info) {
    if (fails("lstat")) {
        errno = EIO;
        return -1;
    }
    const int result = ::lstat(path, info);
    if (result == 0 && g_injection.owner_elsewhere && S_ISREG(info->st_mode))
        info->st_uid = ::geteuid() + 1;
    if (result == 0 && g_injection.link_owner_elsewhere && S_ISLNK(info->st_mode))
        info->st_uid = ::geteuid() + 1;
    return result;
}

int test_fstat(int fd, struct stat* info) {
    if (fails("fstat")) {
        errno = EIO;
        return -1;
    }
    return ::fstat(fd, info);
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
    if (g_injection.write_denied) {
        errno = EACCES;
        return -1;
    }
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

int test_fchown(int fd, uid_t owner, gid_t group) {
    if (fails("fchown")) {
        errno = EIO;
        return -1;
    }
    if (g_injection.owner_denied) {
        errno = EPERM;
        return -1;
    }
    return ::fchown(fd, owner, group);
}

int test_ftruncate(int fd, off_t length) {
    if (fails("ftruncate")) {
        errno = EIO;
        return -1;
    }
    if (g_injection.ftruncate_errno != 0) {
        errno = g_injection.ftruncate_errno;
        return -1;
    }
    return ::ftruncate(fd, length);
}

off_t test_lseek(int fd, off_t offset, int whence) {
    if (fails("lseek")) {
        errno = EIO;
        return -1;
    }
    return ::lseek(fd, offset, whence);
}

int test_has_access_list(const char* path) {
    if (fails("has_access_list")) {
        errno = EIO;
        return -1;
    }
    return g_injection.access_list ? 1 : posix_file_ops().has_access_list(path);
}

int test_remove_access_list(int fd) {
    if (fails("remove_access_list")) {
        errno = EIO;
        return -1;
    }
    return posix_file_ops().remove_access_list(fd);
}

ssize_t test_list_attributes(const char* path, char* names, std::size_t size) {
    if (fails("list_attributes")) {
        errno = EIO;
        return -1;
    }
    return posix_file_ops().list_attributes(path, names, size);
}

ssize_t test_get_attribute(const char* path, const char* name, void* value, std::size_t size) {
    if (fails("get_attribute")) {
        errno = EIO;
        return -1;
    }
    return posix_file_ops().get_attribute(path, name, value, size);
}

int test_set_attribute(int fd, const char* name, const void* value, std::size_t size) {
    if (fails("set_attribute")) {
        errno = EIO;
        return -1;
    }
    if (g_injection.set_attribute_errno != 0) {
        errno = g_injection.set_attribute_errno;
        return -1;
    }
    return posix_file_ops().set_attribute(fd, name, value, size);
}

// The old file's flags are the real ones and those injected; a new file's the real ones.
int test_get_inode_flags(const char* path, unsigned* flags) {
    if (fails("get_inode_flags")) {
        errno = EIO;
        return -1;
    }
    const bool old_file = std::string(path).find("/.DATA1.SEQ.") == std::string::npos;
    if (posix_file_ops().get_inode_flags(path, flags) != 0) {
        if (!old_file || g_injection.old_inode_flags == 0)
            return -1;
        *flags = 0;
    }
    if (old_file)
        *flags |= g_injection.old_inode_flags;
    return 0;
}

int test_set_inode_flags(int fd, unsigned flags) {
    if (fails("set_inode_flags")) {
        errno = EIO;
        return -1;
    }
    if (g_injection.set_inode_flags_errno != 0) {
        errno = g_injection.set_inode_flags_errno;
        return -1;
    }
    return posix_file_ops().set_inode_flags(fd, flags);
}

// Every call of a save goes through a stand-in that records it and can fail it.
const FileOps kTestOps = {
    .open = test_open,
    .read = test_read,
    .write = test_write,
    .fsync = test_fsync,
    .fchmod = test_fchmod,
    .close = test_close,
    .rename = test_rename,
    .unlink = test_unlink,
    .open_folder = test_open_folder,
    .stat = posix_file_ops().stat,  // the lookup, which a save does not make
    .lstat = test_lstat,
    .fstat = test_fstat,
    .readlink = test_readlink,
    .realpath = posix_file_ops().realpath,  // for messages, which a save does not make
    .opendir = posix_file_ops().opendir,    // the lookup, which a save does not make
    .readdir = posix_file_ops().readdir,    // the lookup, which a save does not make
    .closedir = posix_file_ops().closedir,  // the lookup, which a save does not make
    .may_write = test_may_write,
    .fchown = test_fchown,
    .ftruncate = test_ftruncate,
    .lseek = test_lseek,
    .fcntl = posix_file_ops().fcntl,
    .has_access_list = test_has_access_list,
    .remove_access_list = test_remove_access_list,
    .list_attributes = test_list_attributes,
    .get_attribute = test_get_attribute,
    .set_attribute = test_set_attribute,
    .get_inode_flags = test_get_inode_flags,
    .set_inode_flags = test_set_inode_flags,
    .flock = posix_file_ops().flock,  // the save's lock, which replace_file does not take
    .sleep = posix_file_ops().sleep,
};

class SafeWrite : public ::testing::Test {
  protected:
    void SetUp() override { g_injection = Injection{}; }

    std::string folder(const std::string& name) {
        std::string path = root_.file(name);
        fs::create_directories(path);
        return path;
    }

    testing::TempFolder root_;
};

const std::string kOld = " 1 \r\n8.00003120.00TRI\r\nOLD MAP\r\n";
const std::string kNew = " 2 \r\n6.0000360.000SXT\r\n8.00002180.00OPP\r\nNEW MAP LINE\r\n";

bool written(const FileWrite& result) {
    return result.status == FileWrite::Status::Written;
}

TEST_F(SafeWrite, ReplacesAnOldFileWithExactBytes) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    std::string bytes = kNew + std::string("\x00\x1a\xff", 3);
    EXPECT_TRUE(written(replace_file(path, bytes)));
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, CreatesAMissingFileUnderTheUmask) {
    std::string path = folder("a") + "/DATA1.SEQ";
    mode_t mask = ::umask(022);
    FileWrite result = replace_file(path, kNew);
    ::umask(mask);
    EXPECT_TRUE(written(result));
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(mode_of(path), 0644u);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

// A file the user may write is saved with its bits kept; one the user may not (0444
// for anyone but root) is refused and kept.
TEST_F(SafeWrite, KeepsThePermissionBitsOrRefusesWhatTheUserMayNotWrite) {
    for (mode_t mode : {0640, 0600, 0755, 0444}) {
        SCOPED_TRACE(mode);
        std::string path = folder("a") + "/DATA1.SEQ";
        write_bytes(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const bool may_write = ::access(path.c_str(), W_OK) == 0;
        FileWrite result = replace_file(path, kNew);
        if (may_write) {
            EXPECT_TRUE(written(result)) << result.reason;
            EXPECT_EQ(read_bytes(path), kNew);
        } else {
            EXPECT_EQ(result.status, FileWrite::Status::Failed);
            EXPECT_EQ(result.reason, std::strerror(EACCES));
            EXPECT_EQ(read_bytes(path), kOld);
        }
        EXPECT_EQ(mode_of(path), mode);
        EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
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
    fs::create_symlink("../b/middle", a + "/DATA1.SEQ");

    EXPECT_TRUE(written(replace_file(a + "/DATA1.SEQ", kNew, kTestOps)));

    EXPECT_TRUE(fs::is_symlink(a + "/DATA1.SEQ"));
    EXPECT_EQ(fs::read_symlink(a + "/DATA1.SEQ"), "../b/middle");
    EXPECT_TRUE(fs::is_symlink(b + "/middle"));
    EXPECT_EQ(read_bytes(c + "/real.seq"), kNew);
    EXPECT_EQ(mode_of(c + "/real.seq"), 0640u);
    // The temporary file was made beside the real file, so the rename stays in one folder.
    ASSERT_FALSE(g_injection.opened.empty());
    EXPECT_EQ(fs::path(g_injection.opened[0]).parent_path(), fs::path(c));
    EXPECT_EQ(fs::path(g_injection.opened[0]).filename().string().rfind(".real.seq.", 0), 0u);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    EXPECT_EQ(names_in(b), std::set<std::string>{"middle"});
    EXPECT_EQ(names_in(c), std::set<std::string>{"real.seq"});
}

TEST_F(SafeWrite, ADanglingLinkGetsItsTargetCreated) {
    std::string a = folder("a");
    fs::create_symlink("real.seq", a + "/DATA1.SEQ");
    EXPECT_TRUE(written(replace_file(a + "/DATA1.SEQ", kNew)));
    EXPECT_TRUE(fs::is_symlink(a + "/DATA1.SEQ"));
    EXPECT_EQ(read_bytes(a + "/real.seq"), kNew);
    EXPECT_EQ(names_in(a), (std::set<std::string>{"DATA1.SEQ", "real.seq"}));
}

// In a sticky folder that anyone may write, as /tmp, another user may have put a link
// in place of DATA1.SEQ since the load, leading to a file of the user's or to where one
// would be made: it is not followed, as Linux follows none there where it guards links,
// and nothing is written. The user's own link there, and another's link in a folder
// without the sticky bit, are followed.
TEST_F(SafeWrite, AnotherUsersLinkInAStickyFolderThatAnyoneMayWriteIsNotFollowed) {
    const std::string shared = folder("shared");
    const std::string mine = folder("mine");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    for (const char* target : {"precious", "made.by.the.save"}) {
        SCOPED_TRACE(target);
        write_bytes(mine + "/precious", kOld);
        fs::create_symlink(mine + "/" + target, shared + "/DATA1.SEQ");
        g_injection = Injection{};
        g_injection.link_owner_elsewhere = true;
        const FileWrite refused = replace_file(shared + "/DATA1.SEQ", kNew, kTestOps);
        EXPECT_EQ(refused.status, FileWrite::Status::Failed);
        EXPECT_EQ(refused.reason, std::strerror(EACCES));
        EXPECT_EQ(read_bytes(mine + "/precious"), kOld);
        EXPECT_EQ(names_in(mine), std::set<std::string>{"precious"});
        EXPECT_EQ(names_in(shared), std::set<std::string>{"DATA1.SEQ"});

        g_injection.link_owner_elsewhere = false;
        EXPECT_TRUE(written(replace_file(shared + "/DATA1.SEQ", kNew, kTestOps)));
        EXPECT_EQ(read_bytes(mine + "/" + target), kNew);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        g_injection.link_owner_elsewhere = true;
        EXPECT_TRUE(written(replace_file(shared + "/DATA1.SEQ", kOld, kTestOps)));
        EXPECT_EQ(read_bytes(mine + "/" + target), kOld);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        fs::remove(shared + "/DATA1.SEQ");
        fs::remove(mine + "/made.by.the.save");
    }
}

// The rule holds for every link the path passes through, not only the last: another
// user's link to a folder, in a sticky folder that anyone may write, is not followed
// either, so that pointing it elsewhere cannot make the save write a file there.
TEST_F(SafeWrite, AnotherUsersLinkToAFolderInAStickyFolderIsNotFollowed) {
    const std::string shared = folder("shared");
    const std::string mine = folder("mine");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(mine, shared + "/q47");
    for (const char* through : {"/q47/DATA1.SEQ", "/q47/../mine/./DATA1.SEQ"}) {
        SCOPED_TRACE(through);
        g_injection = Injection{};
        g_injection.link_owner_elsewhere = true;
        const FileWrite refused = replace_file(shared + through, kNew, kTestOps);
        EXPECT_EQ(refused.status, FileWrite::Status::Failed);
        EXPECT_EQ(refused.reason, std::strerror(EACCES));
        EXPECT_TRUE(names_in(mine).empty());

        g_injection.link_owner_elsewhere = false;  // the user's own link is followed
        EXPECT_TRUE(written(replace_file(shared + through, kNew, kTestOps)));
        EXPECT_EQ(read_bytes(mine + "/DATA1.SEQ"), kNew);
        EXPECT_TRUE(fs::is_symlink(shared + "/q47"));
        fs::remove(mine + "/DATA1.SEQ");
    }
}

// The same with a link that really belongs to another user, which only root can make.
TEST_F(SafeWrite, ALinkOfAnotherUserToAFolderInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const std::string shared = folder("shared");
    const std::string mine = folder("mine");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(mine, shared + "/q47");
    ASSERT_EQ(::lchown((shared + "/q47").c_str(), 4711, 4711), 0);
    const FileWrite refused = replace_file(shared + "/q47/DATA1.SEQ", kNew);
    EXPECT_EQ(refused.reason, std::strerror(EACCES));
    EXPECT_TRUE(names_in(mine).empty());
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);  // no longer anyone's to write
    EXPECT_TRUE(written(replace_file(shared + "/q47/DATA1.SEQ", kNew)));
    EXPECT_EQ(read_bytes(mine + "/DATA1.SEQ"), kNew);
}

// Links that lead to links: each one is judged in the folder that holds it, by the
// owners that Linux compares, the link's and the sticky folder's. The user's own link
// elsewhere that leads to another user's link in the sticky folder is not followed on
// through it; a link of the folder's owner is followed, another's there is not.
TEST_F(SafeWrite, EachLinkOfAChainIsJudgedInItsOwnFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link or a folder to another user needs root";
    const std::string shared = folder("shared");
    const std::string mine = folder("mine");
    const std::string real = folder("real");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(real, shared + "/q47");
    fs::create_symlink(shared + "/q47", mine + "/via");
    fs::create_symlink("../shared/q47", mine + "/up");
    struct Case {
        uid_t folder_owner, link_owner;
        const char* path;  // under the test's folder
        bool followed;
    };
    const Case cases[] = {
        {0, 4711, "/mine/via/DATA1.SEQ", false},
        {0, 4711, "/mine/up/DATA1.SEQ", false},
        {0, 0, "/mine/via/DATA1.SEQ", true},
        {4711, 4711, "/mine/via/DATA1.SEQ", true},
        {4711, 4711, "/mine/up/../real/DATA1.SEQ", true},
        {4711, 4712, "/mine/via/DATA1.SEQ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ", folder of " + std::to_string(c.folder_owner) +
                     ", link of " + std::to_string(c.link_owner));
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(::lchown((shared + "/q47").c_str(), c.link_owner, c.link_owner), 0);
        const FileWrite result = replace_file(root_.path() + c.path, kNew);
        if (c.followed) {
            EXPECT_TRUE(written(result)) << result.reason;
            EXPECT_EQ(read_bytes(real + "/DATA1.SEQ"), kNew);
        } else {
            EXPECT_EQ(result.reason, std::strerror(EACCES));
        }
        fs::remove(real + "/DATA1.SEQ");
        EXPECT_TRUE(names_in(real).empty());
    }
}

// A file that cannot be replaced but may be written, as a bind mount of DATA1.SEQ
// (rename says EBUSY), is rewritten in place behind a copy, and keeps its inode.
TEST_F(SafeWrite, AFileThatCannotBeReplacedIsWrittenInPlace) {
    const std::string a = folder("a");
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    const ino_t before = info_of(path).st_ino;
    g_injection.rename_errno = EBUSY;
    EXPECT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(info_of(path).st_ino, before);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    const std::multiset<std::string> kinds(g_injection.calls.begin(), g_injection.calls.end());
    EXPECT_EQ(kinds.count("ftruncate"), 1u);  // in place,
    EXPECT_EQ(kinds.count("fsync"), 3u);      // after the new file and the copy were synced

    // Another failure of the rename is a failure, and leaves the old content.
    write_bytes(path, kOld);
    g_injection = Injection{};
    g_injection.rename_errno = EXDEV;
    const FileWrite failed = replace_file(path, kNew, kTestOps);
    EXPECT_EQ(failed.status, FileWrite::Status::Failed);
    EXPECT_EQ(failed.reason, std::strerror(EXDEV));
    EXPECT_EQ(read_bytes(path), kOld);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// A save by the file's owner keeps its set-user-ID and set-group-ID bits, by rename and
// in place (a hard-linked file), though writing the content clears them: the bits are
// set after the write.
TEST_F(SafeWrite, TheOwnersSaveKeepsTheSetIdBits) {
    const std::string a = folder("a");
    const std::string path = a + "/DATA1.SEQ";
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "in place" : "by rename");
        write_bytes(path, kOld);
        if (hard_linked) {
            ASSERT_EQ(::link(path.c_str(), (a + "/second").c_str()), 0);
        }
        // The user's own group, which the user may give a file's set-group-ID bit.
        ASSERT_EQ(::chmod(path.c_str(), 06754), 0);
        ASSERT_EQ(mode_of(path), 06754u);
        g_injection = Injection{};
        g_injection.write_clears_set_id = true;
        EXPECT_TRUE(written(replace_file(path, kNew, kTestOps)));
        EXPECT_EQ(read_bytes(path), kNew);
        EXPECT_EQ(mode_of(path), 06754u);
        // And so without a stand-in, as the user the tests run as.
        EXPECT_TRUE(written(replace_file(path, kOld)));
        EXPECT_EQ(mode_of(path), 06754u);
        fs::remove(a + "/second");
    }
}

// A link's stored name is read whole however long it is: one of 2000 characters
// ("./" again and again, then the name) still leads to its file.
TEST_F(SafeWrite, ALinkWithALongStoredNameLeadsToItsFile) {
    std::string a = folder("a");
    write_bytes(a + "/real.seq", kOld);
    std::string stored;
    while (stored.size() < 2000)
        stored += "./";
    stored += "real.seq";
    fs::create_symlink(stored, a + "/DATA1.SEQ");
    EXPECT_TRUE(written(replace_file(a + "/DATA1.SEQ", kNew, kTestOps)));
    EXPECT_TRUE(fs::is_symlink(a + "/DATA1.SEQ"));
    EXPECT_EQ(read_bytes(a + "/real.seq"), kNew);
    EXPECT_EQ(names_in(a), (std::set<std::string>{"DATA1.SEQ", "real.seq"}));
}

TEST_F(SafeWrite, AVanishedFolderGivesTheReason) {
    std::string a = folder("a");
    fs::remove(a);
    FileWrite result = replace_file(a + "/DATA1.SEQ", kNew);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, "No such file or directory");
    EXPECT_FALSE(fs::exists(a));
}

// A folder or a FIFO of the name is left as it is, and a FIFO never blocks the save.
TEST_F(SafeWrite, WhatIsNoRegularFileIsRefusedAndKept) {
    std::string a = folder("a");
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        const std::string path = a + "/DATA1.SEQ";
        if (std::string(kind) == "folder")
            fs::create_directory(path);
        else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        FileWrite result = replace_file(path, kNew);
        EXPECT_EQ(result.status, FileWrite::Status::Failed);
        EXPECT_EQ(result.reason, kNotRegularFile);
        EXPECT_EQ(fs::status(path).type(),
                  std::string(kind) == "folder" ? fs::file_type::directory : fs::file_type::fifo);
        EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
        fs::remove(path);
    }
}

TEST_F(SafeWrite, RetriesInterruptedWritesAndTakenNames) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    g_injection.eintr_writes = 3;
    g_injection.eexist_opens = 2;
    EXPECT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(read_bytes(path), kNew);
    ASSERT_EQ(g_injection.opened.size(), 3u);  // two names found taken, then a free one
    EXPECT_NE(g_injection.opened[0], g_injection.opened[1]);
    EXPECT_NE(g_injection.opened[1], g_injection.opened[2]);
    EXPECT_EQ(names_in(folder("a")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, AFolderThatCannotBeSyncedIsNoFailure) {
    std::string path = folder("a") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    g_injection.folder_sync_errno = EINVAL;
    EXPECT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(read_bytes(path), kNew);
}

// After the rename the new file is in place: a folder sync that then fails leaves it,
// and says that it may not last, for an old file and a new one alike.
TEST_F(SafeWrite, AFolderSyncThatFailsAfterTheRenameKeepsTheNewFile) {
    for (bool old_file : {true, false}) {
        SCOPED_TRACE(old_file ? "old file" : "new file");
        const std::string a = folder(old_file ? "old" : "new");
        const std::string path = a + "/DATA1.SEQ";
        if (old_file)
            write_bytes(path, kOld);
        g_injection = Injection{};
        g_injection.folder_sync_errno = EIO;
        FileWrite result = replace_file(path, kNew, kTestOps);
        EXPECT_EQ(result.status, FileWrite::Status::WrittenNotDurable);
        EXPECT_EQ(result.reason, std::strerror(EIO));
        EXPECT_EQ(read_bytes(path), kNew);
        EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    }
}

TEST_F(SafeWrite, AFileThatMayNotBeWrittenIsRefusedAndKept) {
    const std::string path = folder("ro") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    g_injection.write_denied = true;
    FileWrite result = replace_file(path, kNew, kTestOps);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, std::strerror(EACCES));
    EXPECT_EQ(read_bytes(path), kOld);
    EXPECT_EQ(names_in(folder("ro")), std::set<std::string>{"DATA1.SEQ"});
}

TEST_F(SafeWrite, KeepsTheOwnerWhereTheUserMayGiveIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const std::string path = folder("owner") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    ASSERT_TRUE(written(replace_file(path, kNew, kTestOps)));
    struct stat info = info_of(path);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 07777, 02640u);  // the set-group-ID bit survives the change of owner
    EXPECT_EQ(read_bytes(path), kNew);
}

// In a folder that gives new files its own group (the set-group-ID bit), the new file
// still gets the old one's group.
TEST_F(SafeWrite, KeepsTheGroupInAFolderThatGivesItsOwn) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a folder a group it is not in";
    constexpr gid_t kFolderGroup = 47005;
    const std::string a = folder("setgid");
    ASSERT_EQ(::chown(a.c_str(), 0, kFolderGroup), 0);
    ASSERT_EQ(::chmod(a.c_str(), 02775), 0);
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(std::count(g_injection.calls.begin(), g_injection.calls.end(), "rename"), 1);
    const struct stat after = info_of(path);
    EXPECT_EQ(after.st_gid, ::getegid());
    EXPECT_EQ(after.st_uid, ::geteuid());
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(read_bytes(path), kNew);
}

TEST_F(SafeWrite, AFolderThatCannotBeOpenedForSyncKeepsTheSave) {
    const std::string path = folder("unreadable") + "/DATA1.SEQ";
    write_bytes(path, kOld);
    g_injection.open_folder_errno = EACCES;
    EXPECT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(folder("unreadable")), std::set<std::string>{"DATA1.SEQ"});
}

// A file with a second name is rewritten in place: both names show the new content,
// and they still name one file.
TEST_F(SafeWrite, AHardLinkedFileShowsTheNewContentUnderBothNames) {
    const std::string a = folder("a");
    const std::string b = folder("b");
    write_bytes(a + "/DATA1.SEQ", kOld);
    ASSERT_EQ(::link((a + "/DATA1.SEQ").c_str(), (b + "/other.seq").c_str()), 0);
    const ino_t inode = info_of(a + "/DATA1.SEQ").st_ino;
    ASSERT_TRUE(written(replace_file(a + "/DATA1.SEQ", kNew, kTestOps)));
    EXPECT_EQ(read_bytes(a + "/DATA1.SEQ"), kNew);
    EXPECT_EQ(read_bytes(b + "/other.seq"), kNew);
    EXPECT_EQ(info_of(a + "/DATA1.SEQ").st_ino, inode);
    EXPECT_EQ(info_of(b + "/other.seq").st_nlink, 2u);
    EXPECT_EQ(std::count(g_injection.calls.begin(), g_injection.calls.end(), "rename"), 0);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    EXPECT_EQ(names_in(b), std::set<std::string>{"other.seq"});
}

// Where the folder takes no new file, the save keeps the old content in memory and
// rewrites the file in place. Injected, since for root a read-only folder still takes
// files.
TEST_F(SafeWrite, AFolderThatTakesNoNewFileIsSavedInPlace) {
    for (int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(std::strerror(error));
        const std::string a = folder("a");
        const std::string path = a + "/DATA1.SEQ";
        write_bytes(path, kOld);
        const ino_t inode = info_of(path).st_ino;
        g_injection = Injection{};
        g_injection.create_errno = error;
        FileWrite result = replace_file(path, kNew, kTestOps);
        EXPECT_TRUE(written(result)) << result.reason;
        EXPECT_EQ(read_bytes(path), kNew);
        EXPECT_EQ(info_of(path).st_ino, inode);
        // One try at a new file: the temporary one; no copy is tried after it.
        EXPECT_EQ(g_injection.opened.size(), 2u);  // the temporary file, then DATA1.SEQ
        EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
    }
}

// The real read-only folder: saved, whichever way the running user's rights send it.
TEST_F(SafeWrite, AWritableFileInAReadOnlyFolderIsSaved) {
    const std::string a = folder("readonly");
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chmod(a.c_str(), 0555), 0);
    FileWrite result = replace_file(path, kNew);
    ::chmod(a.c_str(), 0755);
    EXPECT_TRUE(written(result)) << result.reason;
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// An owner that a new file cannot be given: the file is rewritten in place, so it keeps
// the owner it has.
TEST_F(SafeWrite, AnOwnerThatCannotBeGivenKeepsTheFileInPlace) {
    const std::string a = folder("a");
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const struct stat before = info_of(path);
    g_injection.owner_elsewhere = true;
    g_injection.owner_denied = true;
    ASSERT_TRUE(written(replace_file(path, kNew, kTestOps)));
    const struct stat after = info_of(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// An access control list, which a new file would not carry, keeps the file in place.
TEST_F(SafeWrite, AFileWithAnAccessListIsRewrittenInPlace) {
    const std::string a = folder("a");
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    const ino_t inode = info_of(path).st_ino;
    g_injection.access_list = true;
    ASSERT_TRUE(written(replace_file(path, kNew, kTestOps)));
    EXPECT_EQ(info_of(path).st_ino, inode);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(std::count(g_injection.calls.begin(), g_injection.calls.end(), "rename"), 0);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// A member of the file's group saves a 0664 file of another owner: owner, group and mode
// stay. Needs root to set up the users; the save itself runs as the member.
TEST_F(SafeWrite, AGroupMemberSavesAFileOfAnotherOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set up a file of another owner and a member of its group";
    constexpr uid_t kOwner = 47001;
    constexpr uid_t kMember = 47002;
    constexpr gid_t kGroup = 47003;
    constexpr gid_t kMembersOwnGroup = 47004;
    const std::string a = folder("shared");
    // The folder takes new files from the group, so that a rename could be done there:
    // the owner alone sends the save in place.
    ASSERT_EQ(::chown(a.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(a.c_str(), 0775), 0);
    ASSERT_EQ(::chmod(root_.path().c_str(), 0755), 0);
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const ino_t inode = info_of(path).st_ino;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t groups[] = {kGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kMembersOwnGroup) != 0 ||
            ::setuid(kMember) != 0)
            ::_exit(2);
        const FileWrite result = replace_file(path, kNew);
        ::_exit(result.status == FileWrite::Status::Written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save failed; 2: the member could not be set up";
    const struct stat after = info_of(path);
    EXPECT_EQ(after.st_uid, kOwner);
    EXPECT_EQ(after.st_gid, kGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(read_bytes(path), kNew);
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// Where the old content cannot be written back after a failure, the copy beside the
// file keeps it, and the reason says where; without a copy it says the file may be
// incomplete.
TEST_F(SafeWrite, OldContentThatCannotBeWrittenBackIsNamed) {
    const std::string a = folder("a");
    const std::string b = folder("b");
    const std::string path = a + "/DATA1.SEQ";
    write_bytes(path, kOld);
    ASSERT_EQ(::link(path.c_str(), (b + "/other.seq").c_str()), 0);
    g_injection.ftruncate_errno = EIO;
    FileWrite result = replace_file(path, kNew, kTestOps);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    const std::string lead = std::string(std::strerror(EIO)) + "; the old content is in ";
    ASSERT_EQ(result.reason.rfind(lead, 0), 0u) << result.reason;
    const std::string copy = result.reason.substr(lead.size());
    EXPECT_EQ(fs::path(copy).parent_path(), fs::path(a));
    EXPECT_EQ(read_bytes(copy), kOld);
    EXPECT_EQ(names_in(a).size(), 2u);
    fs::remove(copy);

    g_injection = Injection{};
    g_injection.ftruncate_errno = EIO;
    g_injection.create_errno = EACCES;
    result = replace_file(path, kNew, kTestOps);
    EXPECT_EQ(result.status, FileWrite::Status::Failed);
    EXPECT_EQ(result.reason, std::string(std::strerror(EIO)) + "; the file may be incomplete");
    EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
}

// The layouts a failure is injected into: by rename, a plain old file, an old file
// reached through a link in another folder, and no old file at all; in place, a file
// with a second name (a copy beside it), one in a folder that takes no new file (the
// old content in memory), and one whose owner a new file cannot be given.
enum class Layout { kPlain, kLinked, kNone, kHardLinked, kNoNewFile, kOtherOwner };

struct LayoutCase {
    Layout layout;
    const char* label;
};

bool in_place(Layout layout) {
    return layout == Layout::kHardLinked || layout == Layout::kNoNewFile ||
           layout == Layout::kOtherOwner;
}

// The first call after which the new content is in place, so that a failure there leaves
// it and says it may not last: the calls after the rename, or the close of the file
// rewritten in place (its last close).
std::size_t first_call_past_the_point(const std::vector<std::string>& calls, Layout layout) {
    if (in_place(layout)) {
        auto last_close = std::find(calls.rbegin(), calls.rend(), "close");
        return calls.size() - 1 - static_cast<std::size_t>(last_close - calls.rbegin());
    }
    auto rename = std::find(calls.begin(), calls.end(), "rename");
    return static_cast<std::size_t>(rename - calls.begin()) + 1;
}

// Fails each call of a save in turn (every call but the cleanup unlinks), and checks that
// the save reports that call's error and that every folder looks as before; from the
// point where the new content is in place, that it stays there, said not to be durable.
TEST_F(SafeWrite, AFailureAtEveryStepLeavesTheOldFileOrAnUndurableNewOne) {
    const LayoutCase layouts[] = {
        {Layout::kPlain, "plain"},         {Layout::kLinked, "linked"},
        {Layout::kNone, "none"},           {Layout::kHardLinked, "hardlinked"},
        {Layout::kNoNewFile, "nonewfile"}, {Layout::kOtherOwner, "otherowner"}};
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.label);
        std::string a = folder(std::string(layout.label) + "_a");
        std::string b = folder(std::string(layout.label) + "_b");
        std::string path = a + "/DATA1.SEQ";
        std::string real = layout.layout == Layout::kLinked ? b + "/real.seq" : path;
        if (layout.layout == Layout::kLinked)
            fs::create_symlink("../" + std::string(layout.label) + "_b/real.seq", path);
        auto reset = [&] {
            if (layout.layout == Layout::kNone) {
                fs::remove(real);
                return;
            }
            fs::remove(b + "/second.seq");
            write_bytes(real, kOld);
            ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
            if (layout.layout == Layout::kHardLinked) {
                ASSERT_EQ(::link(real.c_str(), (b + "/second.seq").c_str()), 0);
            }
        };
        auto inject = [&] {
            g_injection = Injection{};
            g_injection.create_errno = layout.layout == Layout::kNoNewFile ? EACCES : 0;
            g_injection.owner_elsewhere = layout.layout == Layout::kOtherOwner;
            g_injection.owner_denied = layout.layout == Layout::kOtherOwner;
        };
        // A run with no failure gives the calls of a save.
        reset();
        const std::set<std::string> before_a = names_in(a);
        const std::set<std::string> before_b = names_in(b);
        inject();
        ASSERT_TRUE(written(replace_file(path, kNew, kTestOps)));
        ASSERT_EQ(read_bytes(real), kNew);
        const std::vector<std::string> calls = g_injection.calls;
        std::multiset<std::string> kinds(calls.begin(), calls.end());
        EXPECT_GE(kinds.count("write"), 10u);  // short writes: many of them
        if (in_place(layout.layout)) {
            EXPECT_EQ(kinds.count("rename"), 0u);
            EXPECT_EQ(kinds.count("ftruncate"), 1u);
            EXPECT_GE(kinds.count("read"), 2u);  // the old content, in short reads
            // The copy beside the file is synced, and so is the file itself.
            EXPECT_EQ(kinds.count("fsync"), layout.layout == Layout::kNoNewFile ? 1u : 2u);
        } else {
            EXPECT_EQ(kinds.count("open"), 1u);
            EXPECT_EQ(kinds.count("open_folder"), 1u);
            EXPECT_EQ(kinds.count("fsync"), 2u);  // the file, then the folder
            EXPECT_EQ(kinds.count("close"), 2u);
            EXPECT_EQ(kinds.count("rename"), 1u);
        }
        if (layout.layout == Layout::kPlain || layout.layout == Layout::kLinked) {
            EXPECT_EQ(kinds.count("fchmod"), 1u);
        }
        if (layout.layout == Layout::kLinked) {
            EXPECT_EQ(kinds.count("readlink"), 1u);
        }
        const std::size_t point = first_call_past_the_point(calls, layout.layout);

        for (std::size_t step = 0; step < calls.size(); ++step) {
            if (calls[step] == "unlink")
                continue;
            SCOPED_TRACE("step " + std::to_string(step) + ": " + calls[step]);
            reset();
            inject();
            g_injection.fail_at = static_cast<int>(step);
            FileWrite result = replace_file(path, kNew, kTestOps);
            if ((calls[step] == "close" && step > 0 && calls[step - 1] == "fchown") ||
                calls[step] == "has_access_list" || calls[step] == "list_attributes" ||
                calls[step] == "get_inode_flags") {
                // The temporary file that could not be given the owner is dropped, and its
                // close changes nothing; a file whose access list, extended attributes or
                // inode flags cannot be told is rewritten in place, which keeps them.
                EXPECT_TRUE(written(result));
                EXPECT_EQ(read_bytes(real), kNew);
                continue;
            }
            EXPECT_EQ(result.reason, std::strerror(errno_for(calls[step])));
            if (step >= point) {
                EXPECT_EQ(result.status, FileWrite::Status::WrittenNotDurable);
                EXPECT_EQ(read_bytes(real), kNew);
            } else {
                EXPECT_EQ(result.status, FileWrite::Status::Failed);
                if (layout.layout == Layout::kNone) {
                    EXPECT_FALSE(fs::exists(real));
                } else {
                    EXPECT_EQ(read_bytes(real), kOld);
                }
            }
            if (layout.layout != Layout::kNone) {
                EXPECT_EQ(mode_of(real), 0640u);
            }
            if (layout.layout == Layout::kNone && step >= point) {
                EXPECT_EQ(names_in(a), std::set<std::string>{"DATA1.SEQ"});
            } else {
                EXPECT_EQ(names_in(a), before_a);
            }
            EXPECT_EQ(names_in(b), before_b);
            if (layout.layout == Layout::kLinked) {
                EXPECT_TRUE(fs::is_symlink(path));
            }
            if (layout.layout == Layout::kHardLinked) {
                EXPECT_EQ(read_bytes(b + "/second.seq"), read_bytes(real));
            }
        }
    }
}

}  // namespace
}  // namespace aspects
