// Preloaded into the program by the end-to-end tests (LD_PRELOAD) to reach the moments
// of a save that a terminal cannot: with ASPECTS_SLOW_SAVE set to a path, the sync of a
// temporary file .DATA1.SEQ.XXXXXX first creates that path and then waits three
// seconds, so that a test can send a signal in the middle of the save; with
// ASPECTS_FOLDER_SYNC_FAILS set, the sync of a folder fails with EIO.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Fsync = int (*)(int);

bool is_temporary_data_file(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const char* base = std::strrchr(target, '/');
    return base != nullptr && std::strncmp(base + 1, ".DATA1.SEQ.", 11) == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat info {};
    if (std::getenv("ASPECTS_FOLDER_SYNC_FAILS") != nullptr && fstat(fd, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    if (const char* marker = std::getenv("ASPECTS_SLOW_SAVE");
        marker != nullptr && is_temporary_data_file(fd)) {
        const int made = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made >= 0)
            close(made);
        timespec pause{3, 0};
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
    }
    return real(fd);
}
