// How rows of console cells are cut into pieces that one read or write of the Windows
// console carries: its calls share a heap of 64 KB in all, which older Windows does not
// enlarge. Pure arithmetic, so that it is tested on every platform; nothing here
// allocates, so a crash handler may use it.
#pragma once

#include <cstddef>
#include <optional>

namespace aspects {

// The most cells that one read or write of the console carries.
inline constexpr int kCellsPerConsoleCall = 8192;

// One piece of a block of cells width columns wide: where its first cell is in the
// block, and the columns and rows it covers (from 0, as the block's own).
struct ConsolePiece {
    std::size_t at = 0;
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
};

// How many pieces rows first to last (from 0) of a block width columns wide take:
// whole rows, as many as a call carries, or, where a row is wider than a call carries,
// each row cut into pieces of at most that many cells. None when first > last; no
// answer for rows of a block without columns, which no call can carry.
[[nodiscard]] std::optional<int> console_piece_count(int width, int first, int last);

// The piece number index (from 0, below console_piece_count) of those rows, in the
// order top to bottom, then left to right.
[[nodiscard]] ConsolePiece console_piece(int width, int first, int last, int index);

}  // namespace aspects
