#include "orbmap/orb_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "data/aspect_table.h"
#include "notation/notation.h"
#include "notation/whole.h"

namespace aspects {

namespace {

// Cell i (from 1) of the map, or nothing when the map is shorter than i.
std::string_view old_cell(std::string_view map, int i) {
    const std::size_t index = static_cast<std::size_t>(i - 1);
    if (index >= map.size())
        return {};
    return map.substr(index, 1);
}

// Cell i (from 1) of the map; degrees 0 and 181 and missing cells hold no mark.
char cell_at(std::string_view cells, int i) {
    return i >= 1 && i <= static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i - 1)]
                                                         : '\0';
}

// Whether the range of a record with the stored angles reaches inside degrees i to
// i + 1. Value 0 with orb 0 holds no degree, but its record has the orb field
// ".00001", which reaches past degree 0 by what the field adds and no further; so for
// the pair at degree 0 the range must reach further.
bool reaches_pair(Angles stored, int i) {
    const double low = std::min(stored.value - stored.orb, stored.value + stored.orb);
    const double high = std::max(stored.value - stored.orb, stored.value + stored.orb);
    const double past_lower = i == 0 ? kFieldRoundUp : 0;
    return low < i + 1 && high > i + past_lower;
}

// A record of value 0 whose orb field holds only what the field adds (".00001"). A
// blank record's orb field ("000000") holds less than any field a claim stored: such
// a slot, the one an addition fills among them, took no degree.
bool zero_or_lone_plus_at_one(Angles stored) {
    return stored.value == 0 && stored.orb > 0 && stored.orb <= kFieldRoundUp;
}

// Whether a claim with these angles took degree 1 alone, as a "+".
bool claims_lone_plus_at_one(Angles angles) {
    const CellRange range = aspect_range(angles);
    return range.partial_hi && range.hi == 1 && range.lo < 1;
}

// The range inside one degree that a record with the stored angles holds: a "*" at
// degree i and a "+" at i + 1, where at the ends of the map one of the two falls on a
// degree without a cell. Gives i, or -1 for none. The pair is the record's when its
// range reaches inside degrees i to i + 1: the record's fields are cut to six
// characters, so its range can lie a little off the one claimed, but never outside
// that degree. Of two, the one whose middle is nearer the stored value.
int stored_pair(std::string_view cells, Angles stored) {
    int pair = -1;
    double nearest = 0;
    for (int i = 0; i <= kMapCells; ++i) {
        const bool lower_edge = i == 0 || cell_at(cells, i) == '*';
        const bool upper_edge = i == kMapCells || cell_at(cells, i + 1) == '+';
        if (!lower_edge || !upper_edge || !reaches_pair(stored, i))
            continue;
        const double distance = std::fabs(i + 0.5 - stored.value);
        if (pair < 0 || distance < nearest) {
            pair = i;
            nearest = distance;
        }
    }
    return pair;
}

}  // namespace

CellRange aspect_range(Angles angles) {
    // Only floating-point arithmetic and comparisons here: a NaN bound compares false
    // with every cell, so such a range covers nothing, and an infinite one covers all.
    CellRange range;
    range.lo = angles.value - angles.orb;
    if (range.lo - whole_below(range.lo) != 0) {
        range.lo = whole_below(range.lo);
        range.partial_lo = true;
    }
    range.hi = angles.value + angles.orb;
    if (range.hi - whole_below(range.hi) != 0) {
        range.hi = whole_below(range.hi) + 1;
        range.partial_hi = true;
    }
    return range;
}

std::string release_cells(std::string_view map, int slot, Angles stored) {
    return release_cells(map, slot, stored, false);
}

std::string release_cells(std::string_view map, int slot, Angles stored,
                          bool lone_plus_is_the_slots) {
    const std::string_view cells = map.substr(0, std::min<std::size_t>(map.size(), kMapCells));
    std::string result(cells);
    if (slot < 1 || slot > kMaxAspects)
        return result;
    const char mark = slot_char(slot);
    auto free_cell = [&](int i) { result[static_cast<std::size_t>(i - 1)] = '0'; };

    bool holds_own = false;
    for (int i = 1; i <= static_cast<int>(cells.size()); ++i) {
        if (cell_at(cells, i) != mark)
            continue;
        holds_own = true;
        free_cell(i);
        // A "*" below a marked cell starts its run, a "+" above one ends it.
        if (cell_at(cells, i - 1) == '*')
            free_cell(i - 1);
        if (cell_at(cells, i + 1) == '+')
            free_cell(i + 1);
    }
    if (holds_own)
        return result;

    int pair = stored_pair(cells, stored);
    if (pair < 0 && lone_plus_is_the_slots && zero_or_lone_plus_at_one(stored) &&
        cell_at(cells, 1) == '+')
        pair = 0;
    if (pair >= 1)
        free_cell(pair);
    if (pair >= 0 && pair + 1 <= kMapCells)
        free_cell(pair + 1);
    return result;
}

std::string release_slot(const AspectTable& table, int slot) {
    const std::string_view map = table.map;
    const std::string_view cells = map.substr(0, std::min<std::size_t>(map.size(), kMapCells));
    if (slot < 1 || slot > kMaxAspects)
        return std::string(cells);
    if (const auto& claimed = table.claimed[static_cast<std::size_t>(slot)]) {
        // Exactly the cells its claim took: they were free then, and only this slot
        // has changed them since.
        const CellRange range = aspect_range(*claimed);
        std::string result(cells);
        for (int i = 1; i <= static_cast<int>(result.size()); ++i)
            if (range.covers(i))
                result[static_cast<std::size_t>(i - 1)] = '0';
        return result;
    }
    // A lone "+" at degree 1 is another listed slot's where that one's claim is known
    // to have taken it, or its record reaches inside degree 1 by more than the field
    // adds; only one range can hold the degree. Else it is this slot's, if its record
    // may have taken it.
    bool held_by_another = false;
    for (int other = 1; other <= std::min(rounded_count(table), kMaxAspects); ++other) {
        if (other == slot)
            continue;
        const auto& known = table.claimed[static_cast<std::size_t>(other)];
        held_by_another =
            held_by_another || (known ? claims_lone_plus_at_one(*known)
                                      : reaches_pair(record_angles(table.slots[other]), 0));
    }
    return release_cells(map, slot, record_angles(table.slots[static_cast<std::size_t>(slot)]),
                         !held_by_another);
}

std::optional<std::string> claim_cells(std::string_view map, int slot, Angles angles) {
    const CellRange range = aspect_range(angles);
    const char mark = slot_char(slot);
    std::string result;
    result.reserve(kMapCells);
    for (int i = 1; i <= kMapCells; ++i) {
        const std::string_view cell = old_cell(map, i);
        if (!range.covers(i)) {
            result += cell;
            continue;
        }
        // A missing cell is an empty text, which is not "0": it counts as taken.
        if (cell != "0")
            return std::nullopt;
        if (range.partial_lo && i == range.lo)
            result += '*';
        else if (range.partial_hi && i == range.hi)
            result += '+';
        else
            result += mark;
    }
    return result;
}

}  // namespace aspects
