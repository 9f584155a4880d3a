// The orb map: one cell per whole degree 1 to 180, telling which aspect's range
// covers it.
//
// What it does:
// - A cell holds "0" when free, else the character of the slot whose range covers it;
//   a range's partial lower edge is marked "*", its partial upper edge "+".
// - Releasing a slot's cells and claiming a range each build a new map text; the map
//   given is never changed.
//
// The way in, to move a slot's range (store_aspect in data/aspect_table.h does this
// for the entry dialog):
// 1. release_slot, which frees the cells the slot holds: those its claim of this run
//    took where the table knows them, else those its record tells (release_cells).
// 2. claim_cells on the released map with the new angles as typed.
// 3. Keep the claimed map, or on a refusal the old one as it was.
//
// What each failure leaves:
// - claim_cells refuses a range that meets any cell not "0", a missing one included,
//   and gives nothing: no map is changed.
// - release_cells cannot fail; for a slot that holds nothing it gives the map as it
//   was, cut to 180 cells.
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
    [[nodiscard]] bool covers(int cell) const { return lo <= cell && cell <= hi; }
};

[[nodiscard]] CellRange aspect_range(Angles angles);

// The map character of a slot: "1".."9" for 1 to 9, then ":" to "?" for 10 to 15.
[[nodiscard]] constexpr char slot_char(int slot) {
    return static_cast<char>('0' + slot);
}

// The map with exactly the cells that the slot holds set to "0":
// - every cell marked with the slot's character, with the "*" just below and the "+"
//   just above each run of them;
// - for a slot with no cell of its own character, the range inside one degree that
//   its record holds: a "*" with a "+" just above it, between whose degrees the range
//   of `stored` (the angles of the slot's record) reaches; of two, the one nearest its
//   value. Degrees 0 and 181 have no cell, so a lone "+" at 1 or "*" at 180 counts as
//   such a pair; a record of value 0 and orb 0 (stored as ".00001") holds none.
// Only slots 1 to 15 hold cells. Every other cell stays as it was, missing ones
// missing; a map longer than 180 cells is cut to 180.
[[nodiscard]] std::string release_cells(std::string_view map, int slot, Angles stored);

// A record of value 0 and orb ".00001" reads the same whether its orb was 0 (no
// degree) or below 0.00001 (degree 1 alone, as a "+"). release_cells leaves such a
// "+" unless lone_plus_is_the_slots says that it is the slot's.
[[nodiscard]] std::string release_cells(std::string_view map, int slot, Angles stored,
                                        bool lone_plus_is_the_slots);

// The release that moving a slot's range starts with: every cell that the slot's
// claim took, as exactly as the table knows it: from the angles it was claimed with
// in this run, else from its record (release_cells), a lone "+" at degree 1 of a
// record of value 0 and orb ".00001" included unless another listed slot holds it.
[[nodiscard]] std::string release_slot(const AspectTable& table, int slot);

// The map with the range marked for the slot, or nothing when a cell of the range
// is already taken (any cell other than "0", a missing one included).
[[nodiscard]] std::optional<std::string> claim_cells(std::string_view map, int slot, Angles angles);

}  // namespace aspects
