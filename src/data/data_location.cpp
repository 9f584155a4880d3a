#include "data/data_location.h"

#include <algorithm>

#include "data/dos_names.h"
#include "notation/text.h"

namespace aspects {

namespace {

constexpr const char* kCurrentFolder = ".";

// Where the last part of path starts: after its last separator, or on Windows after
// the colon of a drive letter that starts it ("C:DATA1.SEQ").
std::size_t last_part_at(PathSyntax syntax, std::string_view path) {
    const std::size_t separator = path.find_last_of(syntax == PathSyntax::Posix ? "/" : "/\\");
    if (separator != std::string_view::npos)
        return separator + 1;
    return syntax == PathSyntax::Windows && has_drive_prefix(path) ? 2 : 0;
}

bool names_data_file(std::string_view part) {
    return equals_ignoring_case(part, kDataFileName);
}

bool is_folder(const std::string& path, const LocationQuestions& host) {
    return host.entry_at(path).kind == EntryKind::Folder;
}

// The folder a drive letter stands for: that drive's current folder where the letter
// names a drive, else the current folder.
std::string letter_folder(char letter, const LocationQuestions& host) {
    if (host.drive_exists && host.drive_exists(ascii_upper(letter)))
        return std::string{ascii_upper(letter), ':'};
    return kCurrentFolder;
}

}  // namespace

std::string join_host_path(PathSyntax syntax, const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    const char last = folder.back();
    const bool ends_in_separator =
        last == '/' || (syntax == PathSyntax::Windows && (last == '\\' || last == ':'));
    const char* separator = ends_in_separator ? "" : syntax == PathSyntax::Posix ? "/" : "\\";
    return folder + separator + std::string(name);
}

std::string answer_folder(std::string_view answer, const LocationQuestions& host) {
    const DriveAnswer typed = classify_drive(answer);
    if (typed.kind == DriveKind::Default)
        return kCurrentFolder;
    if (typed.kind == DriveKind::Letter)
        return letter_folder(typed.letter, host);
    // A path as a file manager pastes it, in quotes.
    std::string path(without_quotes(typed.folder));
    // "~" and "~/..." are in the home folder, as a shell reads them.
    if (host.home_folder && (path == "~" || path.starts_with("~/"))) {
        if (const auto home = host.home_folder())
            path = *home + path.substr(1);
    }
    // The path of the file itself names the folder it is in, and the file's name in
    // drive form, as messages give it, the letter's folder; a folder of that name is
    // that folder.
    if (has_drive_prefix(path) && names_data_file(path.substr(2)) && !is_folder(path, host))
        return letter_folder(path[0], host);
    if (const std::size_t at = last_part_at(host.syntax, path);
        names_data_file(path.substr(at)) && !is_folder(path, host))
        path.resize(at);
    return path.empty() ? kCurrentFolder : path;
}

std::string argument_folder(const std::string& path, const LocationQuestions& host) {
    if (const std::size_t at = last_part_at(host.syntax, path);
        names_data_file(path.substr(at)) && !is_folder(path, host))
        return path.substr(0, at);
    return path;
}

NameLookup find_any_case(const std::string& folder, std::string_view name,
                         std::optional<EntryKind> wanted, const LocationQuestions& host) {
    const auto fits = [&](EntryKind kind) {
        return wanted ? kind == *wanted : kind != EntryKind::Missing;
    };
    const std::string exact = join_host_path(host.syntax, folder, name);
    const Entry exact_entry = host.entry_at(exact);
    // The folder is listed even where the exact name fits, for the name as the folder
    // spells it where the host does not tell case apart.
    const FolderNames listed = host.names_in(folder.empty() ? kCurrentFolder : folder);
    if (!listed.failure.empty()) {
        if (fits(exact_entry.kind))
            return {exact, {}};
        return {std::nullopt, listed.failure};
    }
    std::vector<std::string> spellings;
    for (const std::string& listed_name : listed.names)
        if (equals_ignoring_case(listed_name, name))
            spellings.push_back(listed_name);
    std::sort(spellings.begin(), spellings.end());
    spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
    std::stable_partition(spellings.begin(), spellings.end(),
                          [&](const std::string& spelling) { return spelling == name; });
    std::string unsure = exact_entry.unsure;
    for (const std::string& spelling : spellings) {
        const std::string path = join_host_path(host.syntax, folder, spelling);
        const Entry entry = spelling == name ? exact_entry : host.entry_at(path);
        if (fits(entry.kind))
            return {path, {}};
        if (!entry.unsure.empty())
            unsure = entry.unsure;
    }
    if (fits(exact_entry.kind))
        return {exact, {}};
    return {std::nullopt, unsure};
}

DataLookup locate_in_folder(const std::string& folder, const LocationQuestions& host) {
    const NameLookup file = find_any_case(folder, kDataFileName, EntryKind::RegularFile, host);
    if (file.path)
        return {*file.path, {}};
    const std::string exact = join_host_path(host.syntax, folder, kDataFileName);
    if (!file.unfinished.empty())
        return {exact, file.unfinished};
    const NameLookup other = find_any_case(folder, kDataFileName, std::nullopt, host);
    return {other.path.value_or(exact), other.unfinished};
}

DataLookup locate_for_answer(std::string_view answer, const LocationQuestions& host) {
    return locate_in_folder(answer_folder(answer, host), host);
}

DataLookup locate_for_argument(const std::string& path, const LocationQuestions& host) {
    return locate_in_folder(argument_folder(path, host), host);
}

}  // namespace aspects
