// The save's lock on POSIX: two processes saving one DATA1.SEQ, one stopped between its
// check and its replace, by rename and in place; a lock that ends with its process; and
// each failure of a lock call, which either goes on without a lock or writes nothing.
#include "platform/posix/save_lock_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/save.h"
#include "data/data_text.h"
#include "platform/posix/child_process.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/files_posix.h"
#include "platform/posix/paths_posix.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

// The pipes of the race: the stopped save says it has stopped and waits for a byte to
// go on; the other says when it first waits for the lock.
int g_stopped = -1;
int g_go = -1;
int g_waiting = -1;

void stop_once() {
    static bool stopped = false;
    if (stopped)
        return;
    stopped = true;
    char byte = 's';
    (void)!write(g_stopped, &byte, 1);
    (void)!read(g_go, &byte, 1);
}

// The real calls, but the replace (the rename, or the truncation of a rewrite in
// place) stops once: the check is made and the new table is ready.
FileOps stopping_ops() {
    FileOps ops = posix_file_ops();
    ops.rename = [](const char* from, const char* to) {
        stop_once();
        return posix_file_ops().rename(from, to);
    };
    ops.ftruncate = [](int fd, off_t length) {
        stop_once();
        return posix_file_ops().ftruncate(fd, length);
    };
    return ops;
}

// The real calls, but the first pause for the lock says so.
FileOps waiting_ops() {
    FileOps ops = posix_file_ops();
    ops.sleep = [](unsigned milliseconds) {
        if (g_waiting >= 0) {
            char byte = 'w';
            (void)!write(g_waiting, &byte, 1);
            close(g_waiting);
            g_waiting = -1;
        }
        posix_file_ops().sleep(milliseconds);
    };
    return ops;
}

// In a child: saves an edit of the table over path through ops, answering the keys
// given; exits 0 for a save, 1 for none after "FILE CHANGED ON DISK", 2 otherwise.
[[noreturn]] void save_in_child(const std::string& path, const std::string& loaded,
                                const FileOps& ops, const std::string& name, const char* keys) {
    PosixFileStore store(ops);
    TestConsole t;
    DataFile file{store, path, loaded};
    AspectTable table = table_of({{60, 6, '3', name}});
    table.drive = folder_of(path);
    table.saved = false;
    t.terminal.type(keys);
    const bool saved = save_with_message(t.con, table, file);
    const bool asked = t.row(11).find("FILE CHANGED ON DISK. SAVE (Y/N)?") != std::string::npos;
    std::fflush(nullptr);
    _exit(saved ? 0 : asked ? 1 : 2);
}

int exit_code(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The save that comes second waits for the first, stopped between its check and its
// replace, then finds the first one's table and asks before writing over it; N keeps
// the first one's table.
TEST(SaveLock, ASecondSaveWaitsForTheFirstAndThenAsks) {
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "by rename");
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        const std::string loaded = format_data_text(table_of({{90, 7, '4', "SQR"}}));
        folder.write("DATA1.SEQ", loaded);
        // A file with a second name is rewritten in place.
        if (in_place) {
            ASSERT_EQ(link(path.c_str(), folder.file("second").c_str()), 0);
        }
        int stopped[2], go[2], waiting[2];
        ASSERT_EQ(pipe(stopped), 0);
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(waiting), 0);
        g_stopped = stopped[1];
        g_go = go[0];
        static const FileOps stopping = stopping_ops();
        const pid_t first = fork();
        if (first == 0) {
            // Each end of a pipe stays open in the process that uses it only, so that
            // a reader sees its end when the writer ends.
            close(stopped[0]);
            close(go[1]);
            close(waiting[0]);
            close(waiting[1]);
            save_in_child(path, loaded, stopping, "AAA", "");
        }
        close(stopped[1]);
        close(go[0]);
        char byte = 0;
        ASSERT_EQ(read(stopped[0], &byte, 1), 1) << "the first save did not reach its replace";

        g_waiting = waiting[1];
        static const FileOps waits = waiting_ops();
        const pid_t second = fork();
        if (second == 0) {
            close(go[1]);
            close(stopped[0]);
            close(waiting[0]);
            save_in_child(path, loaded, waits, "BBB", "n");
        }
        g_waiting = -1;
        close(waiting[1]);
        // The second save waits for the lock, or (without one) runs to its end.
        const bool second_waited = read(waiting[0], &byte, 1) == 1;
        close(go[1]);  // the first save goes on
        EXPECT_EQ(exit_code(first), 0);
        EXPECT_EQ(exit_code(second), 1);
        EXPECT_TRUE(second_waited);
        const std::string ours = folder.read("DATA1.SEQ");
        EXPECT_NE(ours.find("AAA"), std::string::npos) << ours;
        EXPECT_EQ(ours.find("BBB"), std::string::npos) << ours;
        close(stopped[0]);
        close(waiting[0]);
    }
}

