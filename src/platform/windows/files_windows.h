// DATA1.SEQ on Windows: where it is for a drive answer (as DOS read one) or a
// command-line path, by the rules of data/data_location.h asked through the call
// table, the file read whole in binary mode, and replaced safely under the save's lock,
// all with wide names. A file that another program holds for a moment is opened once
// it lets go, by the rule of file_calls_windows.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"
#include "platform/windows/file_calls_windows.h"

namespace aspects {

class WindowsFileStore : public FileStore {
  public:
    // The file calls come through ops, so that tests can fail or hold up any of them.
    explicit WindowsFileStore(const WindowsFileOps& ops = windows_file_ops()) : ops_(ops) {}
    // The full Windows path (UTF-8) of DATA1.SEQ for the drive answer.
    [[nodiscard]] DataLookup data_path(std::string_view drive) override;
    [[nodiscard]] DataLookup data_path_at(const std::string& path) override;
    [[nodiscard]] FileRead read(const std::string& path) override;
    [[nodiscard]] FileWrite replace(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] SaveLock lock_for_save(const std::string& path) override;
    void unlock_save() override;
    ~WindowsFileStore() override { unlock_save(); }
    WindowsFileStore(const WindowsFileStore&) = delete;
    WindowsFileStore& operator=(const WindowsFileStore&) = delete;

  private:
    // The file's bytes and identity, or why not; read adds its place.
    [[nodiscard]] FileRead read_whole(const std::string& path);

    const WindowsFileOps& ops_;
    HANDLE save_lock_ = INVALID_HANDLE_VALUE;  // the handle that holds the save's lock
};

}  // namespace aspects
