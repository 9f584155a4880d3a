// A file held for a moment: a step that fails as a held file does is tried again every
// 50 ms for up to a second, by a fake clock; any other failure ends the tries at once.
#include "platform/windows/retries_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace aspects::testing {
namespace {

constexpr std::uint32_t kFileNotFound = 2;

TEST(WindowsRetries, AHeldFileIsTriedAgainForUpToASecond) {
    struct Case {
        std::vector<std::uint32_t> errors;  // the step's answers in turn; then it passes
        std::uint32_t result;
        int tries;
        std::uint32_t slept;  // milliseconds by the fake clock
    };
    const std::vector<std::uint32_t> held_twenty(20, kErrorSharingViolation);
    const std::vector<std::uint32_t> held_longer(40, kErrorSharingViolation);
    std::vector<std::uint32_t> held_then_missing(3, kErrorLockViolation);
    held_then_missing.push_back(kFileNotFound);
    const Case cases[] = {
        {{}, 0, 1, 0},
        {{kErrorSharingViolation}, 0, 2, 50},
        {{kErrorLockViolation, kErrorAccessDenied, kErrorSharingViolation}, 0, 4, 150},
        {held_twenty, 0, 21, 1000},
        {held_longer, kErrorSharingViolation, 21, 1000},
        {{kFileNotFound}, kFileNotFound, 1, 0},
        {held_then_missing, kFileNotFound, 4, 150},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        int tries = 0;
        std::uint32_t now = 0;
        const std::uint32_t result = retry_while_held(
            [&]() -> std::uint32_t {
                const std::size_t at = static_cast<std::size_t>(tries++);
                return at < c.errors.size() ? c.errors[at] : 0;
            },
            [&](std::uint32_t milliseconds) { now += milliseconds; });
        EXPECT_EQ(result, c.result) << "case " << i;
        EXPECT_EQ(tries, c.tries) << "case " << i;
        EXPECT_EQ(now, c.slept) << "case " << i;
    }
}

}  // namespace
}  // namespace aspects::testing
