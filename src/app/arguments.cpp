#include "app/arguments.h"

#include <utility>

#include "check/file_check.h"
#include "notation/shown_name.h"

namespace aspects {

namespace {

constexpr std::string_view kUsage =
    "Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]\n";
constexpr std::string_view kCheck = "--check";

bool is_option(const std::string& arg) {
    return arg.starts_with("-");
}

std::string help_text(std::string_view manual) {
    std::string out(kUsage);
    out +=
        "Shows and edits the aspect table of Q-47 and Q-48 in DATA1.SEQ on an 80x25\n"
        "text screen: changes, adds and erases aspects, refuses one whose orb would\n"
        "overlap another's, and saves the table back. The folder of DATA1.SEQ is\n"
        "asked for at the start; FOLDER (or the path of DATA1.SEQ) answers the drive\n"
        "prompt, which then is not shown.\n"
        "\n"
        "Keys: C change an aspect, A add one, E erase all, S save, X exit (then D to\n"
        "the shell, P to another program, Esc back). Angles are typed DDD.MM, degrees\n"
        "then minutes: 12.30 is 12 degrees 30 minutes, 12.5 is 12 degrees 50.\n"
        "\n"
        "  --check [FOLDER]  report what is wrong with DATA1.SEQ in FOLDER (default:\n"
        "                    the current folder) line by line, changing nothing;\n"
        "                    status 0 when it is sound, 1 when not\n"
        "  --help            show this help and end\n"
        "  --version         show the name and version and end\n"
        "\n"
        "The manual: ";
    out += manual;
    out += "\n";
    return out;
}

// An answer of those fields, the others as a default answer has them.
ArgumentsAnswer answer_of(int status, std::string out, std::string err = {}) {
    ArgumentsAnswer answer;
    answer.status = status;
    answer.out = std::move(out);
    answer.err = std::move(err);
    return answer;
}

ArgumentsAnswer check_of(const std::string& folder) {
    ArgumentsAnswer answer;
    answer.check_folder = folder;
    return answer;
}

ArgumentsAnswer refused(const std::string& unknown) {
    return answer_of(
        2, {}, "aspects: unknown argument: " + shown_name(unknown) + "\n" + std::string(kUsage));
}

}  // namespace

std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                std::string_view version, std::string_view manual) {
    if (args.empty())
        return std::nullopt;
    if (args[0] == kCheck) {
        if (args.size() == 1)
            return check_of(".");
        if (is_option(args[1]))
            return refused(args[1]);
        if (args.size() == 2)
            return check_of(args[1]);
        return refused(args[2]);
    }
    if (args.size() == 1 && args[0] == "--help")
        return answer_of(0, help_text(manual));
    if (args.size() == 1 && args[0] == "--version")
        return answer_of(0, "aspects " + std::string(version) + "\n");
    if (args.size() == 1 && !is_option(args[0])) {
        ArgumentsAnswer run;
        run.drive = args[0];
        return run;
    }
    // The first argument the program does not take: after a lone option or a folder,
    // the next one.
    const bool taken_alone = args[0] == "--help" || args[0] == "--version" || !is_option(args[0]);
    return refused(taken_alone ? args[1] : args[0]);
}

ArgumentsAnswer answer_check(FileStore& files, const std::string& folder) {
    // Found as the drive answer finds it: the path of the file itself names its folder,
    // and the name is matched in any case.
    const DataLookup found = files.data_path_at(folder);
    const FileCheck check = found.unfinished.empty() ? check_data_file_at(files, found.path)
                                                     : unreadable_check(found.unfinished);
    return answer_of(check.sound() ? 0 : 1, format_check(found.path, check));
}

}  // namespace aspects
