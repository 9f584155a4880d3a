// A terminal for the session fuzzer: every byte of the fuzz input is a key, a 0 byte
// and the byte after it a scan key. Before each key is handed out a check runs, so the
// table can be examined between commands; when the bytes run out, SessionEnd ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "console/terminal.h"

namespace aspects::fuzzing {

inline constexpr int kInputEnded = 99;

// Line feed and the top eight byte values stand for Enter, so that random bytes end
// prompts often and the dialogs run to their end.
inline char key_of_byte(std::uint8_t byte) {
    if (byte == '\n' || byte >= 0xF8)
        return kEnter;
    return static_cast<char>(byte);
}

class FuzzTerminal : public Terminal {
  public:
    FuzzTerminal(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::function<void()> before_key;            // runs before every key read
    std::function<void(const Key&)> on_key;      // runs with every key, before it is handed out
    std::function<void(const Screen&)> on_show;  // runs on every frame shown
    int beeps = 0;

    void show(const Screen& screen) override {
        if (on_show)
            on_show(screen);
    }

    Key read_key() override {
        if (before_key)
            before_key();
        // A 0 byte with nothing after it is dropped: no terminal gives half a scan key.
        if (pos_ < size_ && data_[pos_] == 0 && pos_ + 1 >= size_)
            pos_ = size_;
        if (pos_ >= size_)
            throw SessionEnd("fuzz input ended", kInputEnded);
        Key key;
        if (data_[pos_] == 0) {
            key = scan_key(static_cast<char>(data_[pos_ + 1]));
            pos_ += 2;
        } else {
            key = Key(1, key_of_byte(data_[pos_++]));
        }
        if (on_key)
            on_key(key);
        return key;
    }

    void beep() override { ++beeps; }
    void repaint() override {}

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace aspects::fuzzing
