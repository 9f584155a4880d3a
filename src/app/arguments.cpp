#include "app/arguments.h"

#include "check/file_check.h"
#include "data/dos_names.h"

namespace aspects {

namespace {

constexpr std::string_view kUsage = "Usage: aspects [--help | --version | --check [FOLDER]]\n";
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
        "asked for at the start.\n"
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

ArgumentsAnswer refused(const std::string& unknown) {
    return ArgumentsAnswer{
        2, {}, "aspects: unknown argument: " + unknown + "\n" + std::string(kUsage), std::nullopt};
}

}  // namespace

std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                std::string_view version, std::string_view manual) {
    if (args.empty())
        return std::nullopt;
    if (args[0] == kCheck) {
        if (args.size() == 1)
            return ArgumentsAnswer{0, {}, {}, "."};
        if (is_option(args[1]))
            return refused(args[1]);
        if (args.size() == 2)
            return ArgumentsAnswer{0, {}, {}, args[1]};
        return refused(args[2]);
    }
    if (args.size() == 1 && args[0] == "--help")
        return ArgumentsAnswer{0, help_text(manual), {}, std::nullopt};
    if (args.size() == 1 && args[0] == "--version")
        return ArgumentsAnswer{0, "aspects " + std::string(version) + "\n", {}, std::nullopt};
    // The first argument the program does not take: after a lone option, the next one.
    const bool option_first = args[0] == "--help" || args[0] == "--version";
    return refused(option_first ? args[1] : args[0]);
}

ArgumentsAnswer answer_check(FileStore& files, const std::string& folder) {
    // The path of the file itself, as an editor names it, is the file where it is one,
    // as the drive prompt takes it; else it names a folder, as any other path does.
    std::optional<FileRead> itself;
    if (data_file_name_at(folder) != std::string_view::npos)
        itself = files.read(folder);
    const bool is_the_file = itself && itself->status == FileRead::Status::Read;
    const std::string path = is_the_file ? folder : files.data_path_in_folder(folder);
    const FileCheck check =
        is_the_file ? check_data_text(itself->text) : check_data_file_at(files, path);
    return ArgumentsAnswer{check.sound() ? 0 : 1, format_check(path, check), {}, std::nullopt};
}

}  // namespace aspects
