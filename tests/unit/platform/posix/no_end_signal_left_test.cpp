// No test leaves an end signal noted in the test binary's own process: one that is
// noted ends every lookup and save lock of the tests after it, so that they pass alone
// under CTest and fail when the binary runs whole. Checked after each test, and the
// run fails naming the first that left one.
#include <gtest/gtest.h>

#include <string>

#include "platform/end_signals.h"

namespace aspects::testing {
namespace {

std::string g_first_left;  // "Suite.Test: signal" of the first test that left one

struct NotesWhatIsLeft : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (const int sig = pending_end_signal(); sig != 0 && g_first_left.empty())
            g_first_left = std::string(test.test_suite_name()) + "." + test.name() +
                           " left signal " + std::to_string(sig) + " noted";
    }
};

struct FailsWhereOneWasLeft : ::testing::Environment {
    void TearDown() override { EXPECT_EQ(g_first_left, "") << "a test left an end signal noted"; }
};

[[maybe_unused]] const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NotesWhatIsLeft);
    ::testing::AddGlobalTestEnvironment(new FailsWhereOneWasLeft);
    return true;
}();

}  // namespace
}  // namespace aspects::testing
