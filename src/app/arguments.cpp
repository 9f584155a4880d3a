// The answers to --help, --version and an argument the program does not take.
#include "app/arguments.h"

namespace aspects {

namespace {

constexpr std::string_view kUsage = "Usage: aspects [--help | --version]\n";

}  // namespace

std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                std::string_view version, std::string_view manual) {
    if (args.empty())
        return std::nullopt;
    if (args.size() == 1 && args[0] == "--help") {
        std::string out(kUsage);
        out +=
            "Shows and edits the aspect table of Q-47 and Q-48 in DATA1.SEQ on an 80x25\n"
            "text screen: changes, adds and erases aspects, refuses one whose orb would\n"
            "overlap another's, and saves the table back. It takes no other arguments:\n"
            "the folder of DATA1.SEQ is asked for at the start.\n"
            "\n"
            "  --help     show this help and end\n"
            "  --version  show the name and version and end\n"
            "\n"
            "The manual: ";
        out += manual;
        out += "\n";
        return ArgumentsAnswer{0, out, {}};
    }
    if (args.size() == 1 && args[0] == "--version")
        return ArgumentsAnswer{0, "aspects " + std::string(version) + "\n", {}};
    // The first argument the program does not take: after a lone option, the next one.
    const bool option_first = args[0] == "--help" || args[0] == "--version";
    const std::string& unknown = option_first ? args[1] : args[0];
    return ArgumentsAnswer{
        2, {}, "aspects: unknown argument: " + unknown + "\n" + std::string(kUsage)};
}

}  // namespace aspects
