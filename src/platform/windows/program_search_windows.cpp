// The DOS loader's search for a program: places, then extensions, first file wins.
#include "platform/windows/program_search_windows.h"

#include <filesystem>
#include <system_error>

#include "notation/text.h"

namespace aspects {

namespace {

bool has_drive_prefix(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && is_ascii_letter(name[0]);
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// The parts of a list separated by ";", each without surrounding quotes and spaces;
// empty parts are left out.
std::vector<std::string> split_list(std::string_view list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string part = trim_spaces(list.substr(start, end - start));
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
            part = part.substr(1, part.size() - 2);
        if (!part.empty())
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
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
                                            const std::function<bool(char letter)>& drive_exists) {
    std::string name = trim_spaces(typed);
    if (name.empty() || (has_drive_prefix(name) && name.size() == 2))
        return {};
    if (has_drive_prefix(name) && !drive_exists(ascii_upper(name[0])))
        name = ".\\" + name.substr(2);
    std::vector<std::string> extensions = split_list(path_ext);
    if (extensions.empty())
        extensions = split_list(kDefaultPathExt);

    // The places: "" stands for the name as typed, which already holds its place when
    // it has a drive or a folder.
    std::vector<std::string> places = {""};
    if (!has_drive_prefix(name) && name.find_first_of("\\/") == std::string::npos) {
        places = {".\\"};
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

std::optional<std::string> resolve_program(std::string_view typed, std::string_view path_env,
                                           std::string_view path_ext,
                                           const std::function<bool(char letter)>& drive_exists) {
    for (const std::string& candidate :
         program_candidates(typed, path_env, path_ext, drive_exists)) {
        const std::u8string utf8(candidate.begin(), candidate.end());
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(utf8), error))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace aspects
