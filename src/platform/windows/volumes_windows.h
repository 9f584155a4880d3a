// Which drive letters name a drive on this machine, asked of the system each time:
// a drive can be mapped (subst, a network drive) while the program runs.
#pragma once

#include "platform/windows/file_calls_windows.h"

namespace aspects {

// True when the letter (A to Z) names a drive with a root folder, asked through ops.
[[nodiscard]] bool drive_exists(char letter, const WindowsFileOps& ops);

}  // namespace aspects
