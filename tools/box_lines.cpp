// Box-drawing characters as lines: each character is the arms it has towards the four
// edges, single or double, and where two meet the lines stop at each other.
#include "box_lines.h"

#include <algorithm>
#include <array>

namespace aspects::picture {

namespace {

// Directions clockwise, so that (d + 1) % 4 and (d + 3) % 4 are the two sides of d.
enum Direction { kNorth, kEast, kSouth, kWest };
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};

// Weight of each arm, north, east, south, west: 0 none, 1 single line, 2 double line.
struct Box {
    unsigned char code;
    std::array<int, 4> arms;
};

constexpr Box kBoxes[] = {
    {0xB3, {1, 0, 1, 0}},  // │
    {0xB4, {1, 0, 1, 1}},  // ┤
    {0xB5, {1, 0, 1, 2}},  // ╡
    {0xB6, {2, 0, 2, 1}},  // ╢
    {0xB7, {0, 0, 2, 1}},  // ╖
    {0xB8, {0, 0, 1, 2}},  // ╕
    {0xB9, {2, 0, 2, 2}},  // ╣
    {0xBA, {2, 0, 2, 0}},  // ║
    {0xBB, {0, 0, 2, 2}},  // ╗
    {0xBC, {2, 0, 0, 2}},  // ╝
    {0xBD, {2, 0, 0, 1}},  // ╜
    {0xBE, {1, 0, 0, 2}},  // ╛
    {0xBF, {0, 0, 1, 1}},  // ┐
    {0xC0, {1, 1, 0, 0}},  // └
    {0xC1, {1, 1, 0, 1}},  // ┴
    {0xC2, {0, 1, 1, 1}},  // ┬
    {0xC3, {1, 1, 1, 0}},  // ├
    {0xC4, {0, 1, 0, 1}},  // ─
    {0xC5, {1, 1, 1, 1}},  // ┼
    {0xC6, {1, 2, 1, 0}},  // ╞
    {0xC7, {2, 1, 2, 0}},  // ╟
    {0xC8, {2, 2, 0, 0}},  // ╚
    {0xC9, {0, 2, 2, 0}},  // ╔
    {0xCA, {2, 2, 0, 2}},  // ╩
    {0xCB, {0, 2, 2, 2}},  // ╦
    {0xCC, {2, 2, 2, 0}},  // ╠
    {0xCD, {0, 2, 0, 2}},  // ═
    {0xCE, {2, 2, 2, 2}},  // ╬
    {0xCF, {1, 2, 0, 2}},  // ╧
    {0xD0, {2, 1, 0, 1}},  // ╨
    {0xD1, {0, 2, 1, 2}},  // ╤
    {0xD2, {0, 1, 2, 1}},  // ╥
    {0xD3, {2, 1, 0, 0}},  // ╙
    {0xD4, {1, 2, 0, 0}},  // ╘
    {0xD5, {0, 2, 1, 0}},  // ╒
    {0xD6, {0, 1, 2, 0}},  // ╓
    {0xD7, {2, 1, 2, 1}},  // ╫
    {0xD8, {1, 2, 1, 2}},  // ╪
    {0xD9, {1, 0, 0, 1}},  // ┘
    {0xDA, {0, 1, 1, 0}},  // ┌
};

// How far past the middle, in gaps, a line of the arm towards `dir` reaches inward:
// +1 stops a gap short of the middle, 0 at the middle, -1 a gap beyond it. A double
// arm's line on side `side` meets a double arm there at its near line, turns an outer
// corner with a double arm on the other side, and otherwise runs to the middle (on
// through it into a straight double line). A single arm stops at a double line
// crossing it, and reaches the far line of a double arm that it turns into.
int inner_end(const std::array<int, 4>& arms, int dir, int side) {
    const int opposite = (dir + 2) % 4;
    if (side < 0) {
        const int a = arms[(dir + 1) % 4], b = arms[(dir + 3) % 4];
        if (a == 2 && b == 2)
            return 1;
        return a == 2 || b == 2 ? -1 : 0;
    }
    const int other = (side + 2) % 4;
    if (arms[side] == 2)
        return 1;
    if (arms[side] == 1 || arms[opposite] == 2)
        return 0;
    return arms[other] == 2 ? -1 : 0;
}

Segment ordered(double x1, double y1, double x2, double y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

std::vector<Segment> box_lines(unsigned char code, const CellSize& size) {
    const auto box = std::find_if(std::begin(kBoxes), std::end(kBoxes),
                                  [code](const Box& b) { return b.code == code; });
    if (box == std::end(kBoxes))
        return {};
    const double cx = size.width / 2;
    const double cy = size.height / 2;
    std::vector<Segment> lines;
    for (int dir = 0; dir < 4; ++dir) {
        const int weight = box->arms[dir];
        if (weight == 0)
            continue;
        const double reach = dir == kEast || dir == kWest ? cx : cy;
        // The sides the arm's lines lie on: none for a single line, both for a double.
        const std::vector<int> sides =
            weight == 1 ? std::vector<int>{-1} : std::vector<int>{(dir + 1) % 4, (dir + 3) % 4};
        for (int side : sides) {
            const double ox = side < 0 ? 0 : kDx[side] * size.gap;
            const double oy = side < 0 ? 0 : kDy[side] * size.gap;
            const double start = inner_end(box->arms, dir, side) * size.gap;
            lines.push_back(ordered(cx + ox + kDx[dir] * start, cy + oy + kDy[dir] * start,
                                    cx + ox + kDx[dir] * reach, cy + oy + kDy[dir] * reach));
        }
    }
    return lines;
}

}  // namespace aspects::picture
