// The orb map: one cell per whole degree 1 to 180, telling which aspect's range
// covers it. Releasing a slot's cells and claiming a range build a new map text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/aspect_table.h"

namespace aspects {

// The cells an aspect covers: lo..hi, with partial edges where a bound has a fraction.
struct CellRange {
    double lo = 0;
    double hi = -1;
    bool partial_lo = false;
    bool partial_hi = false;
    bool covers(int cell) const { return lo <= cell && cell <= hi; }
};

CellRange aspect_range(Angles angles);

// The map with exactly the cells that the slot holds set to "0": every cell marked
// with the slot's character, and the "*" just below and the "+" just above each run
// of them. A slot that holds no cell of its own character may still hold a range
// inside one degree, a "*" with a "+" just above it (degrees 0 and 181 have no cell,
// so a lone "+" at 1 or "*" at 180 counts as such a pair): the pair between whose
// degrees the range of `stored`, the angles of the slot's record, reaches, the one
// nearest its value where two do (a record of value 0 and orb 0, stored as ".00001",
// holds no such pair). Only slots 1 to 15 hold cells. Every other cell stays as it
// was, missing ones missing; a map longer than 180 cells is cut to 180.
std::string release_cells(std::string_view map, int slot, Angles stored);

// A record of value 0 and orb ".00001" reads the same whether its orb was 0 (no
// degree) or below 0.00001 (degree 1 alone, as a "+"). release_cells leaves such a
// "+" unless lone_plus_is_the_slots says that it is the slot's.
std::string release_cells(std::string_view map, int slot, Angles stored,
                          bool lone_plus_is_the_slots);

// Every cell that the slot's claim took, as exactly as the table knows it: from the
// angles it was claimed with in this run, else from its record (release_cells), a
// lone "+" at degree 1 of a record of value 0 and orb ".00001" included unless
// another listed slot holds it.
std::string release_slot(const AspectTable& table, int slot);

// The map with the range marked for the slot, or nothing when a cell of the range
// is already taken (any cell other than "0", a missing one included).
std::optional<std::string> claim_cells(std::string_view map, int slot, Angles angles);

}  // namespace aspects
