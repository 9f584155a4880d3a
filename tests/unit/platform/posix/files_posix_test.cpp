// DATA1.SEQ on a POSIX disk: the folder a drive answer names, finding the file in
// any case, loading it with every message, and saving it through the file store.
#include "platform/posix/files_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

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

TEST(DriveFolder, LettersAreTheCurrentFolderAndPathsAreFolders) {
    const struct {
        const char* answer;
        const char* folder;
    } cases[] = {
        {"", "."},
        {"   ", "."},
        {"B", "."},
        {"b:", "."},
        {" C: ", "."},
        {"z", "."},
        {"data", "data"},
        {" sub/dir ", "sub/dir"},
        {"/tmp/x", "/tmp/x"},
        {"BC", "BC"},
        {"1", "1"},
        {"1:", "1:"},
        {"B:x", "B:x"},
        {"B::", "B::"},
        {"B :", "B :"},
        {"\x8e", "Ä"},  // typed in code page 437, a UTF-8 name on the host
        {"d\x82j\x85", "déjà"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drive_folder(c.answer), c.folder) << "answer \"" << c.answer << "\"";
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

TEST_F(DataFileOnDisk, AFolderTypedInCodePage437IsFoundByItsUtf8Name) {
    fs::create_directory("Ära");
    write_bytes("Ära/DATA1.SEQ", " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"));
    AspectTable table = busy_table();
    table.drive = "\x8era";
    EXPECT_EQ(load_data_file(table, file), Outcome::done());
    EXPECT_EQ(file.path, "Ära/DATA1.SEQ");

    table.drive = "\x8ere";  // the message is UTF-8 throughout
    EXPECT_EQ(load_data_file(table, file),
              Outcome::failure("Äre/DATA1.SEQ: No such file or directory"));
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

// While DATA1.SEQ is read the end signals come through: a read that hangs ends on
// SIGTERM, the signal is noted for the program's end, and afterwards the end signals
// are held back again. In a child process, which installs the program's end signals.
TEST(ReadThatHangs, EndsOnAnEndSignal) {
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
        const FileRead read = files.read("DATA1.SEQ");
        sigset_t held;
        ::sigprocmask(SIG_BLOCK, nullptr, &held);
        if (read.status != FileRead::Status::Failed)
            ::_exit(1);
        if (pending_end_signal() != SIGTERM)
            ::_exit(2);
        if (sigismember(&held, SIGTERM) != 1)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never began the read";
    // A signal that comes just before the read begins is noted but does not end it, as a
    // second Ctrl-C then does: sent until the child ends, for at most five seconds.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 50 && ended == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(child, SIGTERM);
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the read still hangs five seconds after SIGTERM";
    }
    ::close(ready[0]);
    ::close(hanging[0]);
    ::close(hanging[1]);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the read did not fail; 2: SIGTERM was not noted; 3: not held back after";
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
    EXPECT_EQ(files.data_path("."), "./DATA1.SEQ");
    write_bytes("DATA1.SEQ.BAK", "x");
    write_bytes("DATA1.SE", "x");
    write_bytes("XDATA1.SEQ", "x");
    EXPECT_EQ(files.data_path("."), "./DATA1.SEQ");
    write_bytes("data1.Seq", "x");
    EXPECT_EQ(files.data_path("."), "./data1.Seq");
    write_bytes("Data1.seq", "x");
    EXPECT_EQ(files.data_path("."), "./Data1.seq");  // of two spellings, the first in byte order
    write_bytes("DATA1.SEQ", "x");
    EXPECT_EQ(files.data_path("."), "./DATA1.SEQ");
    EXPECT_EQ(files.data_path("missing"), "missing/DATA1.SEQ");
}

TEST_F(DataFileOnDisk, AFileOfTheNameWinsOverAFolderOfIt) {
    fs::create_directory("DATA1.SEQ");
    EXPECT_EQ(files.data_path("."), "./DATA1.SEQ");  // nothing else: the folder, and its error
    write_bytes("data1.seq", "x");
    EXPECT_EQ(files.data_path("."), "./data1.seq");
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