int g_pauses = 0;
void counted_pause(unsigned) {
    ++g_pauses;
}

// A lock held by a process that is alive is waited for, a bounded number of pauses,
// and then not had; one whose process was killed is gone with it, and is had at once.
TEST(SaveLock, IsWaitedForABoundedTimeAndEndsWithItsProcess) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "alive");
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        folder.write("DATA1.SEQ", "old");
        int held[2], release[2];
        ASSERT_EQ(pipe(held), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            close(held[0]);
            close(release[1]);
            int fd = -1;
            const SaveLock lock = take_save_lock(path, posix_file_ops(), fd);
            char byte = lock.status == SaveLock::Status::Held ? 'h' : 'x';
            (void)!write(held[1], &byte, 1);
            if (killed)
                raise(SIGKILL);
            (void)!read(release[0], &byte, 1);
            _exit(0);
        }
        close(held[1]);
        close(release[0]);
        char byte = 0;
        ASSERT_EQ(read(held[0], &byte, 1), 1);
        ASSERT_EQ(byte, 'h');
        if (killed)
            waitpid(holder, nullptr, 0);
        FileOps ops = posix_file_ops();
        ops.sleep = counted_pause;
        g_pauses = 0;
        int fd = -1;
        const SaveLock lock = take_save_lock(path, ops, fd);
        if (killed) {
            EXPECT_EQ(lock.status, SaveLock::Status::Held);
            EXPECT_EQ(g_pauses, 0);
            EXPECT_GE(fd, 0);
        } else {
            EXPECT_EQ(lock.status, SaveLock::Status::Failed);
            EXPECT_EQ(lock.reason, kLockedElsewhere);
            EXPECT_EQ(g_pauses, kLockSteps);
            EXPECT_EQ(fd, -1);
        }
        release_save_lock(fd, ops);
        EXPECT_EQ(fd, -1);
        close(release[1]);
        if (!killed)
            waitpid(holder, nullptr, 0);
        close(held[0]);
    }
}

