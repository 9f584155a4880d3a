// Tests of the orb map: the cells a range covers with its partial edges, claiming and
// its refusal at a taken cell, releasing, and maps shorter or longer than 180 cells.
#include "orbmap/orb_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>
#include <string>

#include "data/aspect_table.h"
#include "notation/notation.h"

namespace aspects {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

const std::string kFreeMap(180, '0');

// The map with cells first..last (degrees from 1) set to c.
std::string with_cells(std::string map, int first, int last, char c) {
    if (last >= first)
        map.replace(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1),
                    static_cast<std::size_t>(last - first + 1), c);
    return map;
}

struct RangeCase {
    double value;
    double orb;
    int first;  // first covered cell; 0 when none is covered
    int last;
    char first_mark;  // what a claim by slot 5 writes at the first and last cells
    char last_mark;
};

const RangeCase kRangeCases[] = {
    {60, 6, 54, 66, '5', '5'},
    {60, 6.5, 53, 67, '*', '+'},
    {0, 8, 1, 8, '5', '5'},
    {0, 0, 0, 0, 0, 0},
    {180, 0, 180, 180, '5', '5'},
    {90, 0, 90, 90, '5', '5'},
    {60, -1, 0, 0, 0, 0},
    {60, -2, 0, 0, 0, 0},
    {60, -0.5, 60, 60, '*', '*'},
    {60.5, -0.3, 60, 61, '*', '+'},
    // The partial upper edge past 180 has no cell: cell 180 is an ordinary one.
    {180, 0.5, 179, 180, '*', '5'},
    // The partial lower edge at degree 0 has no cell: cell 1 is the upper edge.
    {0.5, 0.25, 1, 1, '+', '+'},
    {90, 1e6, 1, 180, '5', '5'},
    {90, 1e300, 1, 180, '5', '5'},
    {90, kInf, 1, 180, '5', '5'},
    {kInf, 0, 0, 0, 0, 0},
    {kNan, 6, 0, 0, 0, 0},
    {60, kNan, 0, 0, 0, 0},
    {kInf, kInf, 0, 0, 0, 0},
};

class OrbRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OrbRange, CoversTheExpectedCells) {
    const RangeCase& c = GetParam();
    const CellRange range = aspect_range(c.value, c.orb);
    for (int i = 1; i <= 180; ++i) {
        const bool inside = c.first != 0 && c.first <= i && i <= c.last;
        EXPECT_EQ(range.covers(i), inside) << "cell " << i;
    }
}

TEST_P(OrbRange, ClaimMarksTheRangeAndReleaseFreesIt) {
    const RangeCase& c = GetParam();
    const std::optional<std::string> claimed = claim_cells(kFreeMap, 5, c.value, c.orb);
    ASSERT_TRUE(claimed.has_value());

    std::string expected = kFreeMap;
    if (c.first != 0) {
        expected = with_cells(expected, c.first, c.last, '5');
        expected[static_cast<std::size_t>(c.last - 1)] = c.last_mark;
        expected[static_cast<std::size_t>(c.first - 1)] = c.first_mark;
    }
    EXPECT_EQ(*claimed, expected);
    EXPECT_EQ(release_cells(*claimed, c.value, c.orb), kFreeMap);
}

// Names the cases by value and orb, e.g. "v60_o6p5" for value 60 and orb 6.5.
std::string range_case_name(const ::testing::TestParamInfo<RangeCase>& info) {
    std::string name = "c" + std::to_string(info.index) + "_v" + number_text(info.param.value) +
                       "_o" + number_text(info.param.orb);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = c == '.' ? 'p' : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrbRange, ::testing::ValuesIn(kRangeCases), range_case_name);

TEST(ClaimCells, RangesSharingOneDegreeAreRefused) {
    const std::optional<std::string> first = claim_cells(kFreeMap, 1, 60, 6);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(claim_cells(*first, 2, 72, 6), std::nullopt);    // cell 66 is shared
    EXPECT_EQ(claim_cells(*first, 2, 72, 5.5), std::nullopt);  // partial edge at 66

    // The neighbouring range 67..79 touches no cell of the first and is accepted.
    const std::optional<std::string> second = claim_cells(*first, 2, 73, 6);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, with_cells(with_cells(kFreeMap, 54, 66, '1'), 67, 79, '2'));
}

