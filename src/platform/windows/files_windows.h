// DATA1.SEQ on Windows: the drive answer read as DOS read it, the file read whole in
// binary mode, and replaced safely, all with wide names.
#pragma once

#include <string>
#include <string_view>

#include "data/file_store.h"

namespace aspects {

class WindowsFileStore : public FileStore {
  public:
    // The full Windows path (UTF-8) of DATA1.SEQ for the drive answer.
    [[nodiscard]] std::string data_path(std::string_view drive) override;
    [[nodiscard]] std::string data_path_in_folder(const std::string& folder) override;
    [[nodiscard]] FileRead read(const std::string& path) override;
    [[nodiscard]] FileWrite replace(const std::string& path, std::string_view bytes) override;
};

}  // namespace aspects
