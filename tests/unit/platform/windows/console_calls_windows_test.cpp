// Rows of cells written to and read from the console in pieces that its 64 KB heap
// takes, whatever the window's width: whole rows at a time in a narrow window, and in a
// window wider than one call carries each row cut into pieces; every cell lands where
// it belongs.
#include "platform/windows/console_calls_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace aspects {
namespace {

const HANDLE kOutput = reinterpret_cast<HANDLE>(0x40);

// The console's cells by (column, row), and the size of each call made.
std::map<std::pair<int, int>, wchar_t> g_cells;
std::vector<COORD> g_calls;

// A glyph that tells each cell of the console apart.
wchar_t glyph_at(int x, int y) {
    return static_cast<wchar_t>(0x100 + (x * 7 + y * 13) % 0xD000);
}

// Checks the call's shape; false when it carries more than a call may.
bool fair_call(COORD size, COORD from, const SMALL_RECT& region) {
    g_calls.push_back(size);
    EXPECT_EQ(from.X, 0);
    EXPECT_EQ(from.Y, 0);
    EXPECT_EQ(region.Right - region.Left + 1, size.X);
    EXPECT_EQ(region.Bottom - region.Top + 1, size.Y);
    return size.X * size.Y <= kCellsPerConsoleCall;
}

BOOL piece_read(HANDLE, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
    if (!fair_call(size, from, *region))
        return FALSE;
    for (int y = region->Top; y <= region->Bottom; ++y)
        for (int x = region->Left; x <= region->Right; ++x)
            cells[(y - region->Top) * size.X + (x - region->Left)].Char.UnicodeChar =
                glyph_at(x, y);
    return TRUE;
}

BOOL piece_write(HANDLE, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
    if (!fair_call(size, from, *region))
        return FALSE;
    for (int y = region->Top; y <= region->Bottom; ++y)
        for (int x = region->Left; x <= region->Right; ++x)
            g_cells[{x, y}] =
                cells[(y - region->Top) * size.X + (x - region->Left)].Char.UnicodeChar;
    return TRUE;
}

// The real calls but for the reads and writes of cells, which no console sees.
WindowsConsoleOps pieces() {
    WindowsConsoleOps ops = windows_console_ops();
    ops.read_output = piece_read;
    ops.write_output = piece_write;
    return ops;
}

TEST(ConsoleCalls, RowsOfAnyWidthGoInPiecesAndLandWhole) {
    constexpr int kLeft = 3, kTop = 2, kRows = 3;
    for (const int width : {80, 4096, 8191, 8192, 8193, 20000}) {
        const SMALL_RECT window{kLeft, kTop, static_cast<SHORT>(kLeft + width - 1),
                                static_cast<SHORT>(kTop + kRows - 1)};
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>(width * kRows));
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < width; ++x)
                cells[static_cast<std::size_t>(y * width + x)].Char.UnicodeChar =
                    glyph_at(kLeft + x, kTop + y);

        g_cells.clear();
        g_calls.clear();
        ASSERT_TRUE(write_rows(pieces(), kOutput, cells.data(), window, 0, kRows - 1)) << width;
        ASSERT_EQ(g_cells.size(), cells.size()) << width;
        for (const auto& [at, glyph] : g_cells)
            ASSERT_EQ(glyph, glyph_at(at.first, at.second)) << width << " columns";
        // As few calls as the limit allows.
        const int per_row = (width + kCellsPerConsoleCall - 1) / kCellsPerConsoleCall;
        const int rows_per_call = width >= kCellsPerConsoleCall ? 1 : kCellsPerConsoleCall / width;
        EXPECT_EQ(static_cast<int>(g_calls.size()),
                  per_row * ((kRows + rows_per_call - 1) / rows_per_call))
            << width;

        std::vector<CHAR_INFO> read(cells.size());
        g_calls.clear();
        ASSERT_TRUE(read_rows(pieces(), kOutput, read.data(), window, 0, kRows - 1)) << width;
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ(read[i].Char.UnicodeChar, cells[i].Char.UnicodeChar)
                << width << ", cell " << i;
    }
}

}  // namespace
}  // namespace aspects
