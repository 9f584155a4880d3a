// Runs a piece of a test in a child process, for what ends a process or changes its
// signal state for good: the parent gets the child's wait status.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace aspects::testing {

// The wait status of a child that runs body and then exits with 0; no core files are
// left behind. A child that stops is killed, and its status says it stopped.
inline int status_of_child(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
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
