// Which drive letters name a drive on this machine, asked of the system each time:
// a drive can be mapped (subst, a network drive) while the program runs.
#pragma once

namespace aspects {

// True when the letter (A to Z) names a drive with a root folder.
[[nodiscard]] bool drive_exists(char letter);

}  // namespace aspects
