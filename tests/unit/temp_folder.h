// A fresh temporary folder for a test, removed with everything in it afterwards;
// optionally the current folder while the test runs.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace aspects::testing {

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TempFolder {
  public:
    explicit TempFolder(bool enter = false) {
        // A name of random letters that no other test holds: creating the folder
        // fails when it exists, so two tests never share one.
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int tries = 0; path_.empty(); ++tries) {
            if (tries == 100)
                throw std::runtime_error("cannot make a temporary folder in " + base.string());
            std::string name = "aspects-test-";
            for (int i = 0; i < 8; ++i)
                name += static_cast<char>('a' + random() % 26);
            if (std::filesystem::create_directory(base / name))
                path_ = base / name;
        }
        if (enter) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TempFolder() {
        if (!previous_.empty())
            std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        write_bytes(file(name), bytes);
    }
    std::string read(const std::string& name) const { return read_bytes(file(name)); }
    // The names in the folder, sorted, joined by spaces.
    std::string listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const auto& n : names)
            text += (text.empty() ? "" : " ") + n;
        return text;
    }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace aspects::testing
