// Rows of console cells cut into pieces that one call carries: every cell of the rows
// asked for in exactly one piece, at its place in the block, no piece beyond the limit,
// and as few pieces as the limit allows.
#include "platform/windows/console_pieces_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace aspects::testing {
namespace {

TEST(ConsolePieces, EveryCellGoesInOnePieceOfAtMostACallsCells) {
    struct Case {
        int width, first, last;
        int pieces;  // as few as the limit allows
    };
    for (const Case& c : {Case{80, 0, 24, 1},
                          {80, 3, 3, 1},
                          {80, 0, 199, 2},  // 102 rows of 80 to a call
                          {1, 0, 9000, 2},
                          {4096, 0, 2, 2},
                          {8191, 1, 3, 3},
                          {8192, 0, 2, 3},
                          {8193, 0, 2, 6},
                          {20000, 2, 4, 9}}) {
        const std::optional<int> count = console_piece_count(c.width, c.first, c.last);
        ASSERT_TRUE(count) << c.width;
        EXPECT_EQ(*count, c.pieces) << c.width << " columns, rows " << c.first << "-" << c.last;
        std::vector<int> covered(static_cast<std::size_t>(c.width * (c.last + 1)), 0);
        for (int index = 0; index < *count; ++index) {
            const ConsolePiece piece = console_piece(c.width, c.first, c.last, index);
            ASSERT_GT(piece.columns, 0);
            ASSERT_GT(piece.rows, 0);
            ASSERT_LE(piece.columns * piece.rows, kCellsPerConsoleCall) << c.width;
            ASSERT_GE(piece.top, c.first);
            ASSERT_LE(piece.top + piece.rows - 1, c.last);
            ASSERT_GE(piece.left, 0);
            ASSERT_LE(piece.left + piece.columns, c.width);
            EXPECT_EQ(piece.at, static_cast<std::size_t>(piece.top * c.width + piece.left));
            for (int y = piece.top; y < piece.top + piece.rows; ++y)
                for (int x = piece.left; x < piece.left + piece.columns; ++x)
                    ++covered[static_cast<std::size_t>(y * c.width + x)];
        }
        for (int y = 0; y <= c.last; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(covered[static_cast<std::size_t>(y * c.width + x)], y >= c.first ? 1 : 0)
                    << c.width << " columns, cell " << x << "," << y;
    }
}

TEST(ConsolePieces, NoRowsTakeNoPiecesAndABlockWithoutColumnsCarriesNone) {
    EXPECT_EQ(console_piece_count(80, 5, 4), 0);
    EXPECT_EQ(console_piece_count(0, 5, 4), 0);
    EXPECT_EQ(console_piece_count(0, 0, 0), std::nullopt);
    EXPECT_EQ(console_piece_count(-3, 0, 24), std::nullopt);
}

}  // namespace
}  // namespace aspects::testing