TEST(ClaimCells, PartialEdgeBlocksItsDegree) {
    const std::optional<std::string> first = claim_cells(kFreeMap, 1, 60, 6.5);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(claim_cells(*first, 2, 75, 8), std::nullopt);  // 67..83, refused at 67
    EXPECT_EQ(claim_cells(*first, 2, 45, 8), std::nullopt);  // 37..53, refused at 53
    EXPECT_TRUE(claim_cells(*first, 2, 76, 8).has_value());  // 68..84
}

TEST(ClaimCells, AnyCellOtherThanZeroIsTaken) {
    for (const char held : std::string("123456789:;<=>?*+ xA")) {
        const std::string map = with_cells(kFreeMap, 100, 100, held);
        EXPECT_EQ(claim_cells(map, 3, 100, 0), std::nullopt) << "cell holds '" << held << "'";
        EXPECT_EQ(claim_cells(map, 3, 95, 8), std::nullopt) << "cell holds '" << held << "'";
        // A range beside it is not disturbed by it.
        const std::optional<std::string> beside = claim_cells(map, 3, 101, 0);
        ASSERT_TRUE(beside.has_value());
        EXPECT_EQ(*beside, with_cells(map, 101, 101, '3'));
    }
}

TEST(ClaimCells, RefusalLeavesTheGivenMapUnchanged) {
    // The range 10..30 is free up to cell 24: a refusal there hands back no partial map.
    std::string map = with_cells(kFreeMap, 25, 25, '7');
    const std::string before = map;
    EXPECT_EQ(claim_cells(map, 2, 20, 10), std::nullopt);
    EXPECT_EQ(map, before);
}

TEST(ClaimCells, HugeOrbNeedsEveryCellFree) {
    EXPECT_EQ(claim_cells(with_cells(kFreeMap, 180, 180, '9'), 1, 90, 1e6), std::nullopt);
    EXPECT_EQ(claim_cells(with_cells(kFreeMap, 1, 1, '9'), 1, 90, 1e6), std::nullopt);
}

TEST(ClaimCells, NegativeOrbOfOneOrMoreMarksNothing) {
    const std::string map = with_cells(kFreeMap, 60, 60, '4');
    for (const double orb : {-1.0, -1.5, -100.0}) {
        const std::optional<std::string> claimed = claim_cells(map, 2, 60, orb);
        ASSERT_TRUE(claimed.has_value()) << "orb " << orb;
        EXPECT_EQ(*claimed, map) << "orb " << orb;
    }
}

TEST(ClaimCells, SlotCharactersAboveNine) {
    const char marks[] = ":;<=>?";
    for (int slot = 10; slot <= 15; ++slot) {
        const std::optional<std::string> claimed = claim_cells(kFreeMap, slot, 30, 2);
        ASSERT_TRUE(claimed.has_value());
        EXPECT_EQ(*claimed, with_cells(kFreeMap, 28, 32, marks[slot - 10])) << "slot " << slot;
    }
}

TEST(ReleaseCells, FreesWhateverTheCellsHold) {
    std::string map = kFreeMap;
    const std::string held = "*1?+x 5";  // cells 50..56
    map.replace(49, held.size(), held);
    map[48] = '7';                                           // cell 49, just below the range
    map[56] = '+';                                           // cell 57, just above it
    const std::string released = release_cells(map, 53, 3);  // cells 50..56
    EXPECT_EQ(released, with_cells(with_cells(kFreeMap, 49, 49, '7'), 57, 57, '+'));
}

TEST(ReleaseCells, PartialRangeFreesItsEdges) {
    std::string map = with_cells(kFreeMap, 53, 67, '1');
    map[52] = '*';
    map[66] = '+';
    map = with_cells(map, 68, 70, '2');
    EXPECT_EQ(release_cells(map, 60, 6.5), with_cells(kFreeMap, 68, 70, '2'));
}

