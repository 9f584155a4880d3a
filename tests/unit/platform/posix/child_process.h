// Runs a piece of a test in a child process, for what ends a process or changes its
// signal state for good: the parent gets the child's wait status.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace aspects::testing {

// Whether a child that crashes may leave a core dump (in the current folder).
enum class CoreDump { Never, AsLimitsAllow };

// The wait status of a child that runs body and then exits with 0; by default it
// leaves no core file. A child that stops is killed, and its status says it stopped.
inline int status_of_child(const std::function<void()>& body, CoreDump core = CoreDump::Never) {
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{0, 0};
        if (core == CoreDump::AsLimitsAllow && getrlimit(RLIMIT_CORE, &limit) == 0)
            limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_CORE, &limit);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        int ignored = 0;
        waitpid(child, &ignored, 0);
    }
    return status;
}

// What a child that runs body and exits with its result left: its wait status, and
// what it (or a program it started in its place) wrote to standard error: a few
// lines, as the pipe holds them until the child has ended.
struct ChildRun {
    int status = 0;
    std::string err;
};
inline ChildRun run_in_child(const std::function<int()>& body) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return {-1, "no pipe"};
    ChildRun run;
    run.status = status_of_child([&] {
        close(pipe_fds[0]);
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[1]);
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    });
    close(pipe_fds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        run.err.append(buffer, static_cast<std::size_t>(got));
    close(pipe_fds[0]);
    return run;
}

// The exit status of a child run, or -1 when it did not exit (a signal ended it).
inline int exit_status(const ChildRun& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

}  // namespace aspects::testing
