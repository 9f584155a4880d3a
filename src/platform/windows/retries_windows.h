// The one rule for a file that another program holds for a moment on Windows: a virus
// scanner or an indexer that has just opened a file holds it briefly, so a step that
// fails with a sharing violation, a lock violation or a denied access is tried again
// every kRetryStepMilliseconds, kRetrySteps times at most. Pure: the step and the
// clock are given, so that the policy is tested on every platform.
#pragma once

#include <cstdint>
#include <functional>

namespace aspects {

inline constexpr std::uint32_t kRetryStepMilliseconds = 50;
inline constexpr int kRetrySteps = 20;  // one second in all

// The Win32 error codes of a file held for a moment (the values of winerror.h).
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorLockViolation = 33;

// Runs step (0 when it succeeded, else its Win32 error code) until it succeeds or fails
// for good, by the rule above, waiting between tries with sleep(milliseconds). Returns
// the last try's error, or 0.
[[nodiscard]] std::uint32_t retry_while_held(const std::function<std::uint32_t()>& step,
                                             const std::function<void(std::uint32_t)>& sleep);

}  // namespace aspects
