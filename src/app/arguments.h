// The command line: without arguments the program runs on the terminal, and with a
// folder it runs there without the drive prompt; it answers --help and --version as
// every Debian program does, and --check [FOLDER] with a report on DATA1.SEQ there. What to print
// and the status to end with are worked out here, before the terminal is touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/file_store.h"

namespace aspects {

struct ArgumentsAnswer {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
    // For --check: the folder (a host path, "." when none is given) whose DATA1.SEQ
    // answer_check reports on; status and out are then the check's.
    std::optional<std::string> check_folder;
    // For FOLDER alone: the drive answer it gives, in the host's UTF-8, with which the
    // program runs on the terminal without asking for the drive.
    std::optional<std::string> drive;
};

// Nothing when the program is to run and ask for the drive (no arguments); one folder
// (any argument that does not begin with "-") runs it with that drive answer. --help
// gives the usage, what the program does, its keys, the form of an angle and where its
// manual is (`manual`); --version the name and version; both status 0. --check with at
// most one folder after it asks for a check. Any other argument gives "aspects: unknown
// argument: X" and the usage line on standard error, status 2; a folder that begins
// with "-" is taken for an option (name it "./-x").
[[nodiscard]] std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                              std::string_view version,
                                                              std::string_view manual);

// The check of DATA1.SEQ in the folder (or at the path of the file itself), found and
// read as the start finds and reads it, and nothing written: the report on standard output, status
// 0 when the file is sound and 1 when it is not or cannot be loaded.
[[nodiscard]] ArgumentsAnswer answer_check(FileStore& files, const std::string& folder);

}  // namespace aspects
