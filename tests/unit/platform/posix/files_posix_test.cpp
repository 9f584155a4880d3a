// DATA1.SEQ on a POSIX disk: the folder a drive answer names, finding the file in
// any case, loading it with every message, and saving it through the file store.
#include "platform/posix/files_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/data_file.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "platform/posix/end_signals_posix.h"
#include "temp_folder.h"

namespace aspects {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = FIXTURES_DIR "/data";
const std::string kSample = FIXTURES_DIR "/../../examples/DATA1.SEQ";

using testing::busy_table;
using testing::expect_same_table;
using testing::initial_table;
using testing::nine_lines;
using testing::read_bytes;
using testing::write_bytes;

struct LoadDataFile : ::testing::Test {
    PosixFileStore files;
    DataFile file{files};
};

// The HOME of the test, put back after it.
struct HomeFolder : ::testing::Test {
    std::optional<std::string> before;
    void SetUp() override {
        if (const char* home = std::getenv("HOME"))
            before = home;
        ::setenv("HOME", "/home/astro", 1);
    }
    void TearDown() override {
        if (before)
            ::setenv("HOME", before->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
};

// Without HOME, the home folder is the one the user database gives.
TEST_F(HomeFolder, WithoutHomeTheUserDatabaseSays) {
    ::unsetenv("HOME");
    const passwd* user = ::getpwuid(::geteuid());
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0')
        GTEST_SKIP() << "the user database has no home folder for this user";
    PosixFileStore files;
    EXPECT_EQ(files.data_path("~/q47").path, std::string(user->pw_dir) + "/q47/DATA1.SEQ");
}

// The file found by such an answer is loaded, and messages name it by its path.
TEST_F(HomeFolder, AHomePathFindsTheFileAndMessagesNameItsPath) {
    testing::TempFolder home;
    ::setenv("HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(home.file("q47"));
    write_bytes(home.file("q47/data1.seq"), " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    PosixFileStore files;
    DataFile file{files};
    for (const char* answer : {"~/q47", "\"~/q47/DATA1.SEQ\""}) {
        AspectTable table;
        table.drive = answer;
        EXPECT_EQ(load_data_file(table, file), Outcome::done()) << answer;
        EXPECT_EQ(file.path, home.file("q47/data1.seq")) << answer;
    }
    AspectTable missing;
    missing.drive = "~/none";
    EXPECT_EQ(load_data_file(missing, file),
              Outcome::failure(home.path() + "/none/DATA1.SEQ: No such file or directory"));
}

// A temporary folder made current for the test, and left again after it.
class DataFileOnDisk : public ::testing::Test {
  protected:
    testing::TempFolder here_{true};
    PosixFileStore files;
    DataFile file{files};
};

TEST_F(DataFileOnDisk, AMissingFileGivesTheWholeMessage) {
    AspectTable table = busy_table();
    auto message = load_data_file(table, file);
    EXPECT_EQ(message, Outcome::failure("B:DATA1.SEQ (./DATA1.SEQ): No such file or directory"));
    EXPECT_EQ(file.path, "./DATA1.SEQ");
    expect_same_table(table, busy_table());

    table.drive = "sub";
    EXPECT_EQ(load_data_file(table, file),
              Outcome::failure("sub/DATA1.SEQ: No such file or directory"));
}

TEST_F(DataFileOnDisk, AFolderOfAUtf8NameIsFoundAndNamed) {
    fs::create_directory("Ära");
    write_bytes("Ära/DATA1.SEQ", " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    AspectTable table = busy_table();
    table.drive = "Ära";
    EXPECT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, "Ära/DATA1.SEQ");

    table.drive = "Äre";  // the message is UTF-8 throughout
    EXPECT_EQ(load_data_file(table, file),
              Outcome::failure("Äre/DATA1.SEQ: No such file or directory"));
}

// An answer whose last part is DATA1.SEQ names the folder that holds it, unless it is
// itself a folder: then it is that folder, as a path with a slash after it is.
TEST_F(DataFileOnDisk, AFolderNamedDataFileIsThatFolder) {
    fs::create_directories("q47/Data1.Seq");
    write_bytes("q47/Data1.Seq/DATA1.SEQ",
                " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    for (const char* answer : {"q47/Data1.Seq", "'q47/Data1.Seq'", "q47/Data1.Seq/DATA1.SEQ"})
        EXPECT_EQ(files.data_path(answer).path, "q47/Data1.Seq/DATA1.SEQ") << answer;
    AspectTable table = busy_table();
    table.drive = "q47/Data1.Seq";
    EXPECT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, "q47/Data1.Seq/DATA1.SEQ");
}

// A folder from the command line is a host path as it stands: a single letter is a
// folder of that name, not the current one, and a UTF-8 name is not converted again.
TEST_F(DataFileOnDisk, AFolderFromTheCommandLineIsThePathGiven) {
    for (const char* folder : {"B", "Ära", " x "}) {
        fs::create_directory(folder);
        write_bytes(std::string(folder) + "/data1.seq", "");
    }
    EXPECT_EQ(files.data_path_at("B").path, "B/data1.seq");
    EXPECT_EQ(files.data_path_at("Ära").path, "Ära/data1.seq");
    EXPECT_EQ(files.data_path_at(" x ").path, " x /data1.seq");
    EXPECT_EQ(files.data_path_at(".").path, "./DATA1.SEQ");
    EXPECT_EQ(files.data_path_at("B/").path, "B/data1.seq");
    EXPECT_EQ(files.data_path_at("B/DATA1.SEQ").path, "B/data1.seq");
}

// A socket named DATA1.SEQ in the current folder, as a program listening there makes.
void make_socket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "DATA1.SEQ");
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A path too long for the system, by one part or as a whole, is said to be so at the
// load and at the save, not taken for a file that is not there.
TEST_F(DataFileOnDisk, APathTooLongSaysSo) {
    std::string whole = std::string(200, 'd');
    while (whole.size() < 5000)
        whole += "/" + std::string(200, 'd');
    for (const std::string& folder : {std::string(300, 'p'), whole}) {
        AspectTable table = busy_table();
        table.drive = folder;
        EXPECT_EQ(load_data_file(table, file),
                  Outcome::failure(folder + "/DATA1.SEQ: File name too long"));
        file.path = folder + "/DATA1.SEQ";
        const FileWrite saved = save_data_file(table, file);
        EXPECT_EQ(saved.status, FileWrite::Status::Failed);
        EXPECT_EQ(saved.reason, "File name too long");
    }
}

// In a sticky folder that anyone may write, another user's link to a folder is not
// followed by the load either, wherever it stands in the path, and the load says so.
TEST_F(DataFileOnDisk, AnotherUsersLinkInAStickyFolderIsNotFollowedByTheLoad) {
    fs::create_directories("shared");
    fs::create_directories("theirs");
    ASSERT_EQ(::chmod("shared", 01777), 0);
    write_bytes("theirs/DATA1.SEQ",
                " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    fs::create_symlink("../theirs", "shared/q47");
    static bool links_are_anothers = false;
    FileOps ops = posix_file_ops();
    ops.lstat = [](const char* path, struct stat* info) {
        const int result = ::lstat(path, info);
        if (result == 0 && links_are_anothers && S_ISLNK(info->st_mode))
            info->st_uid = ::geteuid() + 1;
        return result;
    };
    PosixFileStore guarded(ops);
    DataFile loaded{guarded};
    for (const bool anothers : {true, false}) {
        links_are_anothers = anothers;
        AspectTable table = busy_table();
        table.drive = "shared/q47";
        EXPECT_EQ(load_data_file(table, loaded),
                  anothers ? Outcome::failure("shared/q47/DATA1.SEQ: Permission denied")
                           : Outcome::done());
    }
}

// What is not a regular file of at most 1 MiB is never read: a FIFO (which would
// block), a device that never ends, a folder, a file too large. The load ends with the
// reason and the table as it was.
TEST_F(DataFileOnDisk, OnlyARegularFileOfAtMostOneMibIsRead) {
    const struct {
        const char* label;
        void (*make)();
        const char* reason;
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo("DATA1.SEQ", 0644), 0); }, "not a regular file"},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "DATA1.SEQ"); },
         "not a regular file"},
        {"folder", [] { fs::create_directory("DATA1.SEQ"); }, "not a regular file"},
        {"socket", make_socket, "not a regular file"},
        {"2 MiB file", [] { write_bytes("DATA1.SEQ", std::string(2 << 20, ' ')); },
         "larger than 1 MiB"},
        {"one byte past 1 MiB",
         [] { write_bytes("DATA1.SEQ", std::string(kMaxDataFileSize + 1, ' ')); },
         "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        AspectTable table = busy_table();
        EXPECT_EQ(load_data_file(table, file),
                  Outcome::failure(std::string("B:DATA1.SEQ (./DATA1.SEQ): ") + c.reason));
        expect_same_table(table, busy_table());
        fs::remove_all("DATA1.SEQ");
    }
}

