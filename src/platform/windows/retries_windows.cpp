/*
 * Repeats a step while its error may come from another program's brief hold.
 */
#include "platform/windows/retries_windows.h"

namespace aspects {

namespace {

bool may_pass_soon(std::uint32_t error) {
    return error == kErrorSharingViolation || error == kErrorAccessDenied ||
           error == kErrorLockViolation;
}

}  // namespace

std::uint32_t retry_while_held(const std::function<std::uint32_t()>& step,
                               const std::function<void(std::uint32_t)>& sleep) {
    for (int tries = 0;; ++tries) {
        const std::uint32_t error = step();
        // With kRetrySteps at 20, a step that stays held runs 21 times with 20 sleeps between,
        // none after the last.
        if (error == 0 || !may_pass_soon(error) || tries == kRetrySteps)
            return error;
        sleep(kRetryStepMilliseconds);
    }
}

}  // namespace aspects
