// The orb map: one cell per whole degree 1 to 180, telling which aspect's range
// covers it.
//
// What it does:
// - A cell holds "0" when free, else the character of the slot whose range covers it;
//   a range's partial lower edge is marked "*", its partial upper edge "+".
// - Releasing a slot's cells and claiming a range each build a new map text; the map
//   given is never changed.
//
// The way in, to move a slot's range (the table's release_slot and store_aspect do
// this for the entry dialog):
// 1. Free the cells the slot holds: those its claim of this run took where they are
//    known (release_claim), else those its record tells (release_cells).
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

namespace aspects {

inline constexpr int kMapCells = 180;  // whole degrees 1 to 180
inline constexpr int kMapSlots = 15;   // the slots that hold cells: 1 to this

// The two angles of an aspect in decimal degrees: its exact angle and the tolerance on
// either side of it. Kept together so that the two are never passed in swapped order.
struct Angles {
    double value = 0;
    double orb = 0;
};

// The map's cells, as far as they stand for degrees: its first kMapCells characters.
[[nodiscard]] std::string_view map_cells(std::string_view map);

// The cells an aspect covers: lo..hi, with partial edges where a bound has a fraction.
struct CellRange {
    double lo = 0;
    double hi = -1;
    bool partial_lo = false;
    bool partial_hi = false;
    [[nodiscard]] bool covers(int cell) const { return lo <= cell && cell <= hi; }
};

[[nodiscard]] CellRange aspect_range(Angles angles);
// The cells from low to high, a bound with a fraction making a partial edge.
[[nodiscard]] CellRange range_between(double low, double high);

// Where the bounds of a claim lay whose record holds the value and orb fields given:
// the fields are cut to six characters, so the typed angles lie within a little of
// what the record reads, and so do the bounds, value less orb and value plus orb.
struct RecordReach {
    double low_least = 0;
    double low_most = 0;
    double high_least = 0;
    double high_most = 0;
};
[[nodiscard]] RecordReach fields_reach(std::string_view value_field, std::string_view orb_field);

// The cells that every claim within the reach covers.
[[nodiscard]] CellRange surely_covered(const RecordReach& reach);

// The marks that a claim for the slot within the reach may have put at the cell: some
// of the slot's character, "*" and "+"; empty when no such claim covers it.
[[nodiscard]] std::string possible_marks(const RecordReach& reach, int slot, int cell);

// The map character of a slot: "1".."9" for 1 to 9, then ":" to "?" for 10 to 15.
[[nodiscard]] constexpr char slot_char(int slot) {
    return static_cast<char>('0' + slot);
}

// Whether a character can be a cell of the orb map: "0" (free), the character of a
// slot 1 to 15 ("1" to "9", ":" to "?"), or "*" and "+", a range's partial edges.
[[nodiscard]] constexpr bool is_map_cell(char c) {
    return (c >= '0' && c <= slot_char(kMapSlots)) || c == '*' || c == '+';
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

// Whether a record with the stored angles reaches inside degree 1 by more than the
// orb field adds, so that a lone "+" there may be its claim's.
[[nodiscard]] bool record_reaches_degree_one(Angles stored);
// Whether a claim with these angles took degree 1 alone, as a "+".
[[nodiscard]] bool claims_lone_plus_at_one(Angles claimed);

// The map with exactly the cells that a claim with these angles took set to "0": they
// were free then, and only the claiming slot has changed them since. Missing cells
// stay missing; a map longer than 180 cells is cut to 180.
[[nodiscard]] std::string release_claim(std::string_view map, Angles claimed);

// The map with the range marked for the slot, or nothing when a cell of the range
// is already taken (any cell other than "0", a missing one included).
[[nodiscard]] std::optional<std::string> claim_cells(std::string_view map, int slot, Angles angles);

}  // namespace aspects
