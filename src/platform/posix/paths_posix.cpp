#include "platform/posix/paths_posix.h"

#include <dirent.h>
#include <sys/stat.h>

#include "notation/text.h"

namespace aspects {

namespace {

bool is_kind(const std::string& path, EntryKind kind) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    switch (kind) {
        case EntryKind::RegularFile:
            return S_ISREG(info.st_mode);
        case EntryKind::Folder:
            return S_ISDIR(info.st_mode);
        case EntryKind::Anything:
            return true;
    }
    return false;
}

}  // namespace

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> find_in_folder(const std::string& folder, const std::string& name,
                                          EntryKind kind) {
    if (name == "." || name == "..")
        return kind == EntryKind::RegularFile ? std::nullopt
                                              : std::optional(join_path(folder, name));
    if (std::string exact = join_path(folder, name); is_kind(exact, kind))
        return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (equals_ignoring_case(candidate, name) && (!found || candidate < *found) &&
            is_kind(join_path(folder, candidate), kind))
            found = candidate;
    }
    ::closedir(dir);
    if (!found)
        return std::nullopt;
    return join_path(folder, *found);
}

}  // namespace aspects
