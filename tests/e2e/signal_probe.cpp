// A helper of the end-to-end tests, for what a started program inherits:
//   signal_probe --ignore N,N... --block N,N... PROGRAM [ARG...]
// sets every signal to its default action but the ignored ones, makes the signal mask
// exactly the blocked ones, and starts PROGRAM in its place;
//   signal_probe
// (no arguments, as a program handed over to is started) writes the signals it finds
// ignored and blocked, as "ignored: N N..." and "blocked: N N...", to the file that
// SIGNAL_REPORT names. Both go through the platform's whole range of signals.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "platform/posix/signal_classes_posix.h"

namespace {

using aspects::last_signal;

std::set<int> numbers(const char* list) {
    std::set<int> found;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            found.insert(std::atoi(item.c_str()));
    return found;
}

int report() {
    const char* path = std::getenv("SIGNAL_REPORT");
    if (path == nullptr) {
        std::fprintf(stderr, "signal_probe: SIGNAL_REPORT is not set\n");
        return 2;
    }
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    std::string ignored = "ignored:";
    std::string blocked = "blocked:";
    for (int sig = 1; sig <= last_signal(); ++sig) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
            action.sa_handler == SIG_IGN)
            ignored += " " + std::to_string(sig);
        if (sigismember(&mask, sig) == 1)
            blocked += " " + std::to_string(sig);
    }
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        std::perror(path);
        return 2;
    }
    std::fprintf(out, "%s\n%s\n", ignored.c_str(), blocked.c_str());
    return std::fclose(out) == 0 ? 0 : 2;
}

int start(const std::set<int>& ignored, const std::set<int>& blocked, char** program) {
    for (int sig = 1; sig <= last_signal(); ++sig) {
        struct sigaction action {};
        action.sa_handler = ignored.count(sig) != 0 ? SIG_IGN : SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);  // fails only for signals that cannot be set
    }
    sigset_t mask;
    sigemptyset(&mask);
    for (int sig : blocked)
        sigaddset(&mask, sig);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execv(program[0], program);
    std::perror(program[0]);
    return 127;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1)
        return report();
    if (argc >= 6 && std::strcmp(argv[1], "--ignore") == 0 && std::strcmp(argv[3], "--block") == 0)
        return start(numbers(argv[2]), numbers(argv[4]), argv + 5);
    std::fprintf(stderr, "usage: signal_probe [--ignore N,N... --block N,N... PROGRAM [ARG...]]\n");
    return 2;
}
