// The orb map: one cell per whole degree 1 to 180, telling which aspect's range
// covers it. Releasing and claiming a range build a new map text cell by cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace aspects {

// The cells an aspect covers: lo..hi, with partial edges where a bound has a fraction.
struct CellRange {
    double lo = 0;
    double hi = -1;
    bool partial_lo = false;
    bool partial_hi = false;
    bool covers(int cell) const { return lo <= cell && cell <= hi; }
};

CellRange aspect_range(double value, double orb);

// The map with every cell of the range set to "0".
std::string release_cells(std::string_view map, double value, double orb);

// The map with the range marked for the slot, or nothing when a cell of the range
// is already taken (any cell other than "0", a missing one included).
std::optional<std::string> claim_cells(std::string_view map, int slot, double value, double orb);

}  // namespace aspects
