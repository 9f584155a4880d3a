/*
 * Turns command-line words into an ArgumentsAnswer: text and a status to end with, a folder to
 * check or repair, or a drive for the normal run. answer_arguments only sorts the words and
 * touches no file; answer_check and answer_repair do the file work for the folder it put in the
 * answer. Both look the folder up through the FileStore and return their report as text. Only
 * answer_repair writes, and only after a plan that calls for it, a yes from the option or the
 * question, and a last check of the file under the save lock.
 */
#include "app/arguments.h"

#include <utility>

#include "check/file_check.h"
#include "check/repair.h"
#include "data/data_file.h"
#include "notation/shown_name.h"
#include "notation/text.h"

namespace aspects {

namespace {

// Shared by the help text, which goes to out, and by every refusal, which puts it in err after the
// message.
constexpr std::string_view kUsage =
    "Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]\n"
    "       aspects --repair [--yes] [FOLDER]\n";
constexpr std::string_view kCheck = "--check";
constexpr std::string_view kRepair = "--repair";
constexpr std::string_view kYes = "--yes";
constexpr std::string_view kQuestion = "Repair DATA1.SEQ? (Y/N) ";

// A lone "-" counts as an option too, while an empty argument does not and is therefore taken as a
// folder.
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
        "  --repair [--yes] [FOLDER]\n"
        "                    rebuild the map of DATA1.SEQ from its records, and set the\n"
        "                    count to the records found where it plainly disagrees;\n"
        "                    shows the changes and asks first (--yes: without asking)\n"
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

// Status 2 with nothing in out keeps a refused command line apart from a check that found
// something wrong, which gives status 1.
ArgumentsAnswer refused(const std::string& unknown) {
    return answer_of(
        2, {}, "aspects: unknown argument: " + shown_name(unknown) + "\n" + std::string(kUsage));
}

// --repair [--yes] [FOLDER], --yes before or after the folder.
ArgumentsAnswer repair_arguments(const std::vector<std::string>& args) {
    std::string folder = ".";
    bool folder_named = false;
    bool yes = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Only the first --yes is taken here. A second one falls through to the option test, so
        // "--repair --yes data --yes" is refused, naming "--yes".
        if (args[i] == kYes && !yes) {
            yes = true;
        } else if (is_option(args[i]) || folder_named) {
            return refused(args[i]);
        } else {
            folder = args[i];
            folder_named = true;
        }
    }
    ArgumentsAnswer answer;
    answer.repair_folder = std::move(folder);
    answer.yes = yes;
    return answer;
}

// Writes the repaired table by the save key's own steps: under the save lock, the file
// checked against the bytes read, then replaced through the store, which keeps its
// owner, mode, ACL and links. Gives why nothing was written, or nothing.
std::string write_repaired(AspectTable& table, DataFile& file, FileWrite& written) {
    // Each pass takes the lock anew: on Again, leaving the loop body destroys the hold before the
    // next pass copies file.path and locks once more. The copy keeps the path the lock was taken
    // for, even if file.path changes during the check.
    for (;;) {
        const std::string locked = file.path;
        const SaveLockHold hold(file);
        const SaveCheck checked = check_before_save(hold, locked, table, file);
        if (checked.result == SaveCheck::Result::Again)
            continue;
        if (checked.result == SaveCheck::Result::Failed)
            return checked.reason;
        if (checked.disk.state == DiskCheck::State::Elsewhere)
            return "the name now leads to another file, " + shown_name(checked.disk.leads_to) +
                   "; nothing written";
        // Nobody is asked a second time here, so a state of the disk that would call for a
        // question ends the repair instead, as does a file that has vanished.
        if (needs_asking(checked.disk) || checked.disk.state == DiskCheck::State::Vanished)
            return "the file changed on disk since it was read; nothing written";
        // The result also goes out through the parameter because a write that was done but not
        // made durable counts as success here, giving an empty reason; the caller reads the status
        // to mention it.
        written = save_data_file(table, file);
        return written.status == FileWrite::Status::Failed ? written.reason : std::string();
    }
}

}  // namespace

