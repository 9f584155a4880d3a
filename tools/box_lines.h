// The box-drawing characters of code page 437 (0xB3 to 0xDA) as straight lines in a
// cell, for pictures of the screen that join up from cell to cell in any font.
#pragma once

#include <vector>

namespace aspects::picture {

// One straight line, axis-parallel, in the cell's own coordinates: (0, 0) is its top
// left corner; x1 <= x2 and y1 <= y2.
struct Segment {
    double x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

struct CellSize {
    double width;
    double height;
    double gap;  // from a double line's middle to each of its two lines
};

// The lines of CP437 character code in a cell of that size, each arm reaching the
// cell's edge at its middle (single) or at the middle plus and minus the gap
// (double); none for a character that is not a box-drawing one.
std::vector<Segment> box_lines(unsigned char code, const CellSize& size);

}  // namespace aspects::picture
