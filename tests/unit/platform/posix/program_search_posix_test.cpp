// Finding the program that a typed name stands for, and the statuses of a
// hand-over that cannot start.
#include "platform/posix/program_search_posix.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/handover.h"
#include "platform/posix/child_process.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

struct Programs : ::testing::Test {
    TempFolder folder{true};
    void SetUp() override {
        // Written by the user alone, whatever the umask: a program is started from
        // the current folder only then.
        chmod(".", 0755);
        std::filesystem::create_directories("sub");
        std::filesystem::create_directories("bin");
        for (const char* name : {"Q47", "sub/prog", "bin/tool", "plain"}) {
            folder.write(name, "#!/bin/sh\nexit 0\n");
            chmod(name, std::string(name) == "plain" ? 0644 : 0755);
        }
        folder.write("badint", "#!/nonexistent/interpreter\n");
        chmod("badint", 0755);
        std::filesystem::create_directories("bin0");
        folder.write("bin0/tool", "not runnable\n");  // comes first in PATH, but cannot run
        chmod("bin0/tool", 0644);
        std::filesystem::create_directories("Q48");  // a folder is no program
    }
};

TEST_F(Programs, NamesResolveAsTheDosLoaderWould) {
    const std::string path_env = folder.path() + "/bin0:" + folder.path() + "/bin";
    struct Case {
        std::string typed;
        std::optional<std::string> found;
    };
    const std::string here = "../" + std::filesystem::path(folder.path()).filename().string();
    for (const Case& c : {Case{"Q47", "./Q47"},
                          {"q47", "./Q47"},
                          {"B:q47", "./Q47"},
                          {"c:Q47", "./Q47"},
                          {"sub/PROG", "sub/prog"},
                          {"SUB/Prog", "sub/prog"},
                          {"./Sub/prog", "./sub/prog"},
                          {here + "/SUB/prog", here + "/sub/prog"},
                          {"./sub/prog", "./sub/prog"},
                          {"tool", folder.path() + "/bin/tool"},
                          {"TOOL", folder.path() + "/bin/tool"},
                          {"B:tool", std::nullopt},
                          {"Q48", std::nullopt},
                          {"nothing", std::nullopt},
                          {"plain", "./plain"},
                          {"sub/", std::nullopt},
                          {"B:", std::nullopt}}) {
        EXPECT_EQ(resolve_program(c.typed, path_env).path, c.found) << c.typed;
    }
}

// A current folder whose reading fails (readdir's EOVERFLOW, as a 32-bit build over NFS
// gives it) may hold the name in another case: where nothing is found, the answer says
// why instead of "not found"; the exact name, and a program further on, are found
// still. A folder of PATH that cannot be read is passed over, as a shell passes it.
TEST_F(Programs, AFolderThatCannotBeReadGivesItsReason) {
    FileOps ops = posix_file_ops();
    ops.readdir = [](DIR*) -> dirent* {
        errno = EOVERFLOW;
        return nullptr;
    };
    const std::string overflow = std::strerror(EOVERFLOW);
    const std::string path_env = folder.path() + "/bin";
    const struct {
        const char* typed;
        std::optional<std::string> found;
        std::string unfinished;
    } cases[] = {
        {"q47", std::nullopt, overflow},
        {"Sub/prog", std::nullopt, overflow},
        {"Q47", "./Q47", ""},
        {"sub/prog", "sub/prog", ""},
        {"tool", folder.path() + "/bin/tool", ""},
    };
    for (const auto& c : cases) {
        const NameLookup got = resolve_program(c.typed, path_env, ops);
        EXPECT_EQ(got.path, c.found) << c.typed;
        EXPECT_EQ(got.unfinished, c.unfinished) << c.typed;
    }
    EXPECT_EQ(resolve_program("q47", path_env).path, "./Q47");  // with the real calls

    // Only the folders of PATH fail.
    ops.readdir = [](DIR* dir) -> dirent* {
        dirent* entry = ::readdir(dir);
        if (entry != nullptr && std::string(entry->d_name) == "tool") {
            errno = EOVERFLOW;
            return nullptr;
        }
        return entry;
    };
    const NameLookup passed = resolve_program("TOOL", path_env, ops);
    EXPECT_EQ(passed.path, std::nullopt);
    EXPECT_EQ(passed.unfinished, "");
}

