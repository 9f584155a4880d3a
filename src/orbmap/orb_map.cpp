#include "orbmap/orb_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "notation/notation.h"
#include "notation/whole.h"

namespace aspects {

namespace {

// Cell i (from 1) of the map; none at degree 0 or past the map's end (degree 181 of
// the map's cells, or a cell that a short map lacks).
std::optional<char> cell_at(std::string_view map, int i) {
    if (i < 1 || i > static_cast<int>(map.size()))
        return std::nullopt;
    return map[static_cast<std::size_t>(i - 1)];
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

// What a claim of the range writes into a cell it covers.
char cell_mark(const CellRange& range, int i, char mark) {
    if (range.partial_lo && i == range.lo)
        return '*';
    if (range.partial_hi && i == range.hi)
        return '+';
    return mark;
}

}  // namespace

CellRange aspect_range(Angles angles) {
    return range_between(angles.value - angles.orb, angles.value + angles.orb);
}

CellRange range_between(double low, double high) {
    // Only floating-point arithmetic and comparisons here: a NaN bound compares false
    // with every cell, so such a range covers nothing, and an infinite one covers all.
    CellRange range;
    range.lo = low;
    if (range.lo - whole_below(range.lo) != 0) {
        range.lo = whole_below(range.lo);
        range.partial_lo = true;
    }
    range.hi = high;
    if (range.hi - whole_below(range.hi) != 0) {
        range.hi = whole_below(range.hi) + 1;
        range.partial_hi = true;
    }
    return range;
}

std::string_view map_cells(std::string_view map) {
    return map.substr(0, std::min<std::size_t>(map.size(), kMapCells));
}

RecordReach fields_reach(std::string_view value_field, std::string_view orb_field) {
    const FieldSpan value = field_span(value_field);
    const FieldSpan orb = field_span(orb_field);
    return {value.low - orb.high, value.high - orb.low, value.low + orb.low, value.high + orb.high};
}

CellRange surely_covered(const RecordReach& reach) {
    return range_between(reach.low_most, reach.high_least);
}

std::string possible_marks(const RecordReach& reach, int slot, int cell) {
    // The cells and marks of a claim change only where a bound crosses a whole degree:
    // the ends of each bound's span, the whole degrees inside it and a point between
    // each two of those give every claim the reach allows.
    const auto bounds = [](double least, double most) {
        std::vector<double> points = {least};
        // A span is a small part of a degree; one too wide to walk (an infinite field)
        // is taken at its ends.
        if (most - least < 2)
            for (double whole = whole_below(least) + 1; whole < most; ++whole)
                points.push_back(whole);
        points.push_back(most);
        const std::size_t ends = points.size();
        for (std::size_t i = 1; i < ends; ++i)
            points.push_back((points[i - 1] + points[i]) / 2);
        return points;
    };
    std::string marks;
    for (double low : bounds(reach.low_least, reach.low_most))
        for (double high : bounds(reach.high_least, reach.high_most)) {
            const CellRange range = range_between(low, high);
            if (!range.covers(cell))
                continue;
            const char mark = cell_mark(range, cell, slot_char(slot));
            if (marks.find(mark) == std::string::npos)
                marks += mark;
        }
    return marks;
}

std::string release_cells(std::string_view map, int slot, Angles stored) {
    return release_cells(map, slot, stored, false);
}

std::string release_cells(std::string_view map, int slot, Angles stored,
                          bool lone_plus_is_the_slots) {
    const std::string_view cells = map_cells(map);
    std::string result(cells);
    if (slot < 1 || slot > kMapSlots)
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

bool record_reaches_degree_one(Angles stored) {
    return reaches_pair(stored, 0);
}

bool claims_lone_plus_at_one(Angles claimed) {
    const CellRange range = aspect_range(claimed);
    return range.partial_hi && range.hi == 1 && range.lo < 1;
}

std::string release_claim(std::string_view map, Angles claimed) {
    const CellRange range = aspect_range(claimed);
    std::string result(map_cells(map));
    for (int i = 1; i <= static_cast<int>(result.size()); ++i)
        if (range.covers(i))
            result[static_cast<std::size_t>(i - 1)] = '0';
    return result;
}

std::optional<std::string> claim_cells(std::string_view map, int slot, Angles angles) {
    const CellRange range = aspect_range(angles);
    const char mark = slot_char(slot);
    std::string result;
    result.reserve(kMapCells);
    for (int i = 1; i <= kMapCells; ++i) {
        const std::optional<char> cell = cell_at(map, i);
        if (!range.covers(i)) {
            if (cell)
                result += *cell;
            continue;
        }
        // A missing cell is not "0": it counts as taken.
        if (cell != '0')
            return std::nullopt;
        result += cell_mark(range, i, mark);
    }
    return result;
}

}  // namespace aspects
