// The safe replacement of a file on Linux with what a new file would not get by
// itself: an access control list, kept by rewriting the file in place; extended
// attributes and inode flags (nodump), copied onto the new file, or kept in place
// where the new file cannot take them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/child_process.h"
#include "platform/posix/safe_write_posix.h"
#include "temp_folder.h"

namespace aspects {
namespace {

using testing::read_bytes;
using testing::write_bytes;

constexpr const char* kAccessList = "system.posix_acl_access";

constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// An access list in the kernel's form: a version, then (tag, permissions, id) entries in
// the order of their tags (owner, a user, group, mask, others), the user being 4711.
std::vector<char> access_list_for_user_4711(std::uint16_t owner, std::uint16_t user,
                                            std::uint16_t group, std::uint16_t mask,
                                            std::uint16_t others) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kVersion = 2;
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, owner, kNoId},
                             {0x02, user, 4711},
                             {0x04, group, kNoId},
                             {0x10, mask, kNoId},
                             {0x20, others, kNoId}};
    std::vector<char> bytes(sizeof kVersion + sizeof entries);
    std::memcpy(bytes.data(), &kVersion, sizeof kVersion);
    std::memcpy(bytes.data() + sizeof kVersion, entries, sizeof entries);
    return bytes;
}

// Owner rw, user 4711 rw, group r, mask rw, others r.
std::vector<char> access_list_for_user_4711() {
    return access_list_for_user_4711(6, 6, 4, 6, 4);
}

std::vector<char> access_list_of(const std::string& path) {
    const ssize_t size = ::getxattr(path.c_str(), kAccessList, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (::getxattr(path.c_str(), kAccessList, bytes.data(), bytes.size()) != size)
        return {};
    return bytes;
}

TEST(SafeWriteOnLinux, AnAccessListIsKept) {
    testing::TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    write_bytes(path, "OLD\r\n");
    const std::vector<char> list = access_list_for_user_4711();
    if (::setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system has no access lists";
        FAIL() << "setting the access list: " << std::strerror(errno);
    }
    const std::vector<char> before = access_list_of(path);
    ASSERT_FALSE(before.empty());
    struct stat old_info {};
    ASSERT_EQ(::stat(path.c_str(), &old_info), 0);

    const FileWrite result = replace_file(path, "NEW\r\n");
    ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
    EXPECT_EQ(read_bytes(path), "NEW\r\n");
    EXPECT_EQ(access_list_of(path), before);
    struct stat new_info {};
    ASSERT_EQ(::stat(path.c_str(), &new_info), 0);
    EXPECT_EQ(new_info.st_ino, old_info.st_ino);
    EXPECT_EQ(new_info.st_mode, old_info.st_mode);
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
}

std::string attribute_of(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none: " + std::string(std::strerror(errno)) + ")"
                    : std::string(value, static_cast<std::size_t>(size));
}

ino_t inode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

// A DATA1.SEQ with two user attributes, one of them empty; false where the temporary
// folder's file system takes none.
bool with_user_attributes(const std::string& path) {
    write_bytes(path, "OLD\r\n");
    for (auto [name, value] : {std::pair{"user.origin", "Q-47"}, std::pair{"user.empty", ""}})
        if (::setxattr(path.c_str(), name, value, std::strlen(value), 0) != 0)
            return false;
    return true;
}

TEST(SafeWriteOnLinux, UserAttributesSurviveASaveByRename) {
    testing::TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    if (!with_user_attributes(path))
        GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
    const ino_t before = inode_of(path);
    const FileWrite result = replace_file(path, "NEW\r\n");
    ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
    EXPECT_EQ(read_bytes(path), "NEW\r\n");
    EXPECT_NE(inode_of(path), before);  // a new file, renamed over the old one
    EXPECT_EQ(attribute_of(path, "user.origin"), "Q-47");
    EXPECT_EQ(attribute_of(path, "user.empty"), "");
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
}

