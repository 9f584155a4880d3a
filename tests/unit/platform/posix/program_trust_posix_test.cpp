// A program found in the current folder is started only where no one but the user
// or root could have put it there.
#include "platform/posix/program_trust_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/handover.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;

TEST(ProgramTrust, TheFolderAndTheFileMustBeTheUsersOrRootsAndWrittenByNoOneElse) {
    const struct {
        const char* label;
        Ownership folder;
        Ownership file;
        std::optional<std::string> why;
    } cases[] = {
        {"the user's own", {kUser, S_IFDIR | 0755}, {kUser, 0755}, std::nullopt},
        {"root's folder and file", {0, S_IFDIR | 0755}, {0, 0755}, std::nullopt},
        {"the user's file in root's folder", {0, S_IFDIR | 0755}, {kUser, 0700}, std::nullopt},
        {"the user's file in /tmp", {0, S_IFDIR | 01777}, {kUser, 0755}, std::nullopt},
        {"another's file in /tmp",
         {0, S_IFDIR | 01777},
         {kOther, 0755},
         "the file belongs to another user"},
        {"root's file in /tmp", {0, S_IFDIR | 01777}, {0, 0755}, "others may write the folder"},
        {"a folder anyone may write",
         {kUser, S_IFDIR | 0777},
         {kUser, 0755},
         "others may write the folder"},
        {"a folder the group may write",
         {kUser, S_IFDIR | 0775},
         {kUser, 0755},
         "others may write the folder"},
        {"a sticky folder the group may write, another's file",
         {kUser, S_IFDIR | 01775},
         {kOther, 0755},
         "the file belongs to another user"},
        {"a file anyone may write",
         {kUser, S_IFDIR | 0755},
         {kUser, 0757},
         "others may write the file"},
        {"a file the group may write",
         {kUser, S_IFDIR | 0755},
         {kUser, 0775},
         "others may write the file"},
        {"another's folder",
         {kOther, S_IFDIR | 0755},
         {kUser, 0755},
         "the folder belongs to another user"},
        {"another's file",
         {kUser, S_IFDIR | 0755},
         {kOther, 0755},
         "the file belongs to another user"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trust_program(c.folder, c.file, kUser),
                  c.why ? Outcome::failure(*c.why) : Outcome::done())
            << c.label;
}

// On disk, as the user the tests run as (root or not): a folder that anyone may write
// refuses the program with status 126 and says why; the user's own folder starts it.
TEST(ProgramTrust, APFromAFolderAnyoneMayWriteIsRefusedWith126) {
    TempFolder folder{true};
    folder.write("prog", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod("prog", 0755), 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    EXPECT_EQ(trust_program_here("./prog"), Outcome::failure("others may write the folder"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(carry_out(run_ending("PROG")), 126);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "aspects: cannot start PROG: ./prog: others may write the folder\n");

    ASSERT_EQ(chmod(".", 01777), 0);  // sticky, as /tmp: the user's own file may start
    EXPECT_EQ(trust_program_here("./prog"), Outcome::done());
    ASSERT_EQ(chmod(".", 0755), 0);
    EXPECT_EQ(trust_program_here("./prog"), Outcome::done());
    ASSERT_EQ(chmod("prog", 0777), 0);
    EXPECT_EQ(trust_program_here("./prog"), Outcome::failure("others may write the file"));
}

}  // namespace
}  // namespace aspects::testing