// An end signal ends the wait for the lock, whether it comes during the wait or was
// there, not yet acted on, when the wait began (a Ctrl-C during the check of a try
// before): nothing is written yet, and the program is to end at its next wait for a
// key. A lock that is free is taken all the same, so that a save under way completes.
TEST(SaveLock, AnEndSignalEndsTheWait) {
    const struct {
        const char* label;
        bool before;  // noted before the wait, else raised at its first pause
        bool held_elsewhere;
        SaveLock::Status status;
        int pauses;
    } cases[] = {
        {"during the wait", false, true, SaveLock::Status::Failed, 1},
        {"before the wait", true, true, SaveLock::Status::Failed, 0},
        {"before, with the lock free", true, false, SaveLock::Status::Held, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        folder.write("DATA1.SEQ", "old");
        // Another open file description: another copy's save.
        const int holder = open(path.c_str(), O_RDONLY);
        if (c.held_elsewhere) {
            ASSERT_EQ(flock(holder, LOCK_EX), 0);
        }
        const ChildRun run = run_in_child([&] {
            install_end_signals();
            if (c.before) {
                const EndSignalsThrough through;
                kill(getpid(), SIGINT);
            }
            FileOps ops = posix_file_ops();
            ops.sleep = [](unsigned) {
                ++g_pauses;
                kill(getpid(), SIGTERM);
            };
            g_pauses = 0;
            int fd = -1;
            const SaveLock lock = take_save_lock(path, ops, fd);
            std::fprintf(stderr, "%d %d %s", static_cast<int>(lock.status), g_pauses,
                         lock.reason.c_str());
            return 0;
        });
        close(holder);
        EXPECT_EQ(exit_status(run), 0);
        EXPECT_EQ(run.err, std::to_string(static_cast<int>(c.status)) + " " +
                               std::to_string(c.pauses) + " " +
                               (c.status == SaveLock::Status::Held ? "" : std::strerror(EINTR)));
    }
}

// A folder that hangs (a share gone away) while the lock is taken holds the save no
// longer than an end signal: the call it cuts short fails, and the lock with it, with
// nothing written; the signal is noted for the program's end and held back again after.
int g_hanging = -1;
int g_ready = -1;
int hanging_open(const char*, int, mode_t) {
    const char byte = 'r';
    (void)!write(g_ready, &byte, 1);
    char never = 0;
    if (read(g_hanging, &never, 1) < 0)
        return -1;
    errno = EIO;
    return -1;
}

TEST(SaveLock, AFolderThatHangsEndsOnAnEndSignal) {
    TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    folder.write("DATA1.SEQ", "old");
    int hanging[2], ready[2];
    ASSERT_EQ(pipe(hanging), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the program starts: SIGTERM neither ignored nor blocked, whatever the
        // tests before left.
        signal(SIGTERM, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        install_end_signals();
        g_hanging = hanging[0];
        g_ready = ready[1];
        FileOps ops = posix_file_ops();
        ops.open = hanging_open;
        int fd = -1;
        const SaveLock lock = take_save_lock(path, ops, fd);
        sigset_t held;
        sigprocmask(SIG_BLOCK, nullptr, &held);
        _exit(lock.status != SaveLock::Status::Failed ? 1
              : lock.reason != std::strerror(EINTR)   ? 2
              : pending_end_signal() != SIGTERM       ? 3
              : sigismember(&held, SIGTERM) != 1      ? 4
                                                      : 0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the lock's open was not made";
    // Sent again until the child ends: one that comes just before the call blocks is
    // noted, and the call blocks all the same, as the next one does not.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 500 && ended == 0; ++tries) {
        if (tries % 5 == 0)
            kill(child, SIGTERM);
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            usleep(10000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(ready[0]);
    close(hanging[0]);
    close(hanging[1]);
    ASSERT_NE(ended, 0) << "the lock still hangs five seconds after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the lock did not fail; 2: not for EINTR; 3: "
                                         "SIGTERM not noted; 4: not held back after";
}

// What the lock is taken on: the regular file the name leads to, or, where there is
// none, the folder the save would make it in, which is the folder a link leads to. A
// FIFO, a device or a folder of the name is not even opened (opening a device can act
// on it; the check refuses them all), and there is no lock.
std::vector<std::string> g_opened;
int recording_open(const char* path, int flags, mode_t mode) {
    g_opened.emplace_back(path);
    return posix_file_ops().open(path, flags, mode);
}
int recording_open_folder(const char* path) {
    g_opened.emplace_back(path);
    return posix_file_ops().open_folder(path);
}

TEST(SaveLock, IsTakenOnTheRegularFileOrTheFolderItWouldBeMadeIn) {
    const struct {
        const char* label;
        const char* made;  // what stands at DATA1.SEQ
        SaveLock::Status status;
        const char* locked;  // in the temporary folder; "" for no lock
    } cases[] = {
        {"a file", "file", SaveLock::Status::Held, "DATA1.SEQ"},
        {"a link to a file", "link to file", SaveLock::Status::Held, "elsewhere/real.seq"},
        {"nothing", "", SaveLock::Status::Held, "."},
        {"a link to nothing yet", "link to none", SaveLock::Status::Held, "elsewhere"},
        {"a FIFO", "fifo", SaveLock::Status::Unlocked, ""},
        {"a link to a device", "link to device", SaveLock::Status::Unlocked, ""},
        {"a folder", "folder", SaveLock::Status::Unlocked, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        ASSERT_EQ(mkdir(folder.file("elsewhere").c_str(), 0700), 0);
        const std::string made = c.made;
        if (made == "file")
            folder.write("DATA1.SEQ", "old");
        if (made == "link to file") {
            folder.write("elsewhere/real.seq", "old");
            ASSERT_EQ(symlink(folder.file("elsewhere/real.seq").c_str(), path.c_str()), 0);
        }
        if (made == "link to none") {
            ASSERT_EQ(symlink("elsewhere/DATA1.SEQ", path.c_str()), 0);
        }
        if (made == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (made == "link to device") {
            ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
        }
        if (made == "folder") {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        }
        FileOps ops = posix_file_ops();
        ops.open = recording_open;
        ops.open_folder = recording_open_folder;
        g_opened.clear();
        int fd = -1;
        const SaveLock lock = take_save_lock(path, ops, fd);
        EXPECT_EQ(lock.status, c.status);
        if (c.status == SaveLock::Status::Held) {
            struct stat locked {};
            struct stat named {};
            ASSERT_EQ(fstat(fd, &locked), 0);
            ASSERT_EQ(stat(folder.file(c.locked).c_str(), &named), 0);
            EXPECT_EQ(locked.st_ino, named.st_ino);
            const int other = open(folder.file(c.locked).c_str(), O_RDONLY);
            EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
            close(other);
        } else {
            EXPECT_EQ(g_opened, std::vector<std::string>{});
        }
        release_save_lock(fd, ops);
    }
}

// What the seam's flock and open do in each case.
int g_flock_errno = 0;
int g_flock_calls = 0;
std::string g_put_in_place;  // a file renamed over this path at the first flock
int g_open_errno = 0;

int test_flock(int fd, int operation) {
    ++g_flock_calls;
    if (!g_put_in_place.empty() && g_flock_calls == 1) {
        write_bytes(g_put_in_place + ".new", "new");
        std::rename((g_put_in_place + ".new").c_str(), g_put_in_place.c_str());
    }
    // As NFS does: no exclusive lock on a descriptor open for reading only.
    if (g_flock_errno == EBADF && (operation & LOCK_UN) == 0 &&
        (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY)
        return posix_file_ops().flock(fd, operation);
    if (g_flock_errno != 0 && (operation & LOCK_UN) == 0) {
        errno = g_flock_errno;
        return -1;
    }
    return posix_file_ops().flock(fd, operation);
}

int test_open(const char* path, int flags, mode_t mode) {
    if (g_open_errno != 0) {
        errno = g_open_errno;
        return -1;
    }
    return posix_file_ops().open(path, flags, mode);
}

// Each way the lock's calls fail, and what the lock then is: none where the file
// system keeps none or there is nothing to open (the check and the write report that),
// a failure with the system's reason otherwise. A file put in place of the one locked
// has the lock taken again on it; where there is no file, the folder is locked.
TEST(SaveLock, EachFailureOfItsCallsAndTheObjectLocked) {
    const struct {
        const char* label;
        bool file_there;
        int flock_errno;
        int open_errno;
        bool replaced;
        SaveLock::Status status;
        const char* reason;
        int flock_calls;
        bool folder_locked;
    } cases[] = {
        {"the file", true, 0, 0, false, SaveLock::Status::Held, "", 1, false},
        {"no file: its folder", false, 0, 0, false, SaveLock::Status::Held, "", 1, true},
        {"a new file put in its place", true, 0, 0, true, SaveLock::Status::Held, "", 2, false},
        {"no locks (ENOLCK)", true, ENOLCK, 0, false, SaveLock::Status::Unlocked, "", 1, false},
        {"no locks (EOPNOTSUPP)", true, EOPNOTSUPP, 0, false, SaveLock::Status::Unlocked, "", 1,
         false},
        {"flock fails", true, EIO, 0, false, SaveLock::Status::Failed, "Input/output error", 1,
         false},
        {"nothing to open", true, 0, EACCES, false, SaveLock::Status::Unlocked, "", 0, false},
        {"only for writing (NFS)", true, EBADF, 0, false, SaveLock::Status::Held, "", 2, false},
        {"a folder on NFS", false, EBADF, 0, false, SaveLock::Status::Unlocked, "", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        if (c.file_there)
            folder.write("DATA1.SEQ", "old");
        g_flock_errno = c.flock_errno;
        g_open_errno = c.open_errno;
        g_flock_calls = 0;
        g_put_in_place = c.replaced ? path : "";
        FileOps ops = posix_file_ops();
        ops.flock = test_flock;
        ops.open = test_open;
        ops.open_folder = [](const char* name) {
            return g_open_errno != 0 ? test_open(name, 0, 0) : posix_file_ops().open_folder(name);
        };
        int fd = -1;
        const SaveLock lock = take_save_lock(path, ops, fd);
        EXPECT_EQ(lock.status, c.status);
        EXPECT_EQ(lock.reason, c.reason);
        EXPECT_EQ(g_flock_calls, c.flock_calls);
        EXPECT_EQ(fd >= 0, c.status == SaveLock::Status::Held);
        if (fd >= 0) {
            struct stat locked {};
            struct stat named {};
            ASSERT_EQ(fstat(fd, &locked), 0);
            ASSERT_EQ(stat(c.folder_locked ? folder.path().c_str() : path.c_str(), &named), 0);
            EXPECT_EQ(locked.st_ino, named.st_ino);
            EXPECT_EQ(S_ISDIR(locked.st_mode), c.folder_locked);
            // Held for real: another descriptor of it is refused.
            const int other =
                open(c.folder_locked ? folder.path().c_str() : path.c_str(), O_RDONLY);
            EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
            close(other);
        }
        release_save_lock(fd, ops);
        EXPECT_EQ(fd, -1);
    }
    g_flock_errno = 0;
    g_open_errno = 0;
    g_put_in_place.clear();
}

}  // namespace
}  // namespace aspects::testing
