#include "platform/posix/program_search_posix.h"

#include <unistd.h>

#include <vector>

#include "data/dos_names.h"
#include "notation/text.h"
#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

bool is_runnable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// A name holding "/": every part of the path matched regardless of case.
std::optional<std::string> find_path(const std::string& name) {
    std::string at = name[0] == '/' ? "/" : "";
    std::size_t start = name.find_first_not_of('/');
    while (start != std::string::npos) {
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        const bool last =
            end == std::string::npos || name.find_first_not_of('/', end) == std::string::npos;
        if (last && end != std::string::npos)
            return std::nullopt;  // a name ending in "/" names a folder
        auto found = find_in_folder(at, part, last ? EntryKind::RegularFile : EntryKind::Folder);
        if (!found)
            return std::nullopt;
        at = *found;
        start = last ? std::string::npos : name.find_first_not_of('/', end);
    }
    return at.empty() || at == "/" ? std::nullopt : std::optional(at);
}

}  // namespace

std::optional<std::string> resolve_program(const std::string& typed, const std::string& path_env) {
    const std::string name = has_drive_prefix(typed) ? typed.substr(2) : typed;
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return find_path(name);
    // The current folder, then PATH; as a shell does, a file that cannot be run does not
    // hide one further on, and is the answer only when no other is found.
    std::vector<std::string> folders = {"."};
    if (!has_drive_prefix(typed)) {  // a drive names one folder only
        std::size_t start = 0;
        while (start <= path_env.size()) {
            std::size_t end = path_env.find(':', start);
            if (end == std::string::npos)
                end = path_env.size();
            const std::string folder = path_env.substr(start, end - start);
            folders.push_back(folder.empty() ? "." : folder);
            start = end + 1;
        }
    }
    std::optional<std::string> not_runnable;
    for (const std::string& folder : folders) {
        auto found = find_in_folder(folder, name, EntryKind::RegularFile);
        if (found && is_runnable(*found))
            return found;
        if (found && !not_runnable)
            not_runnable = found;
    }
    return not_runnable;
}

}  // namespace aspects
