// Runs a piece of a test in a child process, for what ends a process or changes its
// signal state for good: the parent gets the child's wait status.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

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

}  // namespace aspects::testing
