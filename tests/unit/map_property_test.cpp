// Random sequences of additions and changes, typed on the scripted keyboard: the map
// always holds exactly the ranges claimed from the numbers typed for the listed slots,
// a change to the same numbers is always accepted, and a save read back gives the
// same table.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/main_screen.h"
#include "data/data_text.h"
#include "notation/notation.h"
#include "orbmap/orb_map.h"
#include "scripted_terminal.h"

namespace aspects::testing {
namespace {

// A typed angle: degrees, then sometimes minutes and seconds.
std::string random_angle(std::mt19937& rng, int max_degrees) {
    std::uniform_int_distribution<int> degrees(0, max_degrees), minutes(0, 59), form(0, 3);
    std::string text = std::to_string(degrees(rng));
    switch (form(rng)) {
        case 0:
            break;
        case 1:
            text += "." + std::to_string(100 + minutes(rng)).substr(1);
            break;
        case 2:
            text += "." + std::to_string(100 + minutes(rng)).substr(1) +
                    std::to_string(100 + minutes(rng)).substr(1);
            break;
        default:
            text += "." + std::to_string(minutes(rng) % 10);
    }
    return text;
}

// The map that the slots 1..listed claim one after another on a free map, each from
// the angles it was given; nothing when two of them overlap.
std::optional<std::string> map_of_claims(const std::array<Angles, kSlotCount>& angles, int listed) {
    std::string map(kMapCells, '0');
    for (int slot = 1; slot <= listed; ++slot) {
        auto claimed = claim_cells(map, slot, angles[slot]);
        if (!claimed)
            return std::nullopt;
        map = std::move(*claimed);
    }
    return map;
}

Angles typed_angles(const std::string& value, const std::string& orb) {
    return {dms_to_degrees(text_to_number(value)), dms_to_degrees(text_to_number(orb))};
}

// Runs of random additions and changes whose answers come from value_of and orb_of;
// after each, the map holds exactly the ranges claimed from the numbers typed for the
// listed slots, and a change to the same numbers is accepted.
template <typename Value, typename Orb>
void run_random_edits(std::mt19937& rng, int runs, Value value_of, Orb orb_of) {
    for (int run = 0; run < runs; ++run) {
        TestConsole t;
        AspectTable table = table_of({});
        // The value and orb answers that each slot's cells were claimed with.
        std::array<std::string, kSlotCount> typed_value, typed_orb;
        for (int step = 0; step < 60; ++step) {
            const int listed = rounded_count(table);
            const bool add = listed == 0 || rng() % 2 == 0;
            int slot = listed + 1;
            if (add) {
                t.terminal.type("a");
            } else {
                slot = 1 + static_cast<int>(rng() % (listed + 1));  // sometimes not listed
                t.terminal.type("c");
                t.terminal.answer(std::to_string(slot));
            }
            const bool dialog = slot <= listed || (add && slot <= kMaxAspects);
            std::string value = value_of();
            std::string orb = orb_of();
            if (!add && slot <= listed && rng() % 5 == 0) {
                value = typed_value[slot];  // the same numbers again
                orb = typed_orb[slot];
            }
            if (text_to_number(value) > 180) {
                t.terminal.answer(value);  // refused without a word and asked again
                value = random_angle(rng, 179);
            }
            t.terminal.answer(value);
            t.terminal.answer(orb);
            t.terminal.answer("N" + std::to_string(step));
            t.terminal.answer(std::to_string(1 + rng() % 4));
            t.terminal.type("k");  // the key after an overlap; ignored at the main screen otherwise
            const int beeps = t.terminal.beeps;
            run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });

            const std::string where = "run " + std::to_string(run) + " step " +
                                      std::to_string(step) + " slot " + std::to_string(slot) +
                                      " value " + value + " orb " + orb;
            const bool same =
                !add && slot <= listed && value == typed_value[slot] && orb == typed_orb[slot];
            if (same) {
                ASSERT_EQ(t.terminal.beeps, beeps) << "a change to the same numbers, " << where;
            }
            if (dialog && t.terminal.beeps == beeps) {
                typed_value[slot] = value;
                typed_orb[slot] = orb;
            }
            ASSERT_GE(rounded_count(table), 0);
            ASSERT_LE(rounded_count(table), kMaxAspects);
            std::array<Angles, kSlotCount> angles{};
            for (int i = 1; i <= rounded_count(table); ++i)
                angles[i] = typed_angles(typed_value[i], typed_orb[i]);
            auto expected = map_of_claims(angles, rounded_count(table));
            ASSERT_TRUE(expected.has_value()) << "listed ranges overlap, " << where;
            ASSERT_EQ(table.map, *expected) << where;
        }
        AspectTable loaded;
        init_table(loaded);
        ASSERT_EQ(parse_data_text(format_data_text(table), loaded), Outcome::done());
        EXPECT_EQ(loaded.count, table.count);
        for (int slot = 1; slot <= rounded_count(table); ++slot)
            EXPECT_EQ(loaded.slots[slot], table.slots[slot]);
        EXPECT_EQ(loaded.map, table.map);
        EXPECT_EQ(format_data_text(loaded), format_data_text(table));
    }
}

TEST(MapProperty, RandomEditsKeepTheMapEqualToTheTypedRanges) {
    std::mt19937 rng(20261230);
    run_random_edits(
        rng, 40, [&] { return random_angle(rng, 180); },
        [&] { return random_angle(rng, rng() % 4 == 0 ? 0 : 12); });
}

// Orbs from 0 to 0.00002 (typed: up to 0.2 seconds of arc, on both sides of what a
// record's six characters can tell) at values 0 and 180 and just inside them, where
// a range inside one degree leaves a lone edge cell at degree 1 or 180.
TEST(MapProperty, TinyOrbsAtTheEndsOfTheMapAreGivenBackWhole) {
    std::mt19937 rng(20261231);
    const std::string values[] = {"0", "0.000001", "0.0000001", "179.595999", "179.5959", "180"};
    run_random_edits(
        rng, 60,
        [&] { return rng() % 3 == 0 ? random_angle(rng, 180) : values[rng() % std::size(values)]; },
        [&] {
            if (rng() % 6 == 0)
                return random_angle(rng, 2);
            std::string digits = std::to_string(rng() % 201);  // 0 to 0.0000200
            return "0." + std::string(7 - digits.size(), '0') + digits;
        });
}

}  // namespace
}  // namespace aspects::testing