// An attribute that the new file cannot take, or that cannot be read, would be lost
// by the rename: the file is rewritten in place, which keeps every one.
TEST(SafeWriteOnLinux, AnAttributeThatCannotBeCarriedSendsTheSaveInPlace) {
    FileOps refuses_to_set = posix_file_ops();
    refuses_to_set.set_attribute = [](int, const char*, const void*, std::size_t) {
        errno = EPERM;
        return -1;
    };
    FileOps cannot_read = posix_file_ops();
    cannot_read.get_attribute = [](const char*, const char*, void*, std::size_t) -> ssize_t {
        errno = EACCES;
        return -1;
    };
    for (const FileOps* ops : {&refuses_to_set, &cannot_read}) {
        testing::TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        if (!with_user_attributes(path))
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
        const ino_t before = inode_of(path);
        const FileWrite result = replace_file(path, "NEW\r\n", *ops);
        ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
        EXPECT_EQ(read_bytes(path), "NEW\r\n");
        EXPECT_EQ(inode_of(path), before);
        EXPECT_EQ(attribute_of(path, "user.origin"), "Q-47");
        EXPECT_EQ(folder.listing(), "DATA1.SEQ");
    }
}

// Another program sets the attribute of this name to kGrown just after its size was
// first asked for: between the two reads of it.
const char* g_growing = nullptr;
constexpr const char* kGrown = "GROWN BY ANOTHER";

ssize_t attribute_that_grows(const char* path, const char* name, void* value, std::size_t size) {
    const ssize_t result = ::getxattr(path, name, value, size);
    if (value == nullptr && g_growing != nullptr && std::strcmp(name, g_growing) == 0) {
        g_growing = nullptr;
        if (::setxattr(path, name, kGrown, std::strlen(kGrown), 0) != 0)
            return -1;
    }
    return result;
}

// An attribute that grows while it is read is carried whole, as it stood at one of
// its reads, and the save still goes by rename; never with the bytes of another.
TEST(SafeWriteOnLinux, AnAttributeThatGrowsWhileReadIsCarriedWhole) {
    FileOps ops = posix_file_ops();
    ops.get_attribute = attribute_that_grows;
    const struct {
        const char* name;
        std::vector<std::string> carried;  // the values it may carry
    } cases[] = {
        {"user.empty", {"", kGrown}},  // empty at the first read
        {"user.origin", {kGrown}},     // larger than the buffer its first size gave
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        if (!with_user_attributes(path))
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
        const ino_t before = inode_of(path);
        g_growing = c.name;
        const FileWrite result = replace_file(path, "NEW\r\n", ops);
        ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
        EXPECT_EQ(read_bytes(path), "NEW\r\n");
        EXPECT_NE(inode_of(path), before);  // renamed, with every attribute carried
        const std::string value = attribute_of(path, c.name);
        EXPECT_NE(std::find(c.carried.begin(), c.carried.end(), value), c.carried.end())
            << "carried \"" << value << '"';
        if (std::string(c.name) != "user.origin") {
            EXPECT_EQ(attribute_of(path, "user.origin"), "Q-47");
        }
        EXPECT_EQ(folder.listing(), "DATA1.SEQ");
    }
}

int inode_flags_of(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = -1;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    if (fd >= 0)
        ::close(fd);
    return flags;
}

// A DATA1.SEQ marked nodump (chattr +d), which its owner may set; false where the
// temporary folder's file system has no such flag.
bool marked_nodump(const std::string& path) {
    write_bytes(path, "OLD\r\n");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool marked = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_NODUMP_FL;
    marked = marked && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return marked && (inode_flags_of(path) & FS_NODUMP_FL) != 0;
}

TEST(SafeWriteOnLinux, NodumpSurvivesASaveByRename) {
    testing::TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    if (!marked_nodump(path))
        GTEST_SKIP() << "the temporary folder's file system has no nodump flag";
    const ino_t before = inode_of(path);
    const FileWrite result = replace_file(path, "NEW\r\n");
    ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
    EXPECT_EQ(read_bytes(path), "NEW\r\n");
    EXPECT_NE(inode_of(path), before);
    EXPECT_NE(inode_flags_of(path) & FS_NODUMP_FL, 0);
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
}

