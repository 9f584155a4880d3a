#include "data/bounded_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace aspects {
namespace {

// A file of `length` bytes of 'x', handed out at most `step` bytes a read; the read
// after `fail_after` bytes fails, when that is set.
struct FakeFile {
    std::size_t length;
    std::size_t step;
    std::size_t fail_after = static_cast<std::size_t>(-1);
    std::size_t given = 0;

    std::int64_t operator()(char* buffer, std::size_t size) {
        if (given >= fail_after)
            return -1;
        const std::size_t n = std::min({size, step, length - given});
        std::memset(buffer, 'x', n);
        given += n;
        return static_cast<std::int64_t>(n);
    }
};

TEST(BoundedRead, ReadsUpToTheLimitAndRefusesPastItWhateverTheSizeSaid) {
    struct Case {
        std::uint64_t size_before;
        std::size_t length;
        std::size_t fail_after;
        BoundedRead result;
    };
    const std::size_t none = static_cast<std::size_t>(-1);
    const Case cases[] = {
        {0, 0, none, BoundedRead::Whole},
        {300, 300, none, BoundedRead::Whole},
        {kMaxDataFileSize, kMaxDataFileSize, none, BoundedRead::Whole},
        // Said to be larger: refused before a byte is read.
        {kMaxDataFileSize + 1, 10, none, BoundedRead::TooLarge},
        // Said to be small, but grew while read (or a size the platform cannot tell).
        {10, kMaxDataFileSize + 1, none, BoundedRead::TooLarge},
        {0, 3 * kMaxDataFileSize, none, BoundedRead::TooLarge},
        {300, 300, 100, BoundedRead::Failed},
        {0, 300, 0, BoundedRead::Failed},
    };
    for (const Case& c : cases) {
        FakeFile file{c.length, 1000, c.fail_after};
        std::string text = "left over";
        EXPECT_EQ(read_bounded(c.size_before, std::ref(file), text), c.result)
            << c.size_before << " " << c.length;
        EXPECT_EQ(text, c.result == BoundedRead::Whole ? std::string(c.length, 'x') : "");
        // Nothing past the limit is asked of the platform.
        EXPECT_LE(file.given, kMaxDataFileSize + 1000);
    }
}

}  // namespace
}  // namespace aspects
