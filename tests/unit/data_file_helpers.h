// Tables and texts that the DATA1.SEQ tests share: the initial and a busy table, the
// comparison of every field a read may touch, and nine pass-through lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/aspect_table.h"

namespace aspects::testing {

inline AspectTable initial_table() {
    AspectTable table;
    init_table(table);
    return table;
}

// Compares every field that reading or a failed load may touch.
inline void expect_same_table(const AspectTable& actual, const AspectTable& expected) {
    EXPECT_EQ(actual.count, expected.count);
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(actual.slots[slot], expected.slots[slot]) << "slot " << slot;
    EXPECT_EQ(actual.map, expected.map);
    for (int line = 0; line < kPassThroughLines; ++line)
        EXPECT_EQ(actual.pass_through[line], expected.pass_through[line]) << "line " << line + 1;
    EXPECT_EQ(actual.saved, expected.saved);
    EXPECT_EQ(actual.drive, expected.drive);
}

// A table unlike the initial one, so that a refused read visibly leaves it alone.
inline AspectTable busy_table() {
    AspectTable table = initial_table();
    table.count = 2;
    table.slots[1] = "7.0000490.000SQR";
    table.slots[2] = "2.0000430.000SSX";
    table.slots[5] = "KEEP ME";
    table.map = "BUSY MAP";
    for (int line = 0; line < kPassThroughLines; ++line)
        table.pass_through[line] = "OLD " + std::to_string(line + 1);
    table.drive = "B";
    return table;
}

// Nine pass-through lines, each followed by eol.
inline std::string nine_lines(const std::string& eol) {
    std::string text;
    for (int line = 1; line <= kPassThroughLines; ++line)
        text += "P" + std::to_string(line) + eol;
    return text;
}

}  // namespace aspects::testing
