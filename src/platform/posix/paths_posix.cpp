/*
 * Answers a file lookup's questions about a POSIX system and does the path arithmetic that link
 * walks rest on. posix_location_questions packs the two internal readers, entry_at and names_in,
 * with home_folder into callbacks, and find_in_folder hands these to find_any_case, which does the
 * matching. Both readers repeat a call for as long as call_again accepts its errno.
 * next_in_link_chain takes a single step, so its callers must limit the number of hops themselves.
 */
#include "platform/posix/paths_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace aspects {

namespace {

constexpr std::size_t kLinkBufferStart = 1024;

Entry entry_at(const std::string& path, const FileOps& ops) {
    struct stat info {};
    while (ops.stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (call_again(error))
            continue;
        // Any other error counts as missing; only an interruption that is not retried carries a
        // reason.
        return {EntryKind::Missing, error == EINTR ? std::strerror(error) : ""};
    }
    if (S_ISREG(info.st_mode))
        return {EntryKind::RegularFile, {}};
    return {S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other, {}};
}

// The names in the folder, listed again from the start where a signal interrupted the
// listing. An error of readdir is told by errno, which it leaves alone at the end.
FolderNames names_in(const std::string& folder, const FileOps& ops) {
    for (;;) {
        // Fresh for each pass, so names read before an interruption are not listed twice.
        FolderNames listed;
        DIR* dir = ops.opendir(folder.c_str());
        if (dir == nullptr) {
            const int error = errno;
            if (call_again(error))
                continue;
            // A folder that is not there holds nothing, for sure.
            if (error != ENOENT && error != ENOTDIR)
                listed.failure = std::strerror(error);
            return listed;
        }
        int error = 0;
        for (;;) {
            // A null from readdir means either the end or an error, so errno must be zero before
            // each call to tell them apart.
            errno = 0;
            const dirent* entry = ops.readdir(dir);
            if (entry == nullptr) {
                error = errno;
                break;
            }
            listed.names.emplace_back(entry->d_name);
        }
        // Closed before any retry, so that no pass leaks its handle; error was saved earlier, as
        // closedir may change errno.
        ops.closedir(dir);
        if (error == 0)
            return listed;
        if (call_again(error))
            continue;
        listed.failure = std::strerror(error);
        return listed;
    }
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
        // A destination of exactly 1024 bytes fails this test and is read again into 2048.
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
    // An empty HOME counts as unset. The entry lies in storage that a later getpwuid may
    // overwrite, hence the copy.
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0')
        return std::string(user->pw_dir);
    return std::nullopt;
}

std::string join_path(const std::string& folder, const std::string& name) {
    return join_host_path(PathSyntax::Posix, folder, name);
}

// "a/b" gives "a", "/b" gives "/" and "b" gives "."; a trailing slash is not skipped, so "a/"
// gives "a" and base_of gives an empty name.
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

LocationQuestions posix_location_questions(const FileOps& ops) {
    LocationQuestions host;
    host.syntax = PathSyntax::Posix;
    // The callbacks hold ops by reference, so it must outlive the returned questions.
    host.entry_at = [&ops](const std::string& path) { return entry_at(path, ops); };
    host.names_in = [&ops](const std::string& folder) { return names_in(folder, ops); };
    host.home_folder = home_folder;
    return host;
}

NameLookup find_in_folder(const std::string& folder, const std::string& name, EntryKind kind,
                          const FileOps& ops) {
    return find_any_case(folder, name, kind, posix_location_questions(ops));
}

}  // namespace aspects