TEST_F(DataFileOnDisk, AFileOfExactlyOneMibIsRead) {
    std::string text = " 0 \r\n0*+\r\n" + nine_lines("\r\n");
    text += std::string(kMaxDataFileSize - text.size(), ' ');
    write_bytes("DATA1.SEQ", text);
    FileRead read = files.read("./DATA1.SEQ");
    EXPECT_EQ(read.status, FileRead::Status::Read);
    EXPECT_EQ(read.text, text);
}

// A file that says it is small but grows while it is read is cut off at the limit.
TEST_F(DataFileOnDisk, AFileThatGrowsPastOneMibWhileReadIsRefused) {
    write_bytes("DATA1.SEQ", std::string(3 << 20, ' '));
    FileOps ops = posix_file_ops();
    ops.fstat = [](int fd, struct stat* info) {
        const int result = ::fstat(fd, info);
        info->st_size = 100;
        return result;
    };
    PosixFileStore small_looking(ops);
    FileRead read = small_looking.read("./DATA1.SEQ");
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_EQ(read.reason, "larger than 1 MiB");
    EXPECT_TRUE(read.text.empty());
}

// The read end of a pipe whose writer stays open: a read of it waits for ever, as one
// of a file in a folder that hangs does. ready_fd hears when the read begins.
int g_hanging_fd = -1;
int g_ready_fd = -1;

