// A crash during a save leaves no temporary file that holds nothing of value: on the
// rename path the handler removes the one with the new table, so only DATA1.SEQ stays,
// old or new; on the in-place path the copy of the old content goes while the old
// file is whole, and stays once the file is being rewritten, since it may be the only
// whole table then.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/posix/child_process.h"
#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/safe_write_posix.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

const std::string kOld = " 1 \r\n8.00003120.00TRI\r\nOLD MAP\r\n";
const std::string kNew = " 0 \r\nNEW MAP\r\n";

// The wait status of a child that installs the program's signal handlers and saves
// kNew over path with ops.
int status_of_save(const std::string& path, const FileOps& ops) {
    return status_of_child([&] {
        install_end_signals();
        (void)replace_file(path, kNew, ops);
    });
}

bool died_by_sigsegv(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
}

// The real calls, but for one that crashes the process.
FileOps crashing_at_write() {
    FileOps ops = posix_file_ops();
    ops.write = [](int, const void*, std::size_t) -> ssize_t {
        raise(SIGSEGV);
        return -1;
    };
    return ops;
}

FileOps crashing_at_sync() {
    FileOps ops = posix_file_ops();
    ops.fsync = [](int) {
        raise(SIGSEGV);
        return -1;
    };
    return ops;
}

TEST(CrashDuringSave, OnTheRenamePathOnlyDataFileStays) {
    const FileOps at_write = crashing_at_write();
    const FileOps at_sync = crashing_at_sync();
    FileOps at_rename = posix_file_ops();
    at_rename.rename = [](const char*, const char*) {
        raise(SIGSEGV);
        return -1;
    };
    FileOps after_rename = posix_file_ops();
    after_rename.open_folder = [](const char*) {
        raise(SIGSEGV);
        return -1;
    };
    const struct {
        const char* label;
        const FileOps* ops;
        const std::string* left;
    } cases[] = {
        {"while writing", &at_write, &kOld},
        {"while syncing", &at_sync, &kOld},
        {"at the rename", &at_rename, &kOld},
        {"after the rename", &after_rename, &kNew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        write_bytes(path, kOld);
        EXPECT_TRUE(died_by_sigsegv(status_of_save(path, *c.ops)));
        EXPECT_EQ(folder.listing(), "DATA1.SEQ");
        EXPECT_EQ(read_bytes(path), *c.left);
    }
}

// A new DATA1.SEQ: a crash before the rename leaves nothing at all.
TEST(CrashDuringSave, ANewFileLeavesNothingBeforeTheRename) {
    const FileOps at_sync = crashing_at_sync();
    TempFolder folder;
    EXPECT_TRUE(died_by_sigsegv(status_of_save(folder.file("DATA1.SEQ"), at_sync)));
    EXPECT_EQ(folder.listing(), "");
}

// A hard-linked file is rewritten in place: once its truncation has begun, the copy
// of the old content beside it is kept, as it may be the only whole table.
TEST(CrashDuringSave, InPlaceTheCopyOfTheOldContentStays) {
    FileOps at_truncate = posix_file_ops();
    at_truncate.ftruncate = [](int, off_t) {
        raise(SIGSEGV);
        return -1;
    };
    TempFolder folder;
    const std::string path = folder.file("DATA1.SEQ");
    write_bytes(path, kOld);
    ASSERT_EQ(::link(path.c_str(), folder.file("second.seq").c_str()), 0);
    EXPECT_TRUE(died_by_sigsegv(status_of_save(path, at_truncate)));
    const std::string listing = folder.listing();
    ASSERT_EQ(listing.rfind(".DATA1.SEQ.", 0), 0u) << listing;
    const std::string copy = listing.substr(0, listing.find(' '));
    EXPECT_EQ(listing, copy + " DATA1.SEQ second.seq");
    EXPECT_EQ(read_bytes(folder.file(copy)), kOld);
}

// Before the truncation the old file is whole: a crash while its copy is written or
// synced leaves DATA1.SEQ and its other name alone, with no copy beside them.
TEST(CrashDuringSave, InPlaceBeforeTheTruncationNoCopyStays) {
    const FileOps at_write = crashing_at_write();
    const FileOps at_sync = crashing_at_sync();
    FileOps at_close = posix_file_ops();
    at_close.close = [](int fd) {
        struct stat info {};
        // The copy is the only regular file closed on this path before the truncation.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            raise(SIGSEGV);
        return ::close(fd);
    };
    const struct {
        const char* label;
        const FileOps* ops;
    } cases[] = {
        {"while writing the copy", &at_write},
        {"while syncing the copy", &at_sync},
        {"while closing the copy", &at_close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.file("DATA1.SEQ");
        write_bytes(path, kOld);
        ASSERT_EQ(::link(path.c_str(), folder.file("second.seq").c_str()), 0);
        EXPECT_TRUE(died_by_sigsegv(status_of_save(path, *c.ops)));
        EXPECT_EQ(folder.listing(), "DATA1.SEQ second.seq");
        EXPECT_EQ(read_bytes(path), kOld);
    }
}

// The handler removes only a file that is named, and only once.
TEST(CrashDuringSave, TheNamedFileIsRemovedByTheCrashAlone) {
    TempFolder folder;
    const std::string named = folder.file(".DATA1.SEQ.abcdef");
    write_bytes(named, kNew);
    const int status = status_of_child([&] {
        install_end_signals();
        { const RemovedAfterCrash forgotten(named.c_str()); }
        raise(SIGSEGV);
    });
    EXPECT_TRUE(died_by_sigsegv(status));
    EXPECT_EQ(folder.listing(), ".DATA1.SEQ.abcdef");
    const int removed = status_of_child([&] {
        install_end_signals();
        remove_after_crash(named.c_str());
        raise(SIGSEGV);
    });
    EXPECT_TRUE(died_by_sigsegv(removed));
    EXPECT_EQ(folder.listing(), "");
}

}  // namespace
}  // namespace aspects::testing
