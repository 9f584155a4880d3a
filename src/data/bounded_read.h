// The one rule for reading DATA1.SEQ, whichever store reads it: a file of at most
// kMaxDataFileSize bytes is read whole, a larger one is refused, whether its size
// said so before the read or it grew while it was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace aspects {

// The largest DATA1.SEQ that a store reads; a real one is a few hundred bytes.
inline constexpr std::size_t kMaxDataFileSize = 1 << 20;

// One read of the platform: up to size bytes into buffer. Returns the count read, 0 at
// the end of the file, or -1 when the read failed, the platform keeping the reason
// (errno, GetLastError). A read cut short by a signal that does not end the program is
// the platform's to make again.
using ReadSome = std::function<std::int64_t(char* buffer, std::size_t size)>;

enum class BoundedRead { Whole, TooLarge, Failed };

// Reads to the end through read_some into text, after a check of the size the platform
// gave for the file before the read (its stat or file size). text holds what was read
// only when the result is Whole; on TooLarge and Failed it is empty.
[[nodiscard]] BoundedRead read_bounded(std::uint64_t size_before, const ReadSome& read_some,
                                       std::string& text);

}  // namespace aspects
