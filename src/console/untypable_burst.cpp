/*
 * Tells a new burst from a continuing one by the time since the last untypable key.
 */
#include "console/untypable_burst.h"

#include <chrono>

namespace aspects {

bool starts_untypable_burst(UntypableBurst& burst, std::uint64_t now_ms) {
    const bool starts = !burst.any || now_ms - burst.last_ms >= kBurstGapMilliseconds;
    // Every key restarts the wait: keys at 0, 400 and 800 ms are one burst.
    burst = {true, now_ms};
    return starts;
}

std::uint64_t steady_milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace aspects
