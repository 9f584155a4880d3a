// The command line: the program takes no arguments of its own work, and answers
// --help and --version as every Debian program does. What to print and the status
// to end with are worked out here, before the terminal is touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aspects {

struct ArgumentsAnswer {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Nothing when the program is to run (no arguments). --help gives the usage, what the
// program does and where its manual is (`manual`); --version the name and version;
// both status 0. Any other argument gives "aspects: unknown argument: X" and the
// usage line on standard error, status 2.
[[nodiscard]] std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                              std::string_view version,
                                                              std::string_view manual);

}  // namespace aspects
