// A program found in the current folder is started only where no one but the user
// or root could have put it there or changed it: the file that runs, its folder, and
// every link on the way. Every hand-over runs in a child process, so that a program
// started by a fault cannot take the test's place.
#include "platform/posix/program_trust_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "notation/shown_name.h"
#include "platform/handover.h"
#include "platform/posix/child_process.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;

TEST(ProgramTrust, TheFolderAndTheEntryMustBeTheUsersOrRootsAndWrittenByNoOneElse) {
    const struct {
        const char* label;
        Ownership folder;
        Ownership entry;
        std::optional<std::string> why;
    } cases[] = {
        {"the user's own", {kUser, S_IFDIR | 0755}, {kUser, S_IFREG | 0755}, std::nullopt},
        {"root's folder and file", {0, S_IFDIR | 0755}, {0, S_IFREG | 0755}, std::nullopt},
        {"the user's file in root's folder",
         {0, S_IFDIR | 0755},
         {kUser, S_IFREG | 0700},
         std::nullopt},
        {"the user's file in /tmp", {0, S_IFDIR | 01777}, {kUser, S_IFREG | 0755}, std::nullopt},
        {"another's file in /tmp",
         {0, S_IFDIR | 01777},
         {kOther, S_IFREG | 0755},
         "the file F belongs to another user"},
        {"root's file in /tmp",
         {0, S_IFDIR | 01777},
         {0, S_IFREG | 0755},
         "others may write the folder D"},
        {"a folder anyone may write",
         {kUser, S_IFDIR | 0777},
         {kUser, S_IFREG | 0755},
         "others may write the folder D"},
        {"a folder only its group may write",
         {kUser, S_IFDIR | 0775},
         {kUser, S_IFREG | 0755},
         "its group may write the folder D"},
        {"a folder others but not its group may write",
         {kUser, S_IFDIR | 0757},
         {kUser, S_IFREG | 0755},
         "others may write the folder D"},
        {"a sticky folder the group may write, another's file",
         {kUser, S_IFDIR | 01775},
         {kOther, S_IFREG | 0755},
         "the file F belongs to another user"},
        {"a file anyone may write",
         {kUser, S_IFDIR | 0755},
         {kUser, S_IFREG | 0757},
         "others may write the file F"},
        {"a file only its group may write",
         {kUser, S_IFDIR | 0755},
         {kUser, S_IFREG | 0775},
         "its group may write the file F"},
        {"another's folder",
         {kOther, S_IFDIR | 0755},
         {kUser, S_IFREG | 0755},
         "the folder D belongs to another user"},
        {"another's file",
         {kUser, S_IFDIR | 0755},
         {kOther, S_IFREG | 0755},
         "the file F belongs to another user"},
        // A link's own bits are always 0777 and say nothing; its owner and folder do.
        {"the user's link", {kUser, S_IFDIR | 0755}, {kUser, S_IFLNK | 0777}, std::nullopt},
        {"another's link",
         {kUser, S_IFDIR | 0755},
         {kOther, S_IFLNK | 0777},
         "the link F belongs to another user"},
        {"a link in a folder anyone may write",
         {kUser, S_IFDIR | 0777},
         {kUser, S_IFLNK | 0777},
         "others may write the folder D"},
        {"the user's link in /tmp", {0, S_IFDIR | 01777}, {kUser, S_IFLNK | 0777}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trust_program(c.folder, "D", c.entry, "F", kUser),
                  c.why ? Outcome::failure(*c.why) : Outcome::done())
            << c.label;
}

// A runnable script that leaves a mark when it runs and ends with status 7.
void write_program(const TempFolder& folder, const std::string& name) {
    folder.write(name, "#!/bin/sh\n: > \"" + folder.file("ran.marker") + "\"\nexit 7\n");
    ASSERT_EQ(chmod(folder.file(name).c_str(), 0755), 0);
}

// P with the typed name, in a child process: its exit status and standard error.
ChildRun hand_over(const std::string& typed) {
    return run_in_child([&] { return carry_out(run_ending(typed)); });
}

// On disk, as the user the tests run as (root or not): the program in the current
// folder, or the file a link there leads to, is refused with status 126 and a reason
// that names what others may write, and does not run; the user's own starts.
TEST(ProgramTrust, WhatOthersMayWriteOnTheWayIsRefusedWith126) {
    TempFolder here{true};
    TempFolder elsewhere;
    const std::string away = std::filesystem::canonical(elsewhere.path()).string();
    const std::string current = std::filesystem::canonical(here.path()).string();
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(chmod(away.c_str(), 0755), 0);
    write_program(here, "prog");
    write_program(elsewhere, "real");
    ASSERT_EQ(symlink((away + "/real").c_str(), "linked"), 0);
    ASSERT_EQ(symlink("linked", "twice"), 0);  // a link to a link

    struct Case {
        const char* label;
        const char* typed;
        mode_t here_mode;
        mode_t away_mode;
        mode_t file_mode;  // of both programs
        std::string said;  // the reason after "aspects: cannot start NAME: PATH: "; "" runs
    };
    const Case cases[] = {
        {"the user's own", "PROG", 0755, 0755, 0755, ""},
        {"a folder anyone may write", "PROG", 0777, 0755, 0755,
         "others may write the folder " + current},
        {"a folder only its group may write", "PROG", 0775, 0755, 0755,
         "its group may write the folder " + current},
        {"sticky, and the user's own file", "PROG", 01777, 0755, 0755, ""},
        {"a file anyone may write", "PROG", 0755, 0755, 0777, "others may write the file ./prog"},
        {"a link to the user's own", "LINKED", 0755, 0755, 0755, ""},
        {"a link into a folder anyone may write", "LINKED", 0755, 0777, 0755,
         "others may write the folder " + away},
        {"a link into a folder only its group may write", "LINKED", 0755, 0775, 0755,
         "its group may write the folder " + away},
        {"a link to a file anyone may write", "linked", 0755, 0755, 0777,
         "others may write the file " + away + "/real"},
        {"a link to a link into a folder anyone may write", "twice", 0755, 0777, 0755,
         "others may write the folder " + away},
        {"a link in a folder anyone may write", "linked", 0777, 0755, 0755,
         "others may write the folder " + current},
        {"the user's own link in a sticky folder", "linked", 01777, 0755, 0755, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove("ran.marker");
        std::filesystem::remove(elsewhere.file("ran.marker"));
        ASSERT_EQ(chmod(".", c.here_mode), 0);
        ASSERT_EQ(chmod(away.c_str(), c.away_mode), 0);
        ASSERT_EQ(chmod("prog", c.file_mode), 0);
        ASSERT_EQ(chmod(elsewhere.file("real").c_str(), c.file_mode), 0);
        const ChildRun run = hand_over(c.typed);
        const bool ran = std::filesystem::exists("ran.marker") ||
                         std::filesystem::exists(elsewhere.file("ran.marker"));
        if (c.said.empty()) {
            EXPECT_EQ(exit_status(run), 7) << run.err;
            EXPECT_TRUE(ran);
            continue;
        }
        EXPECT_EQ(exit_status(run), 126);
        std::string name = c.typed;
        std::string path = "./" + name;
        for (char& ch : path)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(run.err, "aspects: cannot start " + name + ": " + path + ": " + c.said + "\n");
        EXPECT_FALSE(ran);
    }
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(chmod(away.c_str(), 0755), 0);
}

// Every call of the check goes through the table it is given: a link whose reading
// fails there is refused with that reason, and a file whose look there fails too.
TEST(ProgramTrust, TheCheckCallsThroughItsTable) {
    TempFolder here{true};
    ASSERT_EQ(chmod(".", 0755), 0);
    write_program(here, "prog");
    ASSERT_EQ(symlink("prog", "linked"), 0);
    struct Case {
        const char* label;
        const char* path;
        void (*fail)(FileOps& ops);
        const char* reason;
    };
    const Case cases[] = {
        {"readlink", "./linked",
         [](FileOps& ops) {
             ops.readlink = [](const char*, char*, std::size_t) -> ssize_t {
                 errno = EIO;
                 return -1;
             };
         },
         "Input/output error"},
        {"lstat", "./prog",
         [](FileOps& ops) {
             ops.lstat = [](const char*, struct stat*) {
                 errno = EACCES;
                 return -1;
             };
         },
         "Permission denied"},
        {"open", "./prog",
         [](FileOps& ops) {
             ops.open = [](const char*, int, mode_t) {
                 errno = EMFILE;
                 return -1;
             };
         },
         "Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FileOps ops = posix_file_ops();
        int fd = -1;
        ASSERT_EQ(open_trusted_program(c.path, fd, ops), Outcome::done());
        ::close(fd);
        c.fail(ops);
        EXPECT_EQ(open_trusted_program(c.path, fd, ops), Outcome::failure(c.reason));
    }
}

// A folder whose name holds the bytes that clear a terminal and set its title reaches
// standard error quoted and escaped, not as those controls.
TEST(ProgramTrust, TheRefusalShowsAFolderNameWithoutItsControls) {
    TempFolder outer;
    const std::string folder =
        std::filesystem::canonical(outer.path()).string() + "/e\033]2;X\007\033[2J";
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    write_program(outer, std::filesystem::path(folder).filename().string() + "/prog");
    const ChildRun run = hand_over("prog");
    std::filesystem::current_path(previous);
    EXPECT_EQ(exit_status(run), 126);
    EXPECT_EQ(run.err, "aspects: cannot start prog: ./prog: others may write the folder " +
                           shown_name(folder) + "\n");
    EXPECT_EQ(run.err.find_first_of("\033\007"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace aspects::testing
