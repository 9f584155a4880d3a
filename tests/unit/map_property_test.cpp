// Random sequences of additions and changes, typed on the scripted keyboard: the
// map always holds exactly the ranges of the listed records, and a save read back
// gives the same table.
#include <gtest/gtest.h>

#include <random>

#include "app/main_screen.h"
#include "data/data_file.h"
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

TEST(MapProperty, RandomEditsKeepTheMapEqualToTheRecords) {
    std::mt19937 rng(20261230);
    for (int run = 0; run < 40; ++run) {
        TestConsole t;
        AspectTable table = table_of({});
        for (int step = 0; step < 60; ++step) {
            const bool add = rounded_count(table) == 0 || rng() % 2 == 0;
            if (add) {
                t.terminal.type("a");
            } else {
                t.terminal.type("c");
                t.terminal.answer(std::to_string(
                    1 + rng() % (rounded_count(table) + 1)));  // sometimes not listed
            }
            t.terminal.answer(random_angle(rng, 180));
            t.terminal.answer(random_angle(rng, rng() % 4 == 0 ? 0 : 12));
            t.terminal.answer("N" + std::to_string(step));
            t.terminal.answer(std::to_string(1 + rng() % 4));
            t.terminal.type("k");  // the key after an overlap; ignored at the main screen otherwise
            run_until_script_ends([&] { show_main_screen(t.con, table, t.files); });

            ASSERT_GE(rounded_count(table), 0);
            ASSERT_LE(rounded_count(table), kMaxAspects);
            auto expected = map_of_records(table, rounded_count(table));
            ASSERT_TRUE(expected.has_value())
                << "listed records overlap, run " << run << " step " << step;
            ASSERT_EQ(table.map, *expected) << "run " << run << " step " << step;
        }
        AspectTable loaded;
        init_table(loaded);
        ASSERT_EQ(parse_data_text(format_data_text(table), loaded), std::nullopt);
        EXPECT_EQ(loaded.count, table.count);
        for (int slot = 1; slot <= rounded_count(table); ++slot)
            EXPECT_EQ(loaded.slots[slot], table.slots[slot]);
        EXPECT_EQ(loaded.map, table.map);
        EXPECT_EQ(format_data_text(loaded), format_data_text(table));
    }
}

}  // namespace
}  // namespace aspects::testing
