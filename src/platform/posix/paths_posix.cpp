#include "platform/posix/paths_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "notation/text.h"

namespace aspects {

namespace {

constexpr std::size_t kLinkBufferStart = 1024;

bool is_kind(const std::string& path, EntryKind kind, const FileOps& ops, bool& cut_short) {
    struct stat info {};
    if (ops.stat(path.c_str(), &info) != 0) {
        cut_short = cut_short || errno == EINTR;
        return false;
    }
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

int next_in_link_chain(const std::string& link, const FileOps& ops, std::string& next) {
    // A name that fills the buffer may have been cut: it is read again into one twice
    // the size.
    std::string destination(kLinkBufferStart, '\0');
    for (;;) {
        const ssize_t length = ops.readlink(link.c_str(), destination.data(), destination.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) < destination.size()) {
            destination.resize(static_cast<std::size_t>(length));
            break;
        }
        destination.resize(destination.size() * 2);
    }
    if (destination.empty())
        return ENOENT;
    next = destination[0] == '/' ? destination : join_path(folder_of(link), destination);
    return 0;
}

std::optional<std::string> home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home);
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0')
        return std::string(user->pw_dir);
    return std::nullopt;
}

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
                                          EntryKind kind, const FileOps& ops, bool* cut_short) {
    bool interrupted = false;
    const auto result = [&](std::optional<std::string> found) {
        if (cut_short != nullptr)
            *cut_short = interrupted;
        return found;
    };
    if (name == "." || name == "..")
        return result(kind == EntryKind::RegularFile ? std::nullopt
                                                     : std::optional(join_path(folder, name)));
    if (std::string exact = join_path(folder, name); is_kind(exact, kind, ops, interrupted))
        return result(exact);
    DIR* dir = ops.opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        interrupted = interrupted || errno == EINTR;
        return result(std::nullopt);
    }
    std::optional<std::string> found;
    for (;;) {
        errno = 0;
        const dirent* entry = ops.readdir(dir);
        if (entry == nullptr) {
            interrupted = interrupted || errno == EINTR;
            break;
        }
        const std::string candidate = entry->d_name;
        if (equals_ignoring_case(candidate, name) && (!found || candidate < *found) &&
            is_kind(join_path(folder, candidate), kind, ops, interrupted))
            found = candidate;
    }
    ops.closedir(dir);
    if (!found)
        return result(std::nullopt);
    return result(join_path(folder, *found));
}

}  // namespace aspects
