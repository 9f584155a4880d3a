// Random sessions of additions, changes, erases, saves and loads, typed on the scripted
// keyboard: after every step the table keeps its rule. The listed slots are those
// stored into, every other slot is blank, the map holds exactly the ranges claimed
// from the numbers typed for the listed slots, a release frees exactly a slot's own
// cells (none for the slot an addition fills), a change to the same numbers is always
// accepted, every file saved is sound by the check, and a load gives back the table as
// last saved.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/main_screen.h"
#include "check/file_check.h"
#include "data/data_file.h"
#include "data/data_text.h"
#include "data_file_helpers.h"
#include "notation/notation.h"
#include "orbmap/orb_map.h"
#include "scripted_terminal.h"
#include "temp_folder.h"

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

Angles typed_angles(const std::string& value, const std::string& orb) {
    return {dms_to_degrees(text_to_number(value)), dms_to_degrees(text_to_number(orb))};
}

constexpr Angles kNoCells{0, -1};  // a range that covers no cell

// What the session typed for each listed slot, as the value and orb answers of the
// change or addition that the table accepted last.
struct Typed {
    int listed = 0;
    std::array<std::string, kSlotCount> value, orb;

    Angles angles(int slot) const { return typed_angles(value[slot], orb[slot]); }
};

// The map that the listed slots claim one after another on a free map from the
// angles typed, leaving out the slot `without`; nothing when two of them overlap.
std::optional<std::string> map_of_claims(const Typed& typed, int without = 0) {
    std::string map(kMapCells, '0');
    for (int slot = 1; slot <= typed.listed; ++slot) {
        auto claimed = claim_cells(map, slot, slot == without ? kNoCells : typed.angles(slot));
        if (!claimed)
            return std::nullopt;
        map = std::move(*claimed);
    }
    return map;
}

// The rule of the table, as aspect_table.h lists it, against what the session typed.
void expect_table_rule(const AspectTable& table, const Typed& typed, const std::string& where) {
    const int listed = rounded_count(table);
    ASSERT_EQ(listed, typed.listed) << where;
    ASSERT_GE(listed, 0) << where;
    ASSERT_LE(listed, kMaxAspects) << where;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto& claimed = table.claimed[static_cast<std::size_t>(slot)];
        if (slot == 0 || slot > listed) {
            ASSERT_EQ(table.slots[slot], kBlankRecord) << "slot " << slot << ", " << where;
            ASSERT_FALSE(claimed.has_value()) << "slot " << slot << ", " << where;
            continue;
        }
        if (claimed) {
            ASSERT_EQ(claimed->value, typed.angles(slot).value) << "slot " << slot << ", " << where;
            ASSERT_EQ(claimed->orb, typed.angles(slot).orb) << "slot " << slot << ", " << where;
            const std::string type = record_type(table.slots[slot]);
            ASSERT_EQ(type.size(), 1u) << where;
            ASSERT_EQ(make_record(*claimed, type[0], record_name(table.slots[slot])),
                      table.slots[slot])
                << "slot " << slot << ", " << where;
        }
    }
    const auto expected = map_of_claims(typed);
    ASSERT_TRUE(expected.has_value()) << "listed ranges overlap, " << where;
    ASSERT_EQ(table.map, *expected) << where;
    for (int slot = 1; slot <= listed; ++slot)
        ASSERT_EQ(release_slot(table, slot), *map_of_claims(typed, slot))
            << "release of slot " << slot << ", " << where;
    if (const std::optional<int> next = slot_to_add(table)) {
        ASSERT_EQ(release_slot(table, *next), table.map)
            << "release of slot " << *next << ", " << where;
    }
}

// Whether a record reads as value 0 and orb ".00001", as that of value 0 with an orb
// below 0.00001 degrees, which holds degree 1 as a lone "+", or with orb 0, which holds
// no degree. Two such records read alike, and once they are loaded the map cannot tell
// which of them holds the "+" (the release of either frees it): sessions here never
// list two at once.
bool reads_as_value_zero_orb_zero(std::string_view record) {
    return record_value(record) == 0 && record_orb(record) == record_orb(".00001");
}

bool another_reads_so(const AspectTable& table, int slot) {
    for (int other = 1; other <= rounded_count(table); ++other)
        if (other != slot && reads_as_value_zero_orb_zero(table.slots[other]))
            return true;
    return false;
}

// Loads DATA1.SEQ from the folder into a table set up as at start.
AspectTable loaded_table(const TempFolder& folder, DataFile& file) {
    AspectTable table;
    init_table(table);
    table.drive = folder.path();
    const Outcome loaded = load_data_file(table, file);
    EXPECT_EQ(loaded, Outcome::done());
    return table;
}

