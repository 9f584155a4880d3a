// Ending the program and handing over to another one on POSIX: the typed name is
// found as the DOS loader would find it, then started in place of this process with
// exec. No shell ever sees the name.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "notation/cp437.h"
#include "platform/handover.h"
#include "platform/posix/paths_posix.h"
#include "platform/posix/program_search_posix.h"
#include "platform/posix/program_trust_posix.h"

namespace aspects {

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

// Whether the file at path reads as text, as a shell takes a script without a "#!"
// line: no ELF header, and no NUL byte in its first line (of at most 80 bytes). A
// program built for another machine is then not read as commands by the shell.
bool reads_as_text(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[80];
    const ssize_t got = read(fd, head, sizeof head);
    close(fd);
    if (got < 0)
        return false;
    const std::string_view bytes(head, static_cast<std::size_t>(got));
    if (bytes.substr(0, 4) ==
        "\x7f"
        "ELF")
        return false;
    const std::string_view first_line = bytes.substr(0, bytes.find('\n'));
    return first_line.find('\0') == std::string_view::npos;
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
    // One found in the current folder by the search, rather than by a path the user
    // typed or a folder of PATH the user chose, may have been put there by someone
    // else: as in a folder that anyone may write, such as /tmp.
    if (name.find('/') == std::string::npos && folder_of(*path) == ".") {
        if (const Outcome trusted = trust_program_here(*path); trusted.failed()) {
            std::fprintf(stderr, "aspects: cannot start %s: %s: %s\n", name.c_str(), path->c_str(),
                         trusted.reason().c_str());
            return 126;
        }
    }
    std::vector<char*> argv = {const_cast<char*>(name.c_str()), nullptr};
    std::fflush(nullptr);
    execv(path->c_str(), argv.data());
    int error = errno;
    if (error == ENOEXEC && reads_as_text(*path)) {
        // A runnable text file without a "#!" line is a script of the system's shell, as
        // execvp and every shell take it: the shell is given the file to read, and the
        // typed name is never parsed as a command.
        std::vector<char*> script = {const_cast<char*>(name.c_str()),
                                     const_cast<char*>(path->c_str()), nullptr};
        execv("/bin/sh", script.data());
        error = errno;
    }
    // The file was found, so any failure now is one of running it: its interpreter
    // missing (ENOENT), no execute permission, a format the system cannot run.
    std::fprintf(stderr, "aspects: cannot start %s: %s%s\n", name.c_str(), std::strerror(error),
                 error == ENOENT ? " (its interpreter is missing)" : "");
    return 126;
}

}  // namespace aspects
