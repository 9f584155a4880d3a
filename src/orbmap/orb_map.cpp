// The orb map operations: the cells an aspect's range covers, and releasing or claiming
// those cells. Each operation builds a fresh map text degree by degree from 1 to 180.
#include "orbmap/orb_map.h"

#include <cmath>
#include <cstddef>

#include "data/aspect_table.h"

namespace aspects {

namespace {

// Cell i (from 1) of the map, or nothing when the map is shorter than i.
std::string_view old_cell(std::string_view map, int i) {
    const std::size_t index = static_cast<std::size_t>(i - 1);
    if (index >= map.size())
        return {};
    return map.substr(index, 1);
}

}  // namespace

CellRange aspect_range(double value, double orb) {
    // Only floating-point arithmetic and comparisons here: a NaN bound compares false
    // with every cell, so such a range covers nothing, and an infinite one covers all.
    CellRange range;
    range.lo = value - orb;
    if (range.lo - std::floor(range.lo) != 0) {
        range.lo = std::floor(range.lo);
        range.partial_lo = true;
    }
    range.hi = value + orb;
    if (range.hi - std::floor(range.hi) != 0) {
        range.hi = std::floor(range.hi) + 1;
        range.partial_hi = true;
    }
    return range;
}

std::string release_cells(std::string_view map, double value, double orb) {
    const CellRange range = aspect_range(value, orb);
    std::string result;
    result.reserve(kMapCells);
    for (int i = 1; i <= kMapCells; ++i) {
        if (!range.covers(i)) {
            result += old_cell(map, i);
            continue;
        }
        // A cell missing from a short map is freed at its own degree: the missing
        // cells before it are filled with "0" so that it does not slide to a lower one.
        const std::size_t before = static_cast<std::size_t>(i - 1);
        if (result.size() < before)
            result.append(before - result.size(), '0');
        result += '0';
    }
    return result;
}

std::optional<std::string> claim_cells(std::string_view map, int slot, double value, double orb) {
    const CellRange range = aspect_range(value, orb);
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
