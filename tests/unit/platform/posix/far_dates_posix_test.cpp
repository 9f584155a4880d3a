// A DATA1.SEQ dated after 2038-01-19, past what a 32-bit time_t holds: on every build,
// 32-bit ones included, it is checked, loaded and saved like any other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "check/file_check.h"
#include "data/data_file.h"
#include "data_file_helpers.h"
#include "platform/posix/files_posix.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

// 2040-06-01 00:00:00 UTC.
constexpr long long k2040 = 2222121600LL;

void date(const std::string& path, long long seconds) {
    struct timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_sec = static_cast<time_t>(seconds);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    ASSERT_EQ(static_cast<long long>(status.st_mtime), seconds) << "time_t holds no later date";
}

TEST(FarDates, AFileDatedAfter2038IsCheckedLoadedAndSaved) {
    TempFolder here{true};
    write_bytes("DATA1.SEQ", read_bytes(EXAMPLES_DIR "/DATA1.SEQ"));
    date("DATA1.SEQ", k2040);

    PosixFileStore files;
    const FileCheck check = check_data_file_at(files, "./DATA1.SEQ");
    EXPECT_TRUE(check.sound()) << format_check("DATA1.SEQ", check);

    DataFile file{files};
    AspectTable table = initial_table();
    table.drive = "B";
    ASSERT_EQ(load_data_file(table, file), Outcome::done());
    ASSERT_EQ(table.slots[1], "8.00001000000CON");
    table.slots[1].replace(13, 3, "CNJ");
    table.saved = false;
    ASSERT_EQ(save_data_file(table, file).status, FileWrite::Status::Written);
    EXPECT_EQ(read_bytes("DATA1.SEQ"), file.disk_text);
    EXPECT_NE(file.disk_text.find("8.00001000000CNJ"), std::string::npos);

    // Saved again once the saved file is dated 2040 too.
    date("DATA1.SEQ", k2040);
    table.saved = false;
    EXPECT_EQ(save_data_file(table, file).status, FileWrite::Status::Written);
}

}  // namespace
}  // namespace aspects::testing
