// Box-drawing characters drawn as lines: the lines of some characters worked out by
// hand, and for all of them that their arms meet the cell edges where a neighbour's do.
#include "box_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace aspects::picture {
namespace {

constexpr CellSize kCell = {10, 20, 2};  // middle at (5, 10); double lines 2 off it

std::vector<Segment> sorted(std::vector<Segment> lines) {
    std::sort(lines.begin(), lines.end(), [](const Segment& a, const Segment& b) {
        return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
    });
    return lines;
}

struct Drawn {
    unsigned char code;
    const char* name;
    std::vector<Segment> lines;
};

TEST(BoxLines, CharactersWorkedOutByHand) {
    const Drawn cases[] = {
        {0xB3, "single vertical", {{5, 0, 5, 10}, {5, 10, 5, 20}}},
        {0xC4, "single horizontal", {{0, 10, 5, 10}, {5, 10, 10, 10}}},
        {0xCD, "double horizontal", {{0, 8, 5, 8}, {0, 12, 5, 12}, {5, 8, 10, 8}, {5, 12, 10, 12}}},
        // Outer lines turn the corner at (3, 8), inner ones at (7, 12).
        {0xC9,
         "double down and right",
         {{3, 8, 3, 20}, {3, 8, 10, 8}, {7, 12, 7, 20}, {7, 12, 10, 12}}},
        // The top line runs through; the lower ones stop at the legs going down.
        {0xCB,
         "double down and horizontal",
         {{0, 8, 5, 8},
          {0, 12, 3, 12},
          {3, 12, 3, 20},
          {5, 8, 10, 8},
          {7, 12, 7, 20},
          {7, 12, 10, 12}}},
        // The single arm stops at the right one of the two vertical lines.
        {0xC7,
         "vertical double and right single",
         {{3, 0, 3, 10}, {3, 10, 3, 20}, {7, 0, 7, 10}, {7, 10, 7, 20}, {7, 10, 10, 10}}},
        // The single leg going down starts at the upper of the two horizontal lines.
        {0xD5, "down single and right double", {{5, 8, 5, 20}, {5, 8, 10, 8}, {5, 12, 10, 12}}},
        // The single line crossing two double lines stops at each of them.
        {0xD8,
         "vertical single and horizontal double",
         {{0, 8, 5, 8},
          {0, 12, 5, 12},
          {5, 0, 5, 8},
          {5, 8, 10, 8},
          {5, 12, 5, 20},
          {5, 12, 10, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(box_lines(c.code, kCell)), sorted(c.lines));
    }
}

TEST(BoxLines, OtherCharactersHaveNone) {
    for (int code :
         {0x20, 0x41, 0x23, 0xB0, 0xB2, 0xDB, 0xDF, 0xFE})  // ' ', 'A', '#', shades, blocks
        EXPECT_TRUE(box_lines(static_cast<unsigned char>(code), kCell).empty()) << code;
}

// Where a character's lines meet each edge of the cell, north, east, south, west:
// the positions along that edge.
using EdgePoints = std::array<std::set<double>, 4>;

EdgePoints edge_points(const std::vector<Segment>& lines) {
    EdgePoints points;
    for (const auto& l : lines) {
        if (l.y1 == 0)
            points[0].insert(l.x1);
        if (l.x2 == kCell.width)
            points[1].insert(l.y2);
        if (l.y2 == kCell.height)
            points[2].insert(l.x2);
        if (l.x1 == 0)
            points[3].insert(l.y1);
    }
    return points;
}

TEST(BoxLines, EveryBoxCharacterJoinsItsNeighboursAtTheEdges) {
    std::set<EdgePoints> seen;
    for (int code = 0xB3; code <= 0xDA; ++code) {
        SCOPED_TRACE(code);
        const auto lines = box_lines(static_cast<unsigned char>(code), kCell);
        ASSERT_FALSE(lines.empty());
        for (const auto& l : lines) {
            EXPECT_TRUE(l.x1 == l.x2 || l.y1 == l.y2) << "not axis-parallel";
            EXPECT_TRUE(l.x1 <= l.x2 && l.y1 <= l.y2);
            EXPECT_TRUE(l.x1 >= 0 && l.x2 <= kCell.width && l.y1 >= 0 && l.y2 <= kCell.height);
        }
        // An arm meets its edge at the middle, or a gap either side of it, so that it
        // runs on into the neighbouring cell's arm of the same kind.
        const auto points = edge_points(lines);
        for (int edge = 0; edge < 4; ++edge) {
            const double middle = edge % 2 == 0 ? kCell.width / 2 : kCell.height / 2;
            const std::set<std::set<double>> allowed = {
                {}, {middle}, {middle - kCell.gap, middle + kCell.gap}};
            EXPECT_TRUE(allowed.count(points[edge])) << "edge " << edge;
        }
        // No two characters draw the same arms.
        EXPECT_TRUE(seen.insert(points).second) << "the same arms as another character";
    }
}

}  // namespace
}  // namespace aspects::picture
