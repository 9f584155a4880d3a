// Tests of the aspect table basics: the initial state, the rounding and clamping of the
// count and the slots it lists, the four fixed-position reading rules of a record text
// and the building of one, and the release of a slot's cells that a change starts with.
#include "data/aspect_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace aspects {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

const std::string kFreeMap(kMapCells, '0');

// The map with cells first..last (degrees from 1) set to c.
std::string with_cells(std::string map, int first, int last, char c) {
    map.replace(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1),
                static_cast<std::size_t>(last - first + 1), c);
    return map;
}

TEST(InitTable, ResetsEveryField) {
    AspectTable table;
    table.count = 7;
    for (std::string& slot : table.slots)
        slot = "6.0000360.000ABC";
    table.map = "12*+";
    for (std::string& line : table.pass_through)
        line = "KEEP";
    table.after_pass_through = "A NOTE\r\n";
    table.saved = true;
    table.drive = "C";

    init_table(table);

    EXPECT_EQ(table.count, 0);
    for (const std::string& slot : table.slots)
        EXPECT_EQ(slot, "000000000000000");
    EXPECT_EQ(table.map, std::string(180, '0'));
    for (const std::string& line : table.pass_through)
        EXPECT_EQ(line, "");
    EXPECT_FALSE(table.saved);
    EXPECT_EQ(table.after_pass_through, "");
    EXPECT_EQ(table.drive, "");
}

TEST(RoundedCount, HalfToEvenAndClamped) {
    const struct {
        double count;
        int expected;
    } cases[] = {
        {0, 0},
        {2.6, 3},
        {2.4, 2},
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {-0.5, 0},
        {-0.6, -1},
        {1.5, 2},
        {14.5, 14},
        {15, 15},
        {15.3, 15},
        {15.5, 16},
        {16, 16},
        {16.5, 16},
        {17, 16},
        {1e300, 16},
        {kInf, 16},
        {-1, -1},
        {-1.5, -1},
        {-3, -1},
        {-1e300, -1},
        {-kInf, -1},
        {kNan, 0},
        // Rounded as written to 16 digits: " 2.5 " and " 3.5 ".
        {2.5000000000000004, 2},
        {3.4999999999999996, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rounded_whole(c.count), c.expected) << "count " << c.count;
        AspectTable table;
        table.count = c.count;
        EXPECT_EQ(rounded_count(table), c.expected) << "table count " << c.count;
    }
}

TEST(RecordFields, FixedPositionsWhateverTheLength) {
    const struct {
        const char* record;
        double value;
        double orb;
        const char* type;
        const char* name;
    } cases[] = {
        {"000000000000000", 0, 0, "0", "000"},
        {"6.0000360.000ABC", 60, 6, "3", "ABC"},
        {"2.50004120.51SQ ", 120.51, 2.5, "4", "SQ "},
        {"8.00001000000CON", 0, 8, "1", "CON"},
        // The value is positions 8-13 only: the "9" at 14 belongs to the name side.
        {"1.0000210.0009QQQ", 10, 1, "2", "QQQ"},
        // A longer text: the name is still the last three characters.
        {"6.0000360.000ABCDEF", 60, 6, "3", "DEF"},
        // Leading spaces and a sign inside the fields.
        {" 5.0004-5.000XYZ", -5, 5, "4", "XYZ"},
        // Short texts: whatever part of each field exists.
        {"", 0, 0, "", ""},
        {"7", 0, 7, "", "7"},
        {"12", 0, 12, "", "12"},
        {"4.5", 0, 4.5, "", "4.5"},
        {"6.00003", 0, 6, "3", "003"},
        {"6.000039", 9, 6, "3", "039"},
        {"6.0000390.5", 90.5, 6, "3", "0.5"},
        // Texts with no number in a field read that field as 0.
        {"ABCDEFGHIJKLMNOP", 0, 0, "G", "NOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("record \"") + c.record + "\"");
        EXPECT_DOUBLE_EQ(record_value(c.record), c.value);
        EXPECT_DOUBLE_EQ(record_orb(c.record), c.orb);
        EXPECT_EQ(record_type(c.record), c.type);
        EXPECT_EQ(record_name(c.record), c.name);
    }
}

