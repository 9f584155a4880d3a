// The platform side of leaving: carrying out how the session ended, once the
// terminal is restored. One implementation per platform.
#pragma once

#include "console/ending.h"

namespace aspects {

// Prints an error message to standard error, or starts the named program in place of
// this one. Returns the status to exit with (for a hand-over only when the program
// could not be started).
[[nodiscard]] int carry_out(const Ending& ending);

}  // namespace aspects
