// Whether the tests run under qemu-user's emulator (a cross build's CTest says so in
// ASPECTS_EMULATOR), for the few checks of what the emulator cannot do: such a check
// is skipped there, and the reason printed.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

namespace aspects::testing {

// The emulator's name, or empty when the tests run natively.
inline std::string emulator() {
    const char* name = std::getenv("ASPECTS_EMULATOR");
    return name != nullptr ? name : "";
}

// True under the emulator, after printing that the check of what is skipped is
// skipped there because the emulator cannot do it.
inline bool emulator_cannot(const std::string& what) {
    if (emulator().empty())
        return false;
    std::cout << "[ SKIPPED  ] under " << emulator() << ", which cannot " << what << "\n";
    return true;
}

}  // namespace aspects::testing
