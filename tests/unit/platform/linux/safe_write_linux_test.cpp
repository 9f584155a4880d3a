// The safe replacement of a file that carries a real access control list on Linux: the
// list, which a new file would not get, is kept by rewriting the file in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/safe_write_posix.h"
#include "temp_folder.h"

namespace aspects {
namespace {

using testing::read_bytes;
using testing::write_bytes;

constexpr const char* kAccessList = "system.posix_acl_access";

// An access list in the kernel's form: a version, then (tag, permissions, id) entries in
// the order of their tags. Owner rw, user 4711 rw, group r, mask rw, others r.
std::vector<char> access_list_for_user_4711() {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kVersion = 2;
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, kNoId}, {0x02, 6, 4711}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}};
    std::vector<char> bytes(sizeof kVersion + sizeof entries);
    std::memcpy(bytes.data(), &kVersion, sizeof kVersion);
    std::memcpy(bytes.data() + sizeof kVersion, entries, sizeof entries);
    return bytes;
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

}  // namespace
}  // namespace aspects
