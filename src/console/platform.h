// The platform side of leaving: ending the program and starting another program in
// its place. Resolving a typed program name is pure enough to test on a folder.
#pragma once

#include <optional>
#include <string>

#include "console/ending.h"

namespace aspects {

// The path a typed program name stands for, found as the DOS loader would: a drive
// prefix ("B:Q47") is the current folder, a name holding "/" is a path, otherwise the
// current folder and then PATH are searched; letters match regardless of case.
// Nothing when no such file exists.
std::optional<std::string> resolve_program(const std::string& name, const std::string& path_env);

// Carries out an ending once the terminal is restored: prints an error message to
// standard error, or replaces this process with the named program. Returns the
// status to exit with (for a hand-over only when the program could not be started).
int carry_out(const Ending& ending);

}  // namespace aspects
