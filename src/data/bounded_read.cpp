#include "data/bounded_read.h"

#include <array>

namespace aspects {

BoundedRead read_bounded(std::uint64_t size_before, const ReadSome& read_some, std::string& text) {
    text.clear();
    if (size_before > kMaxDataFileSize)
        return BoundedRead::TooLarge;
    // Room for the size the file had, in one allocation: a text grown by doubling
    // would hold half as much again of a large file, and copy it on the way.
    text.reserve(static_cast<std::size_t>(size_before));
    std::array<char, 65536> buffer;
    for (;;) {
        const std::int64_t got = read_some(buffer.data(), buffer.size());
        if (got < 0) {
            text.clear();
            return BoundedRead::Failed;
        }
        if (got == 0)
            return BoundedRead::Whole;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // A file that grows while it is read is refused at the limit, not cut off.
        if (text.size() > kMaxDataFileSize) {
            text.clear();
            return BoundedRead::TooLarge;
        }
    }
}

}  // namespace aspects
