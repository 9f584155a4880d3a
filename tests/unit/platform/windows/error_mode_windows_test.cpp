// The error mode while the program runs, and the one given back for the hand-over.
#include "platform/windows/error_mode_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace aspects::testing {
namespace {

TEST(ErrorMode, CriticalErrorsAreQuietUntilTheStartingModeIsGivenBack) {
    const UINT starting = SEM_NOGPFAULTERRORBOX;
    SetErrorMode(starting);
    quiet_critical_errors();
    quiet_critical_errors();  // a second call keeps the first mode
    const UINT quiet = GetErrorMode();
    EXPECT_EQ(quiet & SEM_FAILCRITICALERRORS, static_cast<UINT>(SEM_FAILCRITICALERRORS));
    EXPECT_EQ(quiet & SEM_NOOPENFILEERRORBOX, static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(quiet & SEM_NOGPFAULTERRORBOX, static_cast<UINT>(SEM_NOGPFAULTERRORBOX));
    restore_error_mode();
    EXPECT_EQ(GetErrorMode(), starting);
}

}  // namespace
}  // namespace aspects::testing
