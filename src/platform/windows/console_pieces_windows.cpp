/*
 * Computes each piece from its index alone, so a caller can loop without keeping state between
 * pieces.
 */
#include "platform/windows/console_pieces_windows.h"

#include <algorithm>

namespace aspects {

namespace {

int columns_per_piece(int width) {
    return std::min(width, kCellsPerConsoleCall);
}

int pieces_across(int width) {
    return (width + kCellsPerConsoleCall - 1) / kCellsPerConsoleCall;
}

int rows_per_piece(int width) {
    // Width must be above 0, or this divides by zero. Width 80 gives 102 rows; any width above
    // 8192 gives 1.
    return kCellsPerConsoleCall / columns_per_piece(width);
}

}  // namespace

std::optional<int> console_piece_count(int width, int first, int last) {
    // Tested before the width, so that no rows of a block without columns count as 0 pieces, not
    // as a failure.
    if (first > last)
        return 0;
    if (width <= 0)
        return std::nullopt;
    const int rows = last - first + 1;
    const int down = (rows + rows_per_piece(width) - 1) / rows_per_piece(width);
    return down * pieces_across(width);
}

ConsolePiece console_piece(int width, int first, int last, int index) {
    const int across = pieces_across(width);
    ConsolePiece piece;
    // With width 10000, two pieces go across: index 3 is row first + 1, left 8192, 1808 columns.
    piece.top = first + (index / across) * rows_per_piece(width);
    piece.left = (index % across) * columns_per_piece(width);
    piece.rows = std::min(rows_per_piece(width), last - piece.top + 1);
    piece.columns = std::min(columns_per_piece(width), width - piece.left);
    piece.at = static_cast<std::size_t>(piece.top) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(piece.left);
    return piece;
}

}  // namespace aspects
