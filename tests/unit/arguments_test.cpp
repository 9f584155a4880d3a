// The command line: --help and --version answer on standard output with status 0;
// anything else is refused with status 2 on standard error; no argument runs.
#include "app/arguments.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(got->out.rfind("Usage: aspects [--help | --version]\n", 0), 0u) << got->out;
    EXPECT_NE(got->out.find("DATA1.SEQ"), std::string::npos);
    EXPECT_NE(got->out.find("no other arguments"), std::string::npos);
    EXPECT_NE(got->out.find("The manual: man aspects\n"), std::string::npos);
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
        {{"B"}, "B"},
        {{"-h"}, "-h"},
        {{"--HELP"}, "--HELP"},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"x", "--help"}, "x"},
        {{""}, ""},
    };
    for (const auto& c : cases) {
        auto got = answer(c.args);
        ASSERT_TRUE(got.has_value()) << c.named;
        EXPECT_EQ(got->status, 2) << c.named;
        EXPECT_EQ(got->out, "") << c.named;
        EXPECT_EQ(got->err, "aspects: unknown argument: " + c.named +
                                "\nUsage: aspects [--help | --version]\n");
    }
}

}  // namespace
}  // namespace aspects::testing
