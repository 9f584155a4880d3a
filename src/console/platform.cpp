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

bool is_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder == "." ? "./" + name : folder + "/" + name;
}

// The file of that name in the folder, the exact name first, else any case.
std::optional<std::string> find_in(const std::string& folder, const std::string& name) {
    if (std::string exact = join(folder, name); is_file(exact))
        return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = readdir(dir)) {
        if (same_letters(entry->d_name, name) && is_file(join(folder, entry->d_name))) {
            found = join(folder, entry->d_name);
            break;
        }
    }
    closedir(dir);
    return found;
}

bool has_drive_prefix(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::optional<std::string> resolve_program(const std::string& typed, const std::string& path_env) {
    std::string name = has_drive_prefix(typed) ? typed.substr(2) : typed;
    if (name.empty())
        return std::nullopt;
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        std::string folder = slash == 0 ? "/" : name.substr(0, slash);
        std::string base = name.substr(slash + 1);
        if (base.empty())
            return std::nullopt;
        if (is_file(name))
            return name;
        auto found = find_in(folder, base);
        return found;
    }
    if (auto here = find_in(".", name))
        return here;
    if (has_drive_prefix(typed))
        return std::nullopt;  // a drive names one folder only
    std::size_t start = 0;
    while (start <= path_env.size()) {
        std::size_t end = path_env.find(':', start);
        if (end == std::string::npos)
            end = path_env.size();
        std::string folder = path_env.substr(start, end - start);
        if (auto found = find_in(folder.empty() ? "." : folder, name))
            return found;
        start = end + 1;
    }
    return std::nullopt;
}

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
    const char* path_env = std::getenv("PATH");
    auto path = resolve_program(name, path_env ? path_env : "");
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
