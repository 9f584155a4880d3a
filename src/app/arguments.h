// The command line: without arguments the program runs on the terminal, and with a
// folder it runs there without the drive prompt; it answers --help and --version as
// every Debian program does, --check [FOLDER] with a report on DATA1.SEQ there, and
// --repair [--yes] [FOLDER] by rebuilding its map. What to print and the status to
// end with are worked out here, before the terminal is touched.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_check.h"
#include "data/file_store.h"

namespace aspects {

struct ArgumentsAnswer {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
    // For --check: the folder (a host path, "." when none is given) whose DATA1.SEQ
    // answer_check reports on; status and out are then the check's.
    std::optional<std::string> check_folder{};
    // For FOLDER alone: the drive answer it gives, in the host's UTF-8, with which the
    // program runs on the terminal without asking for the drive.
    std::optional<std::string> drive{};
    // For --repair: the folder, as for --check, and whether --yes answers the question.
    std::optional<std::string> repair_folder{};
    bool yes = false;
};

// Nothing when the program is to run and ask for the drive (no arguments); one folder
// (any argument that does not begin with "-") runs it with that drive answer. --help
// gives the usage, what the program does, its keys, the form of an angle and where its
// manual is (`manual`); --version the name and version; both status 0. --check with at
// most one folder after it asks for a check, --repair with --yes and at most one
// folder, in either order, for a repair. Any other argument gives "aspects: unknown
// argument: X" and the usage line on standard error, status 2; a folder that begins
// with "-" is taken for an option (name it "./-x").
[[nodiscard]] std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                              std::string_view version,
                                                              std::string_view manual);

// The check of DATA1.SEQ in the folder (or at the path of the file itself), found and
// read as the start finds and reads it, and nothing written: the report on standard
// output, its angles in `form`, status 0 when the file is sound and 1 when it is not or cannot be
// loaded.
[[nodiscard]] ArgumentsAnswer answer_check(FileStore& files, const std::string& folder,
                                           AngleForm form = AngleForm::Screen);

// Shows the text (the repair's report and its question) on the terminal and reads the
// answer: true for Y.
using AskToRepair = std::function<bool(const std::string& shown)>;

// The repair of DATA1.SEQ in the folder (found as answer_check finds it): the report
// of plan_repair, then, for a file to repair, the question through `ask` (none
// without a terminal) unless `yes`, and the write by the save's own steps (the save
// lock, the check against the bytes read, the store's safe replace). Status 0 when it
// wrote the file or found nothing to repair; 1 when the file cannot be read or
// repaired, the answer is not Y, or the write fails; 2, with nothing written and a
// word on --yes on standard error, without a terminal and without --yes. `out` holds
// what follows the question where it was asked.
[[nodiscard]] ArgumentsAnswer answer_repair(FileStore& files, const std::string& folder, bool yes,
                                            const AskToRepair& ask,
                                            AngleForm form = AngleForm::Screen);

}  // namespace aspects
