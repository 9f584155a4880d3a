#include "platform/posix/program_search_posix.h"

#include <unistd.h>

#include <optional>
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
NameLookup find_path(const std::string& name, const FileOps& ops) {
    std::string at = name[0] == '/' ? "/" : "";
    std::size_t start = name.find_first_not_of('/');
    while (start != std::string::npos) {
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        const bool last =
            end == std::string::npos || name.find_first_not_of('/', end) == std::string::npos;
        if (last && end != std::string::npos)
            return {};  // a name ending in "/" names a folder
        NameLookup found =
            find_in_folder(at, part, last ? EntryKind::RegularFile : EntryKind::Folder, ops);
        if (!found.path)
            return found;
        at = *found.path;
        start = last ? std::string::npos : name.find_first_not_of('/', end);
    }
    if (at.empty() || at == "/")
        return {};
    return {at, {}};
}

}  // namespace

NameLookup resolve_program(const std::string& typed, const std::string& path_env,
                           const FileOps& ops) {
    const std::string name = has_drive_prefix(typed) ? typed.substr(2) : typed;
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return find_path(name, ops);
    // The current folder, then PATH; as a shell does, a file that cannot be run does not
    // hide one further on, and is the answer only when no other is found. A current
    // folder that cannot be read does not end the search, but where nothing is found
    // its reason is the answer's; a folder of PATH that cannot be read is passed over,
    // as a shell passes over one it may not search.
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
    std::string unfinished;
    for (const std::string& folder : folders) {
        const NameLookup found = find_in_folder(folder, name, EntryKind::RegularFile, ops);
        if (found.path && is_runnable(*found.path))
            return found;
        if (found.path && !not_runnable)
            not_runnable = found.path;
        if (&folder == &folders.front())
            unfinished = found.unfinished;
    }
    if (not_runnable)
        return {not_runnable, {}};
    return {std::nullopt, unfinished};
}

}  // namespace aspects