TEST(MakeRecord, BuildsTheFixedLayout) {
    const struct {
        double value;
        double orb;
        char type;
        const char* name;
        const char* expected;
    } cases[] = {
        {60, 6, '3', "ABC", "6.0000360.000ABC"},    {0, 8, '1', "CON", "8.00001000000CON"},
        {180, 10, '2', "OPP", "10.0002180.00OPP"},  {120.5125, 2.5, '4', "TRI", "2.50004120.51TRI"},
        {60, 6, '3', "ABCDEF", "6.0000360.000ABC"}, {60, 6, '3', "A", "6.0000360.000A  "},
        {60, 6, '3', "", "6.0000360.000   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(make_record({c.value, c.orb}, c.type, c.name), c.expected)
            << "value " << c.value << " orb " << c.orb << " name \"" << c.name << "\"";
    }
}

TEST(MakeRecord, ReadsBackThroughTheFieldRules) {
    const std::string record = make_record({90, 7.5}, '4', "SQR");
    EXPECT_EQ(record.size(), 16u);
    EXPECT_DOUBLE_EQ(record_value(record), 90);
    EXPECT_NEAR(record_orb(record), 7.5, 1e-4);
    EXPECT_EQ(record_type(record), "4");
    EXPECT_EQ(record_name(record), "SQR");
    const Angles angles = record_angles(record);
    EXPECT_DOUBLE_EQ(angles.value, 90);
    EXPECT_NEAR(angles.orb, 7.5, 1e-4);

    // A value of 0 is stored as six zeros, not as the ".00001" field of 0.
    const std::string zero = make_record({0, 0.5}, '1', "CNJ");
    EXPECT_EQ(zero.substr(7, 6), "000000");
    EXPECT_DOUBLE_EQ(record_value(zero), 0);
}

// A slot that is neither listed nor the one an addition fills is refused before
// anything is touched: slot 0, the slots past the count, and those the table lacks.
TEST(StoreAspect, OnlyAListedSlotOrTheNextIsStoredInto) {
    AspectTable table;
    init_table(table);
    table.count = 2;
    table.slots[1] = make_record({30, 2}, '1', "ONE");
    table.slots[2] = make_record({90, 2}, '2', "TWO");
    const AspectTable before = table;
    for (int slot : {-1, 0, 4, 15, 16, 17}) {
        EXPECT_EQ(store_aspect(table, slot, {150, 1}, '3', "NEW"), StoreResult::NotASlot)
            << "slot " << slot;
        EXPECT_EQ(table.slots, before.slots);
        EXPECT_EQ(table.map, before.map);
        EXPECT_EQ(table.count, before.count);
    }
    EXPECT_EQ(store_aspect(table, 3, {150, 1}, '3', "NEW"), StoreResult::Stored);
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(store_aspect(table, 2, {150, 1}, '3', "NEW"), StoreResult::Overlap);
    EXPECT_EQ(table.slots[2], before.slots[2]);
}

// The listed slots, 1 to the rounded count within 0 to 15, and the slot an addition
// fills, the one after them.
TEST(ListedSlots, AreOneToTheRoundedCountWithinTheTable) {
    struct Case {
        double count;
        int listed;
        std::optional<int> to_add;
    };
    for (const Case& c : {Case{0, 0, 1},
                          {-3, 0, 1},
                          {kNan, 0, 1},
                          {2.6, 3, 4},
                          {2.5, 2, 3},
                          {14, 14, 15},
                          {14.6, 15, std::nullopt},
                          {15, 15, std::nullopt},
                          {16, 15, std::nullopt},
                          {kInf, 15, std::nullopt}}) {
        AspectTable table;
        init_table(table);
        table.count = c.count;
        EXPECT_EQ(listed_slots(table), c.listed) << "count " << c.count;
        EXPECT_EQ(slot_to_add(table), c.to_add) << "count " << c.count;
        for (int slot = -1; slot <= kSlotCount; ++slot)
            EXPECT_EQ(is_listed_slot(table, slot), slot >= 1 && slot <= c.listed)
                << "count " << c.count << ", slot " << slot;
    }
}

// From the table: the cells a claim of this run took, exactly; else those of the
// record, a lone "+" at degree 1 included unless another listed slot holds it.
TEST(ReleaseSlot, GivesBackEveryCellTheClaimTook) {
    AspectTable table;
    init_table(table);
    table.count = 3;
    const Angles tiny{0, 0.000003};
    table.slots[1] = make_record(tiny, '1', "TNY");  // reads as value 0 orb .00001
    table.slots[2] = make_record({60, 0}, '2', "SIX");
    table.slots[3] = make_record({61, 0}, '3', "ONE");
    table.map = with_cells(with_cells(with_cells(kFreeMap, 1, 1, '+'), 60, 60, '2'), 61, 61, '3');

    // Nothing known of the claims: the records tell.
    EXPECT_EQ(release_slot(table, 1), with_cells(with_cells(kFreeMap, 60, 60, '2'), 61, 61, '3'));
    EXPECT_EQ(release_slot(table, 2), with_cells(with_cells(kFreeMap, 1, 1, '+'), 61, 61, '3'));

    // Another record reaching inside degree 1 holds the "+".
    AspectTable other = table;
    other.slots[3] = make_record({0.3, 0.1}, '3', "IN1");
    other.map = with_cells(with_cells(kFreeMap, 1, 1, '+'), 60, 60, '2');
    EXPECT_EQ(release_slot(other, 1), other.map);
    // So does one whose claim of this run took it; slot 1's record then holds nothing.
    other.slots[3] = make_record(tiny, '3', "TNY");
    other.claimed[3] = tiny;
    table.slots[1] = make_record({0, 0}, '1', "NIL");
    EXPECT_EQ(release_slot(other, 1), other.map);

    // Known claims give back their cells and no neighbour's.
    table.claimed[2] = Angles{60, 0};
    table.claimed[1] = tiny;
    EXPECT_EQ(release_slot(table, 2), with_cells(with_cells(kFreeMap, 1, 1, '+'), 61, 61, '3'));
    EXPECT_EQ(release_slot(table, 1), with_cells(with_cells(kFreeMap, 60, 60, '2'), 61, 61, '3'));
    table.claimed[1] = Angles{0, 0};
    EXPECT_EQ(release_slot(table, 1), table.map);
}

// A loaded lone "+" at degree 1 beside a record of value 0 orb ".00001", which cannot
// tell whether it took the degree: a blank slot never took one, listed or about to be
// added, so its release leaves the "+" to slot 1.
TEST(ReleaseSlot, ABlankSlotFreesNoLoneEdgeOfAnother) {
    AspectTable table;
    init_table(table);
    table.count = 1;
    table.slots[1] = ".000011000000A  ";
    table.map = with_cells(kFreeMap, 1, 1, '+');
    EXPECT_EQ(release_slot(table, 2), table.map) << "the slot an addition fills";
    table.count = 2;
    EXPECT_EQ(release_slot(table, 2), table.map) << "a listed blank slot";
    EXPECT_EQ(release_slot(table, 1), kFreeMap) << "the record's own";
}

}  // namespace
}  // namespace aspects