// Sessions of random steps whose value and orb answers come from value_of and orb_of,
// each starting from an empty table loaded from a folder of its own.
template <typename Value, typename Orb>
void run_random_sessions(std::mt19937& rng, int runs, Value value_of, Orb orb_of) {
    for (int run = 0; run < runs; ++run) {
        TestConsole t;
        TempFolder folder;
        write_bytes(folder.file("DATA1.SEQ"),
                    " 0 \r\n" + std::string(kMapCells, '0') + "\r\n" + nine_lines("\r\n"));
        AspectTable table = loaded_table(folder, t.file);
        Typed typed, saved;
        for (int step = 0; step < 60; ++step) {
            const int listed = rounded_count(table);
            const unsigned kind = rng() % 16;
            std::string where = "run " + std::to_string(run) + " step " + std::to_string(step);
            if (kind == 0) {
                const bool yes = rng() % 2 == 0;
                t.terminal.type(yes ? "ey" : "en");
                run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });
                if (yes)
                    typed.listed = 0;  // what was typed for the slots no longer counts
                expect_table_rule(table, typed, where + (yes ? " erase" : " erase refused"));
                continue;
            }
            if (kind == 1) {
                t.terminal.type("s");
                run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });
                ASSERT_TRUE(table.saved) << where << " save";
                // What the program saves, the check finds sound.
                const std::string written = read_bytes(folder.file("DATA1.SEQ"));
                ASSERT_TRUE(check_data_text(written).sound())
                    << where << " save\n"
                    << written << format_check("DATA1.SEQ", check_data_text(written));
                saved = typed;
                expect_table_rule(table, typed, where + " save");
                continue;
            }
            if (kind == 2) {
                const std::string before = read_bytes(folder.file("DATA1.SEQ"));
                table = loaded_table(folder, t.file);
                typed = saved;
                ASSERT_EQ(format_data_text(table), before) << where << " load";
                expect_table_rule(table, typed, where + " load");
                continue;
            }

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
                value = typed.value[slot];  // the same numbers again
                orb = typed.orb[slot];
            }
            if (text_to_number(value) > 180) {
                t.terminal.answer(value);  // refused without a word and asked again
                value = random_angle(rng, 179);
            }
            if (reads_as_value_zero_orb_zero(make_record(typed_angles(value, orb), '1', "")) &&
                another_reads_so(table, slot))
                value = "1";
            t.terminal.answer(value);
            t.terminal.answer(orb);
            t.terminal.answer("N" + std::to_string(step));
            t.terminal.answer(std::to_string(1 + rng() % 4));
            t.terminal.type("k");  // the key after an overlap; ignored at the main screen otherwise
            const int beeps = t.terminal.beeps;
            run_until_script_ends([&] { (void)show_main_screen(t.con, table, t.file); });

            where += " slot " + std::to_string(slot) + " value " + value + " orb " + orb;
            const bool same =
                !add && slot <= listed && value == typed.value[slot] && orb == typed.orb[slot];
            if (same) {
                ASSERT_EQ(t.terminal.beeps, beeps) << "a change to the same numbers, " << where;
            }
            if (dialog && t.terminal.beeps == beeps) {
                typed.value[slot] = value;
                typed.orb[slot] = orb;
                typed.listed = std::max(typed.listed, slot);
            }
            if (dialog) {
                ASSERT_FALSE(table.saved) << where;
            }
            expect_table_rule(table, typed, where);
        }
    }
}

TEST(MapProperty, RandomSessionsKeepTheTableRule) {
    std::mt19937 rng(20261230);
    run_random_sessions(
        rng, 40, [&] { return random_angle(rng, 180); },
        [&] { return random_angle(rng, rng() % 4 == 0 ? 0 : 12); });
}

// Orbs from 0 to 0.00002 (typed: up to 0.2 seconds of arc, on both sides of what a
// record's six characters can tell) at values 0 and 180 and just inside them, where
// a range inside one degree leaves a lone edge cell at degree 1 or 180.
TEST(MapProperty, TinyOrbsAtTheEndsOfTheMapAreGivenBackWhole) {
    std::mt19937 rng(20261231);
    const std::string values[] = {"0", "0.000001", "0.0000001", "179.595999", "179.5959", "180"};
    run_random_sessions(
        rng, 60,
        [&] { return rng() % 3 == 0 ? random_angle(rng, 180) : values[rng() % std::size(values)]; },
        [&] {
            if (rng() % 6 == 0)
                return random_angle(rng, 2);
            // 0 to 0.0000200, half of them below 0.0000036 (0.00001 degrees), where the
            // record cannot tell the orb from 0.
            std::string digits = std::to_string(rng() % (rng() % 2 == 0 ? 36 : 201));
            return "0." + std::string(7 - digits.size(), '0') + digits;
        });
}

// Values typed with 60 minutes or more, which the dialog takes as typed and carries
// into the degrees: 179.99 is 180 degrees 39 minutes, and 179.9999 nearly 180 degrees
// 41, above 180 as stored though not as typed.
TEST(MapProperty, MinutesOf60OrMoreAreCarriedAndTheFileSavedIsSound) {
    std::mt19937 rng(20270101);
    const std::string values[] = {"179.99", "179.6", "179.61", "179.9999", "179.99599", "90.75"};
    run_random_sessions(
        rng, 30,
        [&] { return rng() % 2 == 0 ? values[rng() % std::size(values)] : random_angle(rng, 180); },
        [&] { return random_angle(rng, 2); });
}

}  // namespace
}  // namespace aspects::testing