TEST(ReleaseCells, EmptyRangeChangesNothing) {
    const std::string map = with_cells(kFreeMap, 10, 170, '6');
    EXPECT_EQ(release_cells(map, 90, -1), map);
    EXPECT_EQ(release_cells(map, kNan, 5), map);
    EXPECT_EQ(release_cells(map, 90, kNan), map);
}

// A map of 50 cells "1" to "9" repeating, so that a shifted cell shows.
std::string short_map() {
    std::string map;
    for (int i = 0; i < 50; ++i)
        map += static_cast<char>('1' + i % 9);
    return map;
}

TEST(ShortMap, ClaimPastTheEndIsRefused) {
    std::string map = short_map();
    map = with_cells(map, 40, 50, '0');
    EXPECT_EQ(claim_cells(map, 2, 48, 3), std::nullopt);   // 45..51: cell 51 is missing
    EXPECT_EQ(claim_cells(map, 2, 100, 0), std::nullopt);  // cell 100 is missing
    EXPECT_EQ(claim_cells("", 2, 0, 8), std::nullopt);
}

TEST(ShortMap, ClaimInsideKeepsTheMissingCellsMissing) {
    const std::string map = with_cells(short_map(), 40, 50, '0');
    const std::optional<std::string> claimed = claim_cells(map, 2, 45, 3);  // 42..48
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(*claimed, with_cells(map, 42, 48, '2'));

    const std::optional<std::string> nothing = claim_cells(map, 2, 100, -1);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(*nothing, map);
}

TEST(ShortMap, ReleaseFreesMissingCellsAtTheirOwnDegrees) {
    const std::string map = short_map();
    const struct {
        double value;
        double orb;
        std::string expected;
    } cases[] = {
        // Inside the map: only the range changes, the length stays 50.
        {45, 3, with_cells(map, 42, 48, '0')},
        // Reaching past the end: cells 51..62 are added, all "0".
        {60, 2, map + std::string(12, '0')},
        // Overlapping the end: 44..50 freed in place, 51..52 added.
        {48, 4, with_cells(map, 44, 50, '0') + "00"},
        // Wholly past the end: the gap is filled with "0" so the range keeps its degrees.
        {105, 5, map + std::string(60, '0')},
        // A range beyond 180 adds nothing past 180.
        {170, 50, map + std::string(130, '0')},
        // No range: nothing is added.
        {100, -1, map},
    };
    for (const auto& c : cases) {
        const std::string released = release_cells(map, c.value, c.orb);
        EXPECT_EQ(released, c.expected) << "value " << c.value << " orb " << c.orb;
    }
    EXPECT_EQ(release_cells("", 0, 8), "00000000");
}

TEST(ShortMap, ReleasedCellCanThenBeClaimed) {
    // After a release past the end, the same range is free at its own degrees.
    const std::string released = release_cells(short_map(), 105, 5);
    const std::optional<std::string> claimed = claim_cells(released, 4, 105, 5);
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->size(), 110u);
    EXPECT_EQ(claimed->substr(99, 11), std::string(11, '4'));
    EXPECT_EQ(claimed->substr(50, 49), std::string(49, '0'));
}

TEST(LongMap, ComesOutCutTo180) {
    const std::string map = kFreeMap + std::string(20, 'X');
    const std::optional<std::string> claimed = claim_cells(map, 1, 10, 1);
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(*claimed, with_cells(kFreeMap, 9, 11, '1'));

    // Cells past 180 are never looked at, even by a range reaching past 180.
    const std::optional<std::string> top = claim_cells(map, 1, 180, 10);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(*top, with_cells(kFreeMap, 170, 180, '1'));

    EXPECT_EQ(release_cells(map, 10, 1), kFreeMap);
    EXPECT_EQ(release_cells(map, 90, -1), kFreeMap);
}

}  // namespace
}  // namespace aspects