// P with the typed name, in a child process: a program that a fault starts ends the
// child, never the test.
ChildRun hand_over(const std::string& typed) {
    return run_in_child([&] { return carry_out(run_ending(typed)); });
}

TEST_F(Programs, AProgramThatCannotStartEndsWith127Or126) {
    const struct {
        const char* typed;
        int status;
        const char* said;
    } cases[] = {
        {"nothing-by-this-name", 127, "nothing-by-this-name: No such file or directory"},
        {"plain", 126, "plain: Permission denied"},  // found, but not executable
        // found, but its interpreter is not
        {"badint", 126, "badint: No such file or directory (its interpreter is missing)"},
    };
    for (const auto& c : cases) {
        const ChildRun run = hand_over(c.typed);
        EXPECT_EQ(exit_status(run), c.status) << c.typed;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

// A name in double or single quotes is the name inside them, as at the drive prompt.
TEST_F(Programs, ANameInQuotesIsTheNameInsideThem) {
    folder.write("my prog", "#!/bin/sh\nexit 6\n");
    chmod("my prog", 0755);
    for (const char* typed : {"\"my prog\"", "'my prog'", "\"./my prog\""}) {
        const ChildRun run = hand_over(typed);
        EXPECT_EQ(exit_status(run), 6) << typed << ": " << run.err;
    }
    // A message shows the name inside the quotes, quoted as every message quotes a name;
    // empty quotes are an empty name, and a lone quote is a name of its own.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"\"no such prog\"", "'no such prog'"},
                 {"'./no such'", "'./no such'"},
                 {"\"\"", "''"},
                 {"\"", "'\"'"}};
    for (const auto& c : cases) {
        const ChildRun run = hand_over(c.typed);
        EXPECT_EQ(exit_status(run), 127) << c.typed;
        EXPECT_EQ(run.err, std::string("aspects: cannot start ") + c.shown + ": " +
                               std::strerror(ENOENT) + "\n")
            << c.typed;
    }
}

// A script found in the current folder, checked, runs from the descriptor of the file
// checked where the system can, and by its path elsewhere; either way it runs whole,
// with its interpreter, and the typed name as its own.
TEST_F(Programs, AScriptFoundHereRunsWithItsInterpreter) {
    folder.write("named",
                 "#!/bin/sh\n[ \"$(cat \"$0\")\" = \"$(cat named)\" ] || exit 3\nexit 5\n");
    chmod("named", 0755);
    const ChildRun run = hand_over("NAMED");
    EXPECT_EQ(exit_status(run), 5) << run.err;
}

// A runnable file that the system cannot run and that is no text, such as a program
// built for another machine, is not handed to the shell, which would run whatever
// commands its bytes happen to spell: 126, and nothing of it runs.
TEST_F(Programs, ABinaryTheSystemCannotRunIsNotReadByTheShell) {
    using namespace std::string_literals;
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"an ELF header",
         "\x7f"
         "ELF\x02\x01\x01\n: > ran.marker\nexit 0\n"s},
        {"a NUL in the first line", "MZ\x90\0\x03\0\n: > ran.marker\nexit 0\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove("ran.marker");
        folder.write("foreign", c.bytes);
        chmod("foreign", 0755);
        const ChildRun run = hand_over("foreign");
        EXPECT_EQ(exit_status(run), 126);
        EXPECT_NE(run.err.find("foreign: Exec format error"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists("ran.marker"));
    }
}

// A text file without a "#!" line is still a script of the shell, even with a NUL
// after its first line, as every shell takes it.
TEST_F(Programs, ATextFileWithoutAnInterpreterLineRunsInTheShell) {
    using namespace std::string_literals;
    folder.write("script", ": > ran.marker\nexit 4\n\0"s);
    chmod("script", 0755);
    EXPECT_EQ(exit_status(hand_over("script")), 4);
    EXPECT_TRUE(std::filesystem::exists("ran.marker"));
}

TEST_F(Programs, ErrorEndingsPrintTheirMessage) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(carry_out(error_ending("B:DATA1.SEQ (./DATA1.SEQ): No such file or directory")), 1);
    EXPECT_EQ(carry_out(exit_ending()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "aspects: B:DATA1.SEQ (./DATA1.SEQ): No such file or directory\n");
}

}  // namespace
}  // namespace aspects::testing