std::optional<ArgumentsAnswer> answer_arguments(const std::vector<std::string>& args,
                                                std::string_view version, std::string_view manual) {
    // No arguments means there is nothing to answer, which differs from an answer whose fields are
    // all at their defaults.
    if (args.empty())
        return std::nullopt;
    if (args[0] == kCheck) {
        if (args.size() == 1)
            return check_of(".");
        if (is_option(args[1]))
            return refused(args[1]);
        // With more than one word after --check, the first is the folder and the second is named
        // as unknown: "--check a b" is refused for "b".
        if (args.size() == 2)
            return check_of(args[1]);
        return refused(args[2]);
    }
    if (args[0] == kRepair)
        return repair_arguments(args);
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
    // Reading args[1] is in range: --help, --version or a folder standing alone has already
    // returned above, so one that gets here has a word after it. "--help x" names "x", while
    // "--bad x" names "--bad".
    return refused(taken_alone ? args[1] : args[0]);
}

ArgumentsAnswer answer_check(FileStore& files, const std::string& folder, AngleForm form) {
    // Found as the drive answer finds it: the path of the file itself names its folder,
    // and the name is matched in any case.
    const DataLookup found = files.data_path_at(folder);
    const FileCheck check = found.unfinished.empty() ? check_data_file_at(files, found.path, form)
                                                     : unreadable_check(found.unfinished);
    return answer_of(check.sound() ? 0 : 1, format_check(found.path, check));
}

ArgumentsAnswer answer_repair(FileStore& files, const std::string& folder, bool yes,
                              const AskToRepair& ask, AngleForm form) {
    // Found as the check finds it; every answer ends with a line of the repair's own.
    const DataLookup found = files.data_path_at(folder);
    std::string name = shown_name(found.path);
    std::string report;
    // Adds the closing line to whatever report holds, then moves report out, so it can be called
    // only once per run and must be the last step. It captures name by reference, so a later
    // change of name shows in that line. Status 2 alone also fills err.
    const auto answer = [&](int status, std::string_view what, std::string_view more = {}) {
        report.append(name).append(": ").append(what).append(more).append("\n");
        return answer_of(status, std::move(report),
                         status == 2 ? "aspects: no terminal to ask on; add --yes to repair "
                                       "DATA1.SEQ\n"
                                     : "");
    };
    if (!found.unfinished.empty())
        return answer(1, found.unfinished, "; nothing to repair");
    const FileRead read = files.read(found.path);
    if (read.status != FileRead::Status::Read)
        return answer(1, read.reason, "; nothing to repair");
    RepairPlan plan = plan_repair(read.text, form);
    report = format_repair_plan(found.path, plan);
    // A sound file and one beyond repair both end here with the plan as the whole answer, before
    // any question, even when --yes was given.
    if (plan.verdict != RepairPlan::Verdict::Repairable)
        return answer_of(plan.verdict == RepairPlan::Verdict::Sound ? 0 : 1, std::move(report));
    // Without --yes and without a way to ask, the plan is still reported, but the status is 2 and
    // nothing is written.
    if (!yes && !ask)
        return answer(2, "not repaired: nothing written");
    if (!yes) {
        // The question carries the plan with it, so report is cleared afterwards; otherwise the
        // final answer would repeat the plan. With --yes this step is skipped and the plan stays
        // in front of the closing line.
        const bool agreed = ask(report.append(kQuestion));
        report.clear();
        if (!agreed)
            return answer(1, "not repaired: nothing written");
    }

    // A reference, not a copy: the write works on the plan's own table, and plan must outlive it,
    // since its changes and count_set are read again for the closing line.
    AspectTable& table = plan.table;
    table.drive = folder;
    // Who the file is and where it lies, as a load notes them: a name that leads
    // elsewhere by the time of the write is not written.
    DataFile file{files, found.path, read.text, read.identity, read.place};
    FileWrite written;
    if (const std::string refused = write_repaired(table, file, written); !refused.empty())
        return answer(1, "not repaired: ", refused);
    std::string done = "repaired: wrote ";
    // With a count set to 3 and one changed cell the line reads "repaired: wrote the count 3 and
    // the map, 1 cell changed; ...". Without a new count it goes straight to the map.
    if (plan.count_set)
        done.append("the count ").append(std::to_string(*plan.count_set)).append(" and ");
    done.append("the map, ")
        .append(std::to_string(plan.changes.size()))
        .append(plan.changes.size() == 1 ? " cell" : " cells")
        .append(" changed; the records and the nine pass-through lines as they were");
    // The file has been replaced by now, so a failed sync is added to the line and the status
    // stays 0.
    if (written.status == FileWrite::Status::WrittenNotDurable)
        done.append("; not synced: ").append(written.reason);
    name = shown_name(file.path);  // where the check followed the file
    return answer(0, done);
}

}  // namespace aspects
