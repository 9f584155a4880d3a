// The command line: --help and --version answer on standard output with status 0;
// --check [FOLDER] asks for a check and reports on standard output with the check's
// status; anything else is refused with status 2 on standard error; no argument runs.
#include "app/arguments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data_file_helpers.h"

namespace aspects::testing {
namespace {

std::optional<ArgumentsAnswer> answer(std::vector<std::string> args) {
    return answer_arguments(args, "9.8.7", "man aspects");
}

TEST(Arguments, NoneRunsTheProgram) {
    EXPECT_FALSE(answer({}).has_value());
}

TEST(Arguments, HelpGoesToStandardOutput) {
    auto got = answer({"--help"});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->err, "");
    EXPECT_FALSE(got->check_folder.has_value());
    EXPECT_EQ(
        got->out.rfind("Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]\n", 0), 0u)
        << got->out;
    // What a user needs first: the keys, the form of an angle, the check.
    for (const char* said :
         {"DATA1.SEQ", "C change an aspect, A add one, E erase all, S save, X exit",
          "Angles are typed DDD.MM", "12.30 is 12 degrees 30 minutes, 12.5 is 12 degrees 50",
          "  --check [FOLDER]  report what is wrong with DATA1.SEQ in FOLDER",
          "  --repair [--yes] [FOLDER]\n                    rebuild the map of DATA1.SEQ",
          "FOLDER (or the path of DATA1.SEQ) answers the drive\nprompt",
          "The manual: man aspects\n"})
        EXPECT_NE(got->out.find(said), std::string::npos) << said;
    // It fits a terminal of 80 columns.
    std::size_t start = 0;
    for (std::size_t end; (end = got->out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << got->out.substr(start, end - start);
}

TEST(Arguments, CheckTakesAtMostOneFolder) {
    const struct {
        std::vector<std::string> args;
        std::string folder;
    } cases[] = {
        {{"--check"}, "."},
        {{"--check", "data"}, "data"},
        {{"--check", "/mnt/b/"}, "/mnt/b/"},
        {{"--check", "./-x"}, "./-x"},
    };
    for (const auto& c : cases) {
        auto got = answer(c.args);
        ASSERT_TRUE(got.has_value()) << c.folder;
        EXPECT_EQ(got->check_folder, c.folder);
        EXPECT_EQ(got->out, "");
        EXPECT_EQ(got->err, "");
    }
}

// A folder alone, or the path of DATA1.SEQ, is the drive prompt's answer, as given: the
// drive answer's rules read it when the file is looked for.
TEST(Arguments, AFolderAloneAnswersTheDrivePrompt) {
    for (const char* folder : {"B", "/data/q47", "q47/DATA1.SEQ", "'my charts'", "", "~"}) {
        auto got = answer({folder});
        ASSERT_TRUE(got.has_value()) << folder;
        EXPECT_EQ(got->drive, folder);
        EXPECT_EQ(got->status, 0);
        EXPECT_EQ(got->out, "");
        EXPECT_EQ(got->err, "");
        EXPECT_FALSE(got->check_folder.has_value());
    }
    EXPECT_FALSE(answer({"--check", "q47"})->drive.has_value());
    EXPECT_FALSE(answer({"--help"})->drive.has_value());
}

TEST(Arguments, VersionNamesTheProgramAndItsVersion) {
    auto got = answer({"--version"});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->out, "aspects 9.8.7\n");
    EXPECT_EQ(got->err, "");
}

TEST(Arguments, AnyOtherArgumentIsRefusedWithStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"-h"}, "-h"},
        {{"--HELP"}, "--HELP"},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"x", "--help"}, "--help"},  // a folder is taken alone
        {{"B", "C"}, "C"},
        {{"--check", "a", "b"}, "b"},
        {{"--check", "-x"}, "-x"},
        {{"--check", "--help"}, "--help"},
        {{"--CHECK"}, "--CHECK"},
        {{"data", "--check"}, "--check"},
        // A second folder, whose name is shown as every message shows a path.
        {{"data", "q\033[2J"}, "'q'$'\\033''[2J'"},
    };
    for (const auto& c : cases) {
        auto got = answer(c.args);
        ASSERT_TRUE(got.has_value()) << c.named;
        EXPECT_EQ(got->status, 2) << c.named;
        EXPECT_EQ(got->out, "") << c.named;
        EXPECT_EQ(got->err,
                  "aspects: unknown argument: " + c.named +
                      "\nUsage: aspects [FOLDER | --help | --version | --check [FOLDER]]\n"
                      "       aspects --repair [--yes] [FOLDER]\n");
        EXPECT_FALSE(got->check_folder.has_value()) << c.named;
    }
}

TEST(Arguments, TheCheckEndsWithZeroOnlyForASoundFile) {
    std::ifstream sample(std::string(EXAMPLES_DIR) + "/DATA1.SEQ", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(sample), {}};
    ASSERT_FALSE(text.empty());
    MemoryStore store;
    store.found = "b/DATA1.SEQ";
    store.files[store.found] = {text, "1"};
    ArgumentsAnswer got = answer_check(store, "b");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "b/DATA1.SEQ: sound: 6 aspects, and the map agrees with them\n");
    EXPECT_EQ(got.err, "");

    store.files[store.found].text = text.substr(0, text.find("PRINTER"));  // 3 lines short
    got = answer_check(store, "b");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out.rfind("b/DATA1.SEQ:14: the file ends before all its fields are read", 0), 0u)
        << got.out;

    store.files.clear();
    got = answer_check(store, "b");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out,
              "b/DATA1.SEQ: No such file or directory; the program will not start with it\n"
              "b/DATA1.SEQ: not loaded: the start refuses this file\n");
    EXPECT_TRUE(store.replaced.empty());  // a check writes nothing
}

// The check reports on the file the lookup gives, and a lookup that could not finish
// (a folder that cannot be read to its end) with its reason, reading nothing.
TEST(Arguments, TheCheckNamesTheFileTheLookupFoundAndAnUnfinishedLookup) {
    std::ifstream sample(std::string(EXAMPLES_DIR) + "/DATA1.SEQ", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(sample), {}};
    ASSERT_FALSE(text.empty());
    MemoryStore store;
    store.found = "q47/data1.seq";
    store.files[store.found] = {text, "1"};
    EXPECT_EQ(answer_check(store, "q47/DATA1.SEQ").out,
              "q47/data1.seq: sound: 6 aspects, and the map agrees with them\n");

    store.unfinished = "Value too large for defined data type";
    const ArgumentsAnswer got = answer_check(store, "q47");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out,
              "q47/data1.seq: Value too large for defined data type; the program will not start "
              "with it\nq47/data1.seq: not loaded: the start refuses this file\n");
}

}  // namespace
}  // namespace aspects::testing
