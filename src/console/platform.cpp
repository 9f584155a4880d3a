// Ending the program and handing over to another one: the typed name is found as
// the DOS loader would find it, then started in place of this process with exec.
// No shell ever sees the name.
#include "console/platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "notation/cp437.h"

namespace aspects {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool is_kind(const std::string& path, bool folder) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 &&
           (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

bool is_runnable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// The path of name in folder; an empty folder is the current one, named as typed.
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file (or folder) of that name in the folder, the exact name first, else any case.
std::optional<std::string> find_in(const std::string& folder, const std::string& name,
                                   bool want_folder = false) {
    if (name == "." || name == "..")
        return want_folder ? std::optional(join(folder, name)) : std::nullopt;
    if (std::string exact = join(folder, name); is_kind(exact, want_folder))
        return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = readdir(dir)) {
        if (same_letters(entry->d_name, name) &&
            is_kind(join(folder, entry->d_name), want_folder)) {
            found = join(folder, entry->d_name);
            break;
        }
    }
    closedir(dir);
    return found;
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
        auto found = find_in(at, part, !last);
        if (!found)
            return std::nullopt;
        at = *found;
        start = last ? std::string::npos : name.find_first_not_of('/', end);
    }
    return at.empty() || at == "/" ? std::nullopt : std::optional(at);
}

bool has_drive_prefix(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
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
        auto found = find_in(folder, name);
        if (found && is_runnable(*found))
            return found;
        if (found && !not_runnable)
            not_runnable = found;
    }
    return not_runnable;
}

namespace {

// PATH, or where the system keeps its programs when PATH is not set.
std::string program_path() {
    if (const char* path = std::getenv("PATH"))
        return path;
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.resize(fallback.empty() ? 0 : fallback.size() - 1);
    return fallback.empty() ? "/bin:/usr/bin" : fallback;
}

}  // namespace

int carry_out(const Ending& ending) {
    switch (ending.kind) {
        case Ending::Kind::Exit:
            return ending.status;
        case Ending::Kind::Error:
            std::fprintf(stderr, "aspects: %s\n", ending.text.c_str());
            return ending.status;
        case Ending::Kind::RunProgram:
            break;
    }
    const std::string name = cp437_to_utf8(ending.text);
    auto path = resolve_program(name, program_path());
    if (!path) {
        std::fprintf(stderr, "aspects: cannot start %s: %s\n", name.c_str(), std::strerror(ENOENT));
        return 127;
    }
    std::vector<char*> argv = {const_cast<char*>(name.c_str()), nullptr};
    std::fflush(nullptr);
    execv(path->c_str(), argv.data());
    // The file was found, so any failure now is one of running it: its interpreter
    // missing (ENOENT), no execute permission, a format the system cannot run.
    const int error = errno;
    std::fprintf(stderr, "aspects: cannot start %s: %s%s\n", name.c_str(), std::strerror(error),
                 error == ENOENT ? " (its interpreter is missing)" : "");
    return 126;
}

}  // namespace aspects
