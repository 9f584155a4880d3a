// Keys that cannot be typed come in bursts (a paste of text in another script): the
// rule by which a line entry beeps once for a burst and not once for each key, the
// same for every terminal.
#pragma once

#include <cstdint>

namespace aspects {

// A burst ends once no key that cannot be typed has come for this long; the keys that
// can be typed between do not end it.
inline constexpr std::uint64_t kBurstGapMilliseconds = 500;

struct UntypableBurst {
    bool any = false;           // a key that cannot be typed has come
    std::uint64_t last_ms = 0;  // when the last one came
};

// Takes a key that cannot be typed, come at now_ms; true when it starts a burst, and
// so is to beep.
[[nodiscard]] bool starts_untypable_burst(UntypableBurst& burst, std::uint64_t now_ms);

// A steady clock's milliseconds, for the time a key comes.
[[nodiscard]] std::uint64_t steady_milliseconds();

}  // namespace aspects
