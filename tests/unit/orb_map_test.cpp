// Tests of the orb map: the cells a range covers with its partial edges, claiming and
// its refusal at a taken cell, releasing, and maps shorter or longer than 180 cells.
#include "orbmap/orb_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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
    bool released = true;  // whether releasing slot 5 frees the claim again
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
    // A lone lower edge is neither a run of the slot's cells nor a pair of edges.
    {60, -0.5, 60, 60, '*', '*', false},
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

// A case as GoogleTest shows it in a test's name and a failure: its value and orb.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << "value " << c.value << " orb " << c.orb;
}

class OrbRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OrbRange, CoversTheExpectedCells) {
    const RangeCase& c = GetParam();
    const CellRange range = aspect_range({c.value, c.orb});
    for (int i = 1; i <= 180; ++i) {
        const bool inside = c.first != 0 && c.first <= i && i <= c.last;
        EXPECT_EQ(range.covers(i), inside) << "cell " << i;
    }
}

TEST_P(OrbRange, ClaimMarksTheRangeAndReleaseFreesIt) {
    const RangeCase& c = GetParam();
    const std::optional<std::string> claimed = claim_cells(kFreeMap, 5, {c.value, c.orb});
    ASSERT_TRUE(claimed.has_value());

    std::string expected = kFreeMap;
    if (c.first != 0) {
        expected = with_cells(expected, c.first, c.last, '5');
        expected[static_cast<std::size_t>(c.last - 1)] = c.last_mark;
        expected[static_cast<std::size_t>(c.first - 1)] = c.first_mark;
    }
    EXPECT_EQ(*claimed, expected);
    EXPECT_EQ(release_cells(*claimed, 5, {c.value, c.orb}), c.released ? kFreeMap : expected);
    // A blank slot holds none of these cells.
    EXPECT_EQ(release_cells(*claimed, 6, record_angles(kBlankRecord)), expected);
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

TEST(SlotChar, DigitsThenPunctuation) {
    const char expected[] = "0123456789:;<=>?";
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(slot_char(slot), expected[slot]) << "slot " << slot;
}

TEST(ClaimCells, RangesSharingOneDegreeAreRefused) {
    const std::optional<std::string> first = claim_cells(kFreeMap, 1, {60, 6});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(claim_cells(*first, 2, {72, 6}), std::nullopt);    // cell 66 is shared
    EXPECT_EQ(claim_cells(*first, 2, {72, 5.5}), std::nullopt);  // partial edge at 66

    // The neighbouring range 67..79 touches no cell of the first and is accepted.
    const std::optional<std::string> second = claim_cells(*first, 2, {73, 6});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, with_cells(with_cells(kFreeMap, 54, 66, '1'), 67, 79, '2'));
}

TEST(ClaimCells, PartialEdgeBlocksItsDegree) {
    const std::optional<std::string> first = claim_cells(kFreeMap, 1, {60, 6.5});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(claim_cells(*first, 2, {75, 8}), std::nullopt);  // 67..83, refused at 67
    EXPECT_EQ(claim_cells(*first, 2, {45, 8}), std::nullopt);  // 37..53, refused at 53
    EXPECT_TRUE(claim_cells(*first, 2, {76, 8}).has_value());  // 68..84
}

TEST(ClaimCells, AnyCellOtherThanZeroIsTaken) {
    for (const char held : std::string("123456789:;<=>?*+ xA")) {
        const std::string map = with_cells(kFreeMap, 100, 100, held);
        EXPECT_EQ(claim_cells(map, 3, {100, 0}), std::nullopt) << "cell holds '" << held << "'";
        EXPECT_EQ(claim_cells(map, 3, {95, 8}), std::nullopt) << "cell holds '" << held << "'";
        // A range beside it is not disturbed by it.
        const std::optional<std::string> beside = claim_cells(map, 3, {101, 0});
        ASSERT_TRUE(beside.has_value());
        EXPECT_EQ(*beside, with_cells(map, 101, 101, '3'));
    }
}

TEST(ClaimCells, RefusalLeavesTheGivenMapUnchanged) {
    // The range 10..30 is free up to cell 24: a refusal there hands back no partial map.
    std::string map = with_cells(kFreeMap, 25, 25, '7');
    const std::string before = map;
    EXPECT_EQ(claim_cells(map, 2, {20, 10}), std::nullopt);
    EXPECT_EQ(map, before);
}