// Once the child says on ready_fd that it has begun the call that hangs, sends it
// SIGTERM until it ends, for at most five seconds: a signal that comes just before the
// call begins is noted but does not end it, as a second Ctrl-C then does. The child's
// wait status, or -1 when it never began or still hangs (it is then killed).
int status_after_end_signals(pid_t child, int ready_fd) {
    char byte = 0;
    int status = 0;
    pid_t ended = 0;
    if (::read(ready_fd, &byte, 1) == 1) {
        for (int tries = 0; tries < 50 && ended == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::kill(child, SIGTERM);
            ended = ::waitpid(child, &status, WNOHANG);
        }
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return status;
}

// Says on g_ready_fd that the call has begun, then waits for ever on g_hanging_fd: -1
// and EINTR once a signal comes through.
int hang() {
    const char byte = 'r';
    if (::write(g_ready_fd, &byte, 1) != 1)
        ::_exit(4);
    char never = 0;
    return ::read(g_hanging_fd, &never, 1) < 0 ? -1 : 0;
}

// A call of the file store that hangs, run in a child process that installs the
// program's end signals, with the ops that call gives it, while SIGTERM is sent: the
// call must end and fail, the signal be noted for the program's end, and the end
// signals be held back again after it. call returns whether it failed.
void expect_hanging_call_ends_on_sigterm(const std::function<bool(FileOps& ops)>& call) {
    int hanging[2];
    int ready[2];
    ASSERT_EQ(::pipe(hanging), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        install_end_signals();
        g_hanging_fd = hanging[0];
        g_ready_fd = ready[1];
        FileOps ops = posix_file_ops();
        const bool failed = call(ops);
        sigset_t held;
        ::sigprocmask(SIG_BLOCK, nullptr, &held);
        if (!failed)
            ::_exit(1);
        if (pending_end_signal() != SIGTERM)
            ::_exit(2);
        if (sigismember(&held, SIGTERM) != 1)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(ready[1]);
    const int status = status_after_end_signals(child, ready[0]);
    ::close(ready[0]);
    ::close(hanging[0]);
    ::close(hanging[1]);
    ASSERT_NE(status, -1) << "the call still hangs five seconds after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the call did not fail; 2: SIGTERM was not noted; 3: not held back after";
}

// While DATA1.SEQ is looked for in its folder, the end signals come through as they
// do while it is read: a folder whose stat or readdir hangs lets SIGTERM end the
// lookup, and the load fails.
TEST(LookupThatHangs, EndsOnAnEndSignal) {
    testing::TempFolder folder;
    folder.write("data1.seq", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));  // found by readdir only
    const struct {
        const char* label;
        void (*stall)(FileOps& ops);
    } cases[] = {
        {"stat", [](FileOps& ops) { ops.stat = [](const char*, struct stat*) { return hang(); }; }},
        {"readdir",
         [](FileOps& ops) {
             ops.readdir = [](DIR*) -> dirent* {
                 hang();
                 return nullptr;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expect_hanging_call_ends_on_sigterm([&](FileOps& ops) {
            c.stall(ops);
            PosixFileStore files(ops);
            DataFile file{files};
            AspectTable table;
            table.drive = folder.path();
            return load_data_file(table, file).failed();
        });
    }
}

// While DATA1.SEQ is read the end signals come through: a read that hangs ends on
// SIGTERM.
TEST(ReadThatHangs, EndsOnAnEndSignal) {
    expect_hanging_call_ends_on_sigterm([](FileOps& ops) {
        ops.open = [](const char*, int, mode_t) {
            const char byte = 'r';
            if (::write(g_ready_fd, &byte, 1) != 1)
                ::_exit(4);
            return ::dup(g_hanging_fd);
        };
        ops.fstat = [](int fd, struct stat* info) {
            const int result = ::fstat(fd, info);
            info->st_mode = S_IFREG | 0644;
            info->st_size = 10;
            return result;
        };
        PosixFileStore files(ops);
        return files.read("DATA1.SEQ").status == FileRead::Status::Failed;
    });
}

// What the table's stand-ins below fail, and what they saw.
struct TableFaults {
    int readdir_errno = 0;  // every readdir fails with it, after the first entry
    int interruptions = 0;  // this many stat and readdir calls fail with EINTR first
    std::vector<std::string> stat_paths;
    std::vector<int> fcntl_commands;
};
TableFaults g_faults;

FileOps faulty_ops() {
    FileOps ops = posix_file_ops();
    ops.stat = [](const char* path, struct stat* info) {
        g_faults.stat_paths.emplace_back(path);
        if (g_faults.interruptions > 0) {
            --g_faults.interruptions;
            errno = EINTR;
            return -1;
        }
        return ::stat(path, info);
    };
    ops.readdir = [](DIR* folder) -> dirent* {
        if (g_faults.interruptions > 0) {
            --g_faults.interruptions;
            errno = EINTR;
            return nullptr;
        }
        dirent* entry = ::readdir(folder);
        if (g_faults.readdir_errno != 0 && entry != nullptr && std::string(entry->d_name) != "." &&
            std::string(entry->d_name) != "..") {
            errno = g_faults.readdir_errno;  // as a 32-bit build over NFS gives EOVERFLOW
            return nullptr;
        }
        return entry;
    };
    ops.fcntl = [](int fd, int command, int argument) {
        g_faults.fcntl_commands.push_back(command);
        return ::fcntl(fd, command, argument);
    };
    return ops;
}

// An error reading the folder is no end of it: data1.seq may be in it all the same, so
// the load fails with the reason instead of reporting the file missing, and the check
// before a save says so instead of taking the file for gone and writing a second one.
TEST_F(DataFileOnDisk, AnErrorReadingTheFolderIsAnErrorWithItsReason) {
    g_faults = {};
    write_bytes("data1.seq", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    const FileOps ops = faulty_ops();
    PosixFileStore store(ops);
    DataFile on_disk{store};
    AspectTable table = busy_table();
    ASSERT_EQ(load_data_file(table, on_disk), Outcome::done());  // read whole first

    g_faults.readdir_errno = EOVERFLOW;
    AspectTable again = busy_table();
    EXPECT_EQ(
        load_data_file(again, on_disk),
        Outcome::failure("B:DATA1.SEQ (./DATA1.SEQ): " + std::string(std::strerror(EOVERFLOW))));
    expect_same_table(again, busy_table());

    fs::rename("data1.seq", "Data1.Seq");  // gone by its name: the lookup cannot tell where
    const DiskCheck check = check_data_file(table, on_disk);
    EXPECT_EQ(check.state, DiskCheck::State::Unreadable);
    EXPECT_EQ(check.reason, std::strerror(EOVERFLOW));
    EXPECT_FALSE(fs::exists("DATA1.SEQ"));

    // Where the exact name stands, the folder's other names change nothing.
    fs::rename("Data1.Seq", "DATA1.SEQ");
    EXPECT_EQ(store.data_path("B"), (DataLookup{"./DATA1.SEQ", {}}));
    g_faults = {};
}

// A signal that is no end signal interrupts a call of the lookup: the call is made
// again, and the file is found as if nothing came.
TEST_F(DataFileOnDisk, ALookupInterruptedByAnotherSignalIsMadeAgain) {
    write_bytes("data1.seq", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    const FileOps ops = faulty_ops();
    PosixFileStore store(ops);
    for (int interruptions : {1, 2, 3}) {  // stat, then readdir, then stat again
        g_faults = {};
        g_faults.interruptions = interruptions;
        EXPECT_EQ(store.data_path("B"), (DataLookup{"./data1.seq", {}})) << interruptions;
        EXPECT_EQ(g_faults.interruptions, 0) << interruptions;
    }
    g_faults = {};
}

// The lookup and the read make their calls through the table they are given: the
// question whether the answer is itself a folder, and the read's switch to blocking.
TEST_F(DataFileOnDisk, TheLookupAndTheReadCallThroughTheirTable) {
    g_faults = {};
    fs::create_directories("q47/Data1.Seq");
    write_bytes("q47/Data1.Seq/DATA1.SEQ", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    const FileOps ops = faulty_ops();
    PosixFileStore store(ops);
    EXPECT_EQ(store.data_path("q47/Data1.Seq").path, "q47/Data1.Seq/DATA1.SEQ");
    EXPECT_NE(std::find(g_faults.stat_paths.begin(), g_faults.stat_paths.end(), "q47/Data1.Seq"),
              g_faults.stat_paths.end());
    EXPECT_EQ(store.read("q47/Data1.Seq/DATA1.SEQ").status, FileRead::Status::Read);
    EXPECT_NE(std::find(g_faults.fcntl_commands.begin(), g_faults.fcntl_commands.end(), F_SETFL),
              g_faults.fcntl_commands.end());
    g_faults = {};
}

TEST_F(DataFileOnDisk, AFileThatEndsEarlyGivesTheMessageAndLeavesTheTable) {
    write_bytes("DATA1.SEQ", " 3 \r\nR1\r\n");
    AspectTable table = busy_table();
    EXPECT_EQ(load_data_file(table, file),
              Outcome::failure(
                  "B:DATA1.SEQ (./DATA1.SEQ): the file ends before all its fields are read"));
    expect_same_table(table, busy_table());
}

TEST_F(DataFileOnDisk, FindsTheNameInAnyCasePreferringTheExactOne) {
    EXPECT_EQ(files.data_path(".").path, "./DATA1.SEQ");
    write_bytes("DATA1.SEQ.BAK", "x");
    write_bytes("DATA1.SE", "x");
    write_bytes("XDATA1.SEQ", "x");
    EXPECT_EQ(files.data_path(".").path, "./DATA1.SEQ");
    write_bytes("data1.Seq", "x");
    EXPECT_EQ(files.data_path(".").path, "./data1.Seq");
    write_bytes("Data1.seq", "x");
    EXPECT_EQ(files.data_path(".").path,
              "./Data1.seq");  // of two spellings, the first in byte order
    write_bytes("DATA1.SEQ", "x");
    EXPECT_EQ(files.data_path(".").path, "./DATA1.SEQ");
    EXPECT_EQ(files.data_path("missing").path, "missing/DATA1.SEQ");
}

TEST_F(DataFileOnDisk, AFileOfTheNameWinsOverAFolderOfIt) {
    fs::create_directory("DATA1.SEQ");
    EXPECT_EQ(files.data_path(".").path, "./DATA1.SEQ");  // nothing else: the folder, and its error
    write_bytes("data1.seq", "x");
    EXPECT_EQ(files.data_path(".").path, "./data1.seq");
}

TEST_F(DataFileOnDisk, SaveWritesExactBytesAndSetsTheFlag) {
    const std::string loaded =
        " 3 \n6.0000360.000SXT\n8.00002180.00A  \n8.00001000000CON\n0*+\n" + nine_lines("\n");
    write_bytes("data1.seq", loaded);
    AspectTable table = initial_table();
    table.drive = "b:";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, "./data1.seq");
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(file.disk_text, loaded);  // the bytes as read, for the check before a save
    // After loading a count of 3, slots 0 and 4 to 15 are blank; a save writes 1 to 3.
    EXPECT_EQ(table.slots[0], kBlankRecord);
    for (int slot = 4; slot < kSlotCount; ++slot)
        EXPECT_EQ(table.slots[slot], kBlankRecord);

    table.saved = false;
    table.slots[2] = "7.0000490.000SQR";
    ASSERT_EQ(save_data_file(table, file).status, FileWrite::Status::Written);
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(read_bytes("data1.seq"),
              " 3 \r\n6.0000360.000SXT\r\n7.0000490.000SQR\r\n8.00001000000CON\r\n0*+\r\n" +
                  nine_lines("\r\n"));
    EXPECT_FALSE(fs::exists("DATA1.SEQ"));  // the file found is the one written
    EXPECT_EQ(file.disk_text, read_bytes("data1.seq"));
}

// Loads DATA1.SEQ of the current folder, adds an aspect and saves.
void save_an_added_aspect(FileStore& files) {
    DataFile file{files};
    AspectTable table = initial_table();
    table.drive = "B";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    table.count = 1;
    table.slots[1] = "6.0000360.000SXT";
    ASSERT_EQ(save_data_file(table, file).status, FileWrite::Status::Written);
}

TEST_F(DataFileOnDisk, AHardLinkedFileShowsTheNewTableUnderBothNames) {
    fs::create_directory("other");
    write_bytes("DATA1.SEQ", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    fs::create_hard_link("DATA1.SEQ", "other/DATA1.SEQ");
    save_an_added_aspect(files);
    AspectTable other = initial_table();
    other.drive = "other";
    ASSERT_EQ(load_data_file(other, file), Outcome::done());
    EXPECT_EQ(other.count, 1);
    EXPECT_EQ(other.slots[1], "6.0000360.000SXT");
    EXPECT_EQ(read_bytes("other/DATA1.SEQ"), read_bytes("DATA1.SEQ"));
    EXPECT_EQ(fs::hard_link_count("DATA1.SEQ"), 2u);
}

TEST_F(DataFileOnDisk, SaveThroughALinkKeepsTheLink) {
    fs::create_directory("store");
    write_bytes("store/real.seq", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    fs::create_symlink("store/real.seq", "DATA1.SEQ");
    save_an_added_aspect(files);
    EXPECT_TRUE(fs::is_symlink("DATA1.SEQ"));
    EXPECT_EQ(read_bytes("store/real.seq"),
              " 1 \r\n6.0000360.000SXT\r\n0*+\r\n" + nine_lines("\r\n"));
}

TEST_F(DataFileOnDisk, SaveIntoAVanishedFolderGivesTheReasonAndKeepsTheFlag) {
    fs::create_directory("gone");
    write_bytes("gone/DATA1.SEQ", " 0 \r\n0*+\r\n" + nine_lines("\r\n"));
    AspectTable table = initial_table();
    table.drive = "gone";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    fs::remove_all("gone");
    table.saved = false;
    EXPECT_EQ(save_data_file(table, file).reason, "No such file or directory");
    EXPECT_FALSE(table.saved);
    EXPECT_FALSE(fs::exists("gone"));
}

// The fixtures, each loaded from its folder given as the drive answer.
TEST_F(LoadDataFile, CountAndRecordOnOneLineWithLfEnds) {
    AspectTable table = initial_table();
    table.drive = kFixtures + "/same_line";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, kFixtures + "/same_line/DATA1.SEQ");
    EXPECT_TRUE(table.saved);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(record_name(table.slots[2]), "B  ");
    std::string map(180, '0');
    map.replace(53, 13, 13, '1');
    map.replace(171, 9, 9, '2');
    EXPECT_EQ(table.map, map);
    EXPECT_EQ(format_data_text(table),
              " 2 \r\n6.0000360.000ABC\r\n8.00002180.00B  \r\n" + map +
                  "\r\nSUITE Q-47 Q-48\r\nHOUSES,PLACIDUS\r\n\"QUOTED\" LINE, TWO\r\n"
                  "ZODIAC TROPICAL  \r\nNODES MEAN\r\nDATE ORDER MDY\r\nTIME ZONE 5W00\r\n"
                  "PRINTER LPT1\r\nCOLOR MONO\r\n");
}

TEST_F(LoadDataFile, LowerCaseNameLoneCrAndCtrlZ) {
    AspectTable table = initial_table();
    table.drive = " " + kFixtures + "/lone_cr ";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, kFixtures + "/lone_cr/data1.seq");
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.slots[1], "8.00003120.00TRI");
    EXPECT_EQ(table.map.size(), 180u);
    EXPECT_EQ(table.pass_through[8], "P9");
}

TEST_F(LoadDataFile, EightPassThroughLinesAreRefused) {
    AspectTable table = busy_table();
    table.drive = kFixtures + "/ends_early";
    EXPECT_EQ(
        load_data_file(table, file),
        Outcome::failure(table.drive + "/DATA1.SEQ: the file ends before all its fields are read"));
    AspectTable expected = busy_table();
    expected.drive = table.drive;
    expect_same_table(table, expected);
}

TEST_F(LoadDataFile, TheSampleLoadsAndFormatsBackByteForByte) {
    const std::string bytes = read_bytes(kSample);
    ASSERT_FALSE(bytes.empty()) << kSample;
    AspectTable table = initial_table();
    table.drive = fs::path(kSample).parent_path().string();
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(format_data_text(table), bytes);

    ASSERT_EQ(table.count, 6);
    const struct {
        double value, orb;
        const char* type;
        const char* name;
    } aspects[] = {{0, 8, "1", "CON"},  {180, 8, "2", "OPP"}, {120, 8, "3", "TRI"},
                   {90, 7, "4", "SQR"}, {60, 6, "3", "SXT"},  {30, 2, "4", "SSX"}};
    ASSERT_EQ(table.map.size(), 180u);
    std::string map(180, '0');
    for (int slot = 1; slot <= 6; ++slot) {
        const auto& a = aspects[slot - 1];
        EXPECT_EQ(record_value(table.slots[slot]), a.value) << slot;
        EXPECT_EQ(record_orb(table.slots[slot]), a.orb) << slot;
        EXPECT_EQ(record_type(table.slots[slot]), a.type) << slot;
        EXPECT_EQ(record_name(table.slots[slot]), a.name) << slot;
        for (int cell = 1; cell <= 180; ++cell) {
            if (cell >= a.value - a.orb && cell <= a.value + a.orb) {
                EXPECT_EQ(map[cell - 1], '0') << "cell " << cell << " claimed twice";
                map[cell - 1] = static_cast<char>('0' + slot);
            }
        }
    }
    EXPECT_EQ(table.map, map);
    for (const std::string& line : table.pass_through)
        EXPECT_FALSE(line.empty());
}

}  // namespace
}  // namespace aspects
