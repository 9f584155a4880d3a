#include "platform/windows/program_search_windows.h"

#include "data/dos_names.h"
#include "notation/text.h"

namespace aspects {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// The parts of a list separated by ";", each without surrounding spaces and quotes;
// empty parts are left out. A ";" inside double quotes belongs to its part, as cmd.exe
// reads PATH.
std::vector<std::string> split_list(std::string_view list) {
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    const auto take = [&] {
        std::string trimmed = trim_spaces(part);
        if (!trimmed.empty())
            parts.push_back(std::move(trimmed));
        part.clear();
    };
    for (const char c : list) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            take();
        else
            part += c;
    }
    take();
    return parts;
}

// The extensions of PATHEXT that CreateProcessW can start, in PATHEXT's order: a
// script extension (.JS, .VBS, .MSC ...) needs a program of its own to open it.
std::vector<std::string> startable_extensions(std::string_view path_ext) {
    std::vector<std::string> extensions;
    for (std::string& extension : split_list(path_ext)) {
        for (const std::string& startable : split_list(kDefaultPathExt)) {
            if (equals_ignoring_case(extension, startable)) {
                extensions.push_back(std::move(extension));
                break;
            }
        }
    }
    return extensions;
}

std::string join(const std::string& folder, std::string_view name) {
    if (folder.empty() || is_separator(folder.back()) || folder.back() == ':')
        return folder + std::string(name);
    return folder + "\\" + std::string(name);
}

// The extension of the last part of a path, with its dot; empty when it has none.
std::string_view extension_of(std::string_view name) {
    const std::size_t last_part = name.find_last_of("\\/:");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (last_part != std::string_view::npos && dot < last_part))
        return {};
    return name.substr(dot);
}

}  // namespace

std::vector<std::string> program_candidates(std::string_view typed, std::string_view path_env,
                                            std::string_view path_ext,
                                            const ProgramSearchQuestions& system) {
    std::string name = trim_spaces(typed);
    if (name.empty() || (has_drive_prefix(name) && name.size() == 2))
        return {};
    if (has_drive_prefix(name) && !system.drive_exists(ascii_upper(name[0])))
        name = ".\\" + name.substr(2);
    std::vector<std::string> extensions = startable_extensions(path_ext);
    if (extensions.empty())
        extensions = split_list(kDefaultPathExt);

    // The places: "" stands for the name as typed, which already holds its place when
    // it has a drive or a folder.
    std::vector<std::string> places = {""};
    if (!has_drive_prefix(name) && name.find_first_of("\\/") == std::string::npos) {
        places.clear();
        if (system.current_folder_searched(name))
            places.push_back(".\\");
        for (std::string& folder : split_list(path_env))
            places.push_back(std::move(folder));
    }

    const std::string_view own_extension = extension_of(name);
    bool runnable_extension = false;
    for (const std::string& extension : extensions)
        runnable_extension = runnable_extension || equals_ignoring_case(own_extension, extension);

    std::vector<std::string> candidates;
    for (const std::string& place : places) {
        const std::string path = join(place, name);
        if (runnable_extension) {
            candidates.push_back(path);
            continue;
        }
        for (const std::string& extension : extensions)
            candidates.push_back(path + extension);
    }
    return candidates;
}

Outcome batch_check(std::string_view path) {
    const std::string_view extension = extension_of(path);
    if (!equals_ignoring_case(extension, ".BAT") && !equals_ignoring_case(extension, ".CMD"))
        return Outcome::done();
    // cmd.exe expands %NAME% and, with delayed expansion, !NAME! even inside quotes, so
    // the file it would run could be another one; ^ and " change how it reads the rest.
    if (path.find_first_of("%!^\"") == std::string_view::npos)
        return Outcome::done();
    return Outcome::failure(
        "a batch file whose path holds %, !, ^ or \" is not started, as cmd.exe would "
        "read those characters as its own");
}

std::optional<std::string> resolve_program(std::string_view typed, std::string_view path_env,
                                           std::string_view path_ext,
                                           const ProgramSearchQuestions& system) {
    for (const std::string& candidate : program_candidates(typed, path_env, path_ext, system)) {
        if (system.is_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace aspects
