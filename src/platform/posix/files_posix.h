// DATA1.SEQ on a POSIX file system: the folder a drive answer stands for, the file
// found there regardless of letter case, read whole (a regular file of at most 1 MiB,
// never blocking on a FIFO or a device) and replaced safely under the save's lock.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"
#include "platform/posix/safe_write_posix.h"

namespace aspects {

// The host folder a drive answer stands for, read as people type a path: trimmed of
// spaces, a single letter (with or without a colon) or an empty answer is the current
// folder "."; anything else is a folder path, turned from code page 437 into the
// host's UTF-8, where a path in double or single quotes is the path inside them, "~"
// and "~/..." stand in the home folder, and the path of DATA1.SEQ itself (in any case)
// names its folder, unless a folder stands at that path; in drive form ("B:DATA1.SEQ")
// it is the current folder, as the letter is.
[[nodiscard]] std::string drive_folder(std::string_view drive);

class PosixFileStore : public FileStore {
  public:
    explicit PosixFileStore(const FileOps& ops = posix_file_ops()) : ops_(ops) {}

    [[nodiscard]] std::string data_path(std::string_view drive) override;
    [[nodiscard]] std::string data_path_in_folder(const std::string& folder) override;
    [[nodiscard]] FileRead read(const std::string& path) override;
    [[nodiscard]] FileWrite replace(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] SaveLock lock_for_save(const std::string& path) override;
    void unlock_save() override;
    ~PosixFileStore() override { unlock_save(); }
    PosixFileStore(const PosixFileStore&) = delete;
    PosixFileStore& operator=(const PosixFileStore&) = delete;

  private:
    // Checks that fd is a regular file of at most kMaxDataFileSize and reads it whole.
    [[nodiscard]] FileRead read_regular_file(int fd);

    const FileOps& ops_;
    // The answer of a lookup that an end signal cut short, which names no file for sure.
    std::string cut_short_;
    int save_lock_ = -1;  // the descriptor that holds the save's lock, or -1
};

}  // namespace aspects