TEST(ClaimCells, HugeOrbNeedsEveryCellFree) {
    EXPECT_EQ(claim_cells(with_cells(kFreeMap, 180, 180, '9'), 1, {90, 1e6}), std::nullopt);
    EXPECT_EQ(claim_cells(with_cells(kFreeMap, 1, 1, '9'), 1, {90, 1e6}), std::nullopt);
}

TEST(ClaimCells, NegativeOrbOfOneOrMoreMarksNothing) {
    const std::string map = with_cells(kFreeMap, 60, 60, '4');
    for (const double orb : {-1.0, -1.5, -100.0}) {
        const std::optional<std::string> claimed = claim_cells(map, 2, {60, orb});
        ASSERT_TRUE(claimed.has_value()) << "orb " << orb;
        EXPECT_EQ(*claimed, map) << "orb " << orb;
    }
}

TEST(ClaimCells, SlotCharactersAboveNine) {
    const char marks[] = ":;<=>?";
    for (int slot = 10; slot <= 15; ++slot) {
        const std::optional<std::string> claimed = claim_cells(kFreeMap, slot, {30, 2});
        ASSERT_TRUE(claimed.has_value());
        EXPECT_EQ(*claimed, with_cells(kFreeMap, 28, 32, marks[slot - 10])) << "slot " << slot;
    }
}

// A free map with the cells from degree `first` on as in the picture.
std::string at(int first, std::string_view picture) {
    std::string map = kFreeMap;
    map.replace(static_cast<std::size_t>(first - 1), picture.size(), picture);
    return map;
}

struct ReleaseCase {
    const char* label;
    std::string map;
    int slot;
    Angles stored;  // the angles of the slot's record
    std::string expected;
};

TEST(ReleaseCells, FreesExactlyTheCellsTheSlotHolds) {
    const ReleaseCase cases[] = {
        // Degrees from 51: 55 orb 4, then 60 orb 0.
        {"orb 0 stored as .00001 frees degree 60 alone, not the neighbour's 59",
         at(51, "2222222221"),
         1,
         {60, 0.00001},
         at(51, "2222222220")},
        // From 50.
        {"a whole range between two neighbours",
         at(50, "2223333333333333444"),
         3,
         {60, 6},
         at(50, "2220000000000000444")},
        {"partial edges go with the run; the neighbours' edges beside them stay",
         at(50, "22+*3333333333333+*44"),
         3,
         {60, 6.5},
         at(50, "22+000000000000000*44")},
        {"60.0002 orb 6, stored as 60: its 67 goes with the run",
         at(54, "*111111111111+22"),
         1,
         {60, 6},
         at(54,
            "00000000000000"
            "22")},
        {"every run of the slot's character, wherever it stands",
         at(10, "333" + std::string(86, '0') + "*33+55"),
         3,
         {60, 6},
         at(103, "55")},
        // From 58: three ranges inside one degree each.
        {"a range inside one degree between two others",
         at(58, "*+*+*+"),
         1,
         {60.5, 0.20001},
         at(58, "*+00*+")},
        {"inside one degree, its stored value cut to the degree below",
         at(58, "*+*+*+"),
         1,
         {60, 0.00001},
         at(58, "*+00*+")},
        {"inside one degree, its stored value on the degree above",
         at(58, "*+*+*+"),
         1,
         {61, 0.00001},
         at(58, "*+00*+")},
        {"inside degree 1, whose lower edge has no cell",
         at(1, "+2222"),
         1,
         {0.50001, 0.25001},
         at(1, "02222")},
        {"inside degree 180, whose upper edge has no cell",
         at(177, "222*"),
         1,
         {180.65, 0.10001},
         at(177, "2220")},
        {"a blank slot frees nobody's edge at degree 1", at(1, "+3333"), 2, {0, 0}, at(1, "+3333")},
        {"value 0 orb 0, stored with orb .00001, frees nobody's edge at degree 1",
         at(1, "+3333"),
         2,
         {0, 0.00001},
         at(1, "+3333")},
        {"value 0 with a small orb holds the edge at degree 1",
         at(1, "+3333"),
         2,
         {0, 0.00002},
         at(1, "03333")},
        {"a slot whose cells are not in the map frees nothing near its range",
         at(50, "2222" + std::string(12, '0') + "*+"),
         1,
         {60, 6},
         at(50, "2222" + std::string(12, '0') + "*+")},
        {"a lone edge is no pair", at(60, "*000000000+"), 1, {60.5, 0.2}, at(60, "*000000000+")},
        {"slot 0 holds nothing, though its character is that of a free cell",
         at(53, "*1111111111111+"),
         0,
         {60, 6.5},
         at(53, "*1111111111111+")},
        {"slot 16 holds nothing", at(10, "@@@@@@@@@@@"), 16, {15, 5}, at(10, "@@@@@@@@@@@")},
    };
    for (const ReleaseCase& c : cases)
        EXPECT_EQ(release_cells(c.map, c.slot, c.stored), c.expected) << c.label;
}

