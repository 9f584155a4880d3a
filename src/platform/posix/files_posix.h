// DATA1.SEQ on a POSIX file system: where it is for a drive answer or a command-line
// path (the rules of data/data_location.h, asked through the call table), read whole
// (a regular file of at most 1 MiB, never blocking on a FIFO or a device) and replaced
// safely under the save's lock. The store keeps nothing between calls but the lock.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"
#include "platform/posix/safe_write_posix.h"

namespace aspects {

class PosixFileStore : public FileStore {
  public:
    explicit PosixFileStore(const FileOps& ops = posix_file_ops()) : ops_(ops) {}

    [[nodiscard]] DataLookup data_path(std::string_view drive) override;
    [[nodiscard]] DataLookup data_path_at(const std::string& path) override;
    [[nodiscard]] FileRead read(const std::string& path) override;
    [[nodiscard]] FileWrite replace(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] SaveLock lock_for_save(const std::string& path) override;
    void unlock_save() override;
    ~PosixFileStore() override { unlock_save(); }
    PosixFileStore(const PosixFileStore&) = delete;
    PosixFileStore& operator=(const PosixFileStore&) = delete;

  private:
    // The file's bytes and identity, or why not; read adds its place.
    [[nodiscard]] FileRead read_whole(const std::string& path);
    // Checks that fd is a regular file of at most kMaxDataFileSize and reads it whole.
    [[nodiscard]] FileRead read_regular_file(int fd);

    const FileOps& ops_;
    int save_lock_ = -1;  // the descriptor that holds the save's lock, or -1
};

}  // namespace aspects
