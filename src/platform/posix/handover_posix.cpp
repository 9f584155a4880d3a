// Ending the program and handing over to another one on POSIX: the typed name is
// found as the DOS loader would find it, then started in place of this process with
// exec, by the descriptor of the file checked where it was checked. No shell ever sees
// the name.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/dos_names.h"
#include "notation/cp437.h"
#include "notation/shown_name.h"
#include "platform/handover.h"
#include "platform/posix/paths_posix.h"
#include "platform/posix/program_search_posix.h"
#include "platform/posix/program_trust_posix.h"

extern char** environ;  // the environment the started program gets, as execv passes it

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

// The first bytes of the open file, at most size of them, read from its start.
std::string_view head_of(int fd, char* buffer, std::size_t size) {
    const ssize_t got = ::pread(fd, buffer, size, 0);
    return got > 0 ? std::string_view(buffer, static_cast<std::size_t>(got)) : std::string_view();
}

// Whether the open file reads as text, as a shell takes a script without a "#!" line:
// no ELF header, and no NUL byte in its first line (of at most 80 bytes). A program
// built for another machine is then not read as commands by the shell.
bool reads_as_text(int fd) {
    char buffer[80];
    const std::string_view bytes = head_of(fd, buffer, sizeof buffer);
    if (bytes.substr(0, 4) ==
        "\x7f"
        "ELF")
        return false;
    const std::string_view first_line = bytes.substr(0, bytes.find('\n'));
    return first_line.find('\0') == std::string_view::npos;
}

// The name by which an interpreter reads the open file, "/dev/fd/N", where the system
// has such names; the descriptor then stays open across the start, as the interpreter
// opens it only after. Empty where there are none.
std::string name_for_interpreter(int fd) {
    const std::string name = "/dev/fd/" + std::to_string(fd);
    if (::access(name.c_str(), R_OK) != 0)
        return {};
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0 || ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0)
        return {};
    return name;
}

// Starts the program checked and opened as fd (-1 for one not checked, found at path).
// Where the system can, the file opened is the one started, by its descriptor, so that
// nothing put at path since the check runs: a script by the name "/dev/fd/N", which
// its interpreter opens. Elsewhere, and where the system has no such names, by path.
// Returns errno when it could not start.
int start_program(int fd, const std::string& path, char* const argv[]) {
#if ASPECTS_HAVE_FEXECVE
    if (fd >= 0) {
        char buffer[2];
        const bool script = head_of(fd, buffer, sizeof buffer) == "#!";
        if (!script || !name_for_interpreter(fd).empty()) {
            ::fexecve(fd, argv, environ);
            return errno;
        }
    }
#endif
    ::execv(path.c_str(), argv);
    return errno;
}

// A runnable text file without a "#!" line is a script of the system's shell, as
// execvp and every shell take it: the shell is given the file to read (the one checked
// and opened as fd, where it was; else the one at path), and the typed name is never
// parsed as a command. Returns errno when it could not start, ENOEXEC where the file is
// no text.
int start_shell_script(int fd, const std::string& path, const std::string& name) {
    int error = ENOEXEC;
    const int text_fd =
        fd >= 0 ? fd : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (text_fd >= 0 && reads_as_text(text_fd)) {
        const std::string by_descriptor = fd >= 0 ? name_for_interpreter(fd) : std::string();
        const std::string& script_name = by_descriptor.empty() ? path : by_descriptor;
        std::vector<char*> script = {const_cast<char*>(name.c_str()),
                                     const_cast<char*>(script_name.c_str()), nullptr};
        execv("/bin/sh", script.data());
        error = errno;
    }
    if (text_fd >= 0 && text_fd != fd)
        ::close(text_fd);
    return error;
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
    // A name in quotes is the name inside them, as at the drive prompt.
    const std::string name(without_quotes(cp437_to_utf8(ending.text)));
    const std::string shown = shown_name(name);
    const NameLookup found = resolve_program(name, program_path());
    if (!found.path) {
        const std::string why = found.unfinished.empty() ? std::strerror(ENOENT) : found.unfinished;
        std::fprintf(stderr, "aspects: cannot start %s: %s\n", shown.c_str(), why.c_str());
        return 127;
    }
    const std::optional<std::string>& path = found.path;
    // One found in the current folder by the search, rather than by a path the user
    // typed or a folder of PATH the user chose, may have been put there by someone
    // else: as in a folder that anyone may write, such as /tmp.
    int fd = -1;
    if (name.find('/') == std::string::npos && folder_of(*path) == ".") {
        if (const Outcome trusted = open_trusted_program(*path, fd); trusted.failed()) {
            std::fprintf(stderr, "aspects: cannot start %s: %s: %s\n", shown.c_str(),
                         shown_name(*path).c_str(), trusted.reason().c_str());
            return 126;
        }
    }
    std::vector<char*> argv = {const_cast<char*>(name.c_str()), nullptr};
    std::fflush(nullptr);
    int error = start_program(fd, *path, argv.data());
    if (error == ENOEXEC)
        error = start_shell_script(fd, *path, name);
    if (fd >= 0)
        ::close(fd);
    // The file was found, so any failure now is one of running it: its interpreter
    // missing (ENOENT), no execute permission, a format the system cannot run.
    std::fprintf(stderr, "aspects: cannot start %s: %s%s\n", shown.c_str(), std::strerror(error),
                 error == ENOENT ? " (its interpreter is missing)" : "");
    return 126;
}

}  // namespace aspects