TEST(ReleaseCells, OfNothingStoredChangesNothing) {
    const std::string map = with_cells(kFreeMap, 10, 170, '6');
    EXPECT_EQ(release_cells(map, 5, {90, -1}), map);
    EXPECT_EQ(release_cells(map, 5, {kNan, 5}), map);
    EXPECT_EQ(release_cells(map, 5, {90, kNan}), map);
}

// The orb cases of the entry dialog as map operations: each claim from the angles as
// typed and converted, then the same slot released and claimed again.
TEST(ReleaseCells, AChangeToTheSameAnglesIsAlwaysAccepted) {
    const struct {
        double typed_value;  // DDD.MMSS
        double typed_orb;
    } cases[] = {{60, 0},     {0, 0},      {60.0002, 6},   {60.3, 0.12},
                 {0.3, 0.15}, {179.99, 0}, {179.99, 0.06}, {60.5959, 0},
                 {0.0001, 0}, {0, 0.0001}, {100, 0.01},    {12.5, 7.4959}};
    for (const auto& c : cases) {
        const Angles typed{dms_to_degrees(c.typed_value), dms_to_degrees(c.typed_orb)};
        const Angles stored = record_angles(make_record(typed, '1', "ABC"));
        // Neighbours right up to both ends of the range, so that a release one cell
        // too wide shows.
        std::string map = kFreeMap;
        const CellRange range = aspect_range(typed);
        for (int i = 1; i <= kMapCells; ++i)
            if (!range.covers(i))
                map[static_cast<std::size_t>(i - 1)] = i < range.lo ? '2' : '3';
        const std::optional<std::string> claimed = claim_cells(map, 1, typed);
        ASSERT_TRUE(claimed.has_value()) << c.typed_value << " orb " << c.typed_orb;
        EXPECT_EQ(release_cells(*claimed, 1, stored), map)
            << c.typed_value << " orb " << c.typed_orb;
    }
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
    EXPECT_EQ(claim_cells(map, 2, {48, 3}), std::nullopt);   // 45..51: cell 51 is missing
    EXPECT_EQ(claim_cells(map, 2, {100, 0}), std::nullopt);  // cell 100 is missing
    EXPECT_EQ(claim_cells("", 2, {0, 8}), std::nullopt);
}

TEST(ShortMap, ClaimInsideKeepsTheMissingCellsMissing) {
    const std::string map = with_cells(short_map(), 40, 50, '0');
    const std::optional<std::string> claimed = claim_cells(map, 2, {45, 3});  // 42..48
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(*claimed, with_cells(map, 42, 48, '2'));

    const std::optional<std::string> nothing = claim_cells(map, 2, {100, -1});
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(*nothing, map);
}

TEST(ShortMap, ReleaseFreesTheSlotsCellsAndKeepsTheLength) {
    const std::string map = short_map();
    std::string expected = map;
    for (char& cell : expected)
        if (cell == '3')
            cell = '0';
    EXPECT_EQ(release_cells(map, 3, {60, 6}), expected);
    EXPECT_EQ(release_cells(map, 7, {100, 5}).size(), 50u);  // missing cells stay missing
    EXPECT_EQ(release_cells("", 1, {0, 8}), "");
}

TEST(LongMap, ComesOutCutTo180) {
    const std::string map = kFreeMap + std::string(20, 'X');
    const std::optional<std::string> claimed = claim_cells(map, 1, {10, 1});
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(*claimed, with_cells(kFreeMap, 9, 11, '1'));

    // Cells past 180 are never looked at, even by a range reaching past 180.
    const std::optional<std::string> top = claim_cells(map, 1, {180, 10});
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(*top, with_cells(kFreeMap, 170, 180, '1'));

    EXPECT_EQ(release_cells(map, 1, {10, 1}), kFreeMap);
    EXPECT_EQ(release_cells(map, 7, {90, -1}), kFreeMap);
}

}  // namespace
}  // namespace aspects