TEST(SafeWriteOnLinux, AFlagTheNewFileCannotTakeSendsTheSaveInPlace) {
    FileOps ops = posix_file_ops();
    ops.set_inode_flags = [](int, unsigned) {
        errno = EPERM;
        return -1;
    };
    testing::TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    if (!marked_nodump(path))
        GTEST_SKIP() << "the temporary folder's file system has no nodump flag";
    const ino_t before = inode_of(path);
    const FileWrite result = replace_file(path, "NEW\r\n", ops);
    ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
    EXPECT_EQ(read_bytes(path), "NEW\r\n");
    EXPECT_EQ(inode_of(path), before);
    EXPECT_NE(inode_flags_of(path) & FS_NODUMP_FL, 0);
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
}

// A folder with a default access list (setfacl -d -m u:4711:rwx) gives every file made
// in it that list, which lets user 4711 in and shows in the group bits as the mask. A
// file saved there by rename is given exactly the old one's bits and no access list,
// as the old one had none: no one it kept out may read or write it after the save.
TEST(SafeWriteOnLinux, ASaveByRenameAddsNothingOfTheFoldersDefaultAccessList) {
    testing::TempFolder folder;
    const std::vector<char> list = access_list_for_user_4711(7, 7, 5, 7, 5);
    if (::setxattr(folder.path().c_str(), kDefaultAccessList, list.data(), list.size(), 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system has no access lists";
        FAIL() << "setting the default access list: " << std::strerror(errno);
    }
    const std::string path = folder.file("DATA1.SEQ");
    write_bytes(path, "OLD\r\n");
    ASSERT_EQ(::removexattr(path.c_str(), kAccessList), 0);  // as a file copied in has none
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const ino_t before = inode_of(path);

    const FileWrite result = replace_file(path, "NEW\r\n");
    ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
    EXPECT_EQ(read_bytes(path), "NEW\r\n");
    EXPECT_NE(inode_of(path), before);  // by rename, with nothing the folder added
    EXPECT_TRUE(access_list_of(path).empty());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(folder.listing(), "DATA1.SEQ");
}

// Whether the old file's inode flags cannot be read because the file system has none
// (ENOTSUP, as an NFS or a FUSE one answers) or for another reason decides the way of
// the save: none to carry, by rename; not known, in place, which keeps them.
TEST(SafeWriteOnLinux, TheReasonAnInodeFlagReadFailsDecidesTheWayOfTheSave) {
    const struct {
        int error;
        bool in_place;
    } cases[] = {{ENOTSUP, false}, {ENOTTY, false}, {EIO, true}, {EACCES, true}};
    static int failure = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        failure = c.error;
        FileOps ops = posix_file_ops();
        ops.get_inode_flags = [](const char*, unsigned*) {
            errno = failure;
            return -1;
        };
        testing::TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        write_bytes(path, "OLD\r\n");
        const ino_t before = inode_of(path);
        const FileWrite result = replace_file(path, "NEW\r\n", ops);
        ASSERT_EQ(result.status, FileWrite::Status::Written) << result.reason;
        EXPECT_EQ(read_bytes(path), "NEW\r\n");
        EXPECT_EQ(inode_of(path) == before, c.in_place);
        EXPECT_EQ(folder.listing(), "DATA1.SEQ");
    }
}

// A DATA1.SEQ that is a bind mount of another file, as a container is given one,
// cannot be renamed over (EBUSY): the save writes it in place, so the file mounted
// holds the new table. The mount is made in a mount namespace of a child's own, which
// goes with the child; it needs root.
TEST(SafeWriteOnLinux, ABindMountedFileIsWrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    testing::TempFolder folder;
    const std::string source = folder.file("mounted.seq");
    const std::string path = folder.file("DATA1.SEQ");
    write_bytes(source, "OLD\r\n");
    write_bytes(path, "");
    const testing::ChildRun run = testing::run_in_child([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::fprintf(stderr, "cannot bind: %s", std::strerror(errno));
            return 77;
        }
        const FileWrite result = replace_file(path, "NEW\r\n");
        std::fprintf(stderr, "%s", result.reason.c_str());
        return result.status == FileWrite::Status::Written ? 0 : 1;
    });
    if (testing::exit_status(run) == 77)
        GTEST_SKIP() << run.err;
    EXPECT_EQ(testing::exit_status(run), 0) << run.err;
    EXPECT_EQ(read_bytes(source), "NEW\r\n");
    EXPECT_EQ(folder.listing(), "DATA1.SEQ mounted.seq");
}

}  // namespace
}  // namespace aspects
