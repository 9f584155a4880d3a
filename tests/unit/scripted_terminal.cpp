// Tables for the in-process tests, built by the program's own record and map rules.
#include "scripted_terminal.h"

#include <stdexcept>

#include "orbmap/orb_map.h"

namespace aspects::testing {

// Each claim works on the map left by the one before, so an overlap shows up at the later slot and
// ends the search. Slots count from 1; a last of 0 gives a map of all '0' cells.
std::optional<std::string> map_of_records(const AspectTable& table, int last) {
    std::string map(kMapCells, '0');
    for (int slot = 1; slot <= last; ++slot) {
        auto claimed = claim_cells(map, slot, record_angles(table.slots[slot]));
        if (!claimed)
            return std::nullopt;
        map = *claimed;
    }
    return map;
}

// Record i goes to slot i + 1, and the slots must be filled before the map is built from them.
// Overlapping records throw, since they are a mistake in the test itself.
AspectTable table_with(const std::vector<std::string>& records) {
    AspectTable table;
    init_table(table);
    table.count = static_cast<double>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        table.slots[i + 1] = records[i];
    auto map = map_of_records(table, static_cast<int>(records.size()));
    if (!map)
        throw std::logic_error("the records of a test table overlap");
    table.map = *map;
    table.saved = true;
    table.drive = "B";
    for (std::size_t i = 0; i < table.pass_through.size(); ++i)
        table.pass_through[i] = "LINE " + std::to_string(i + 1);
    return table;
}

AspectTable table_of(const std::vector<Aspect>& aspects) {
    std::vector<std::string> records;
    for (const Aspect& a : aspects)
        records.push_back(make_record({a.value, a.orb}, a.type, a.name));
    return table_with(records);
}

}  // namespace aspects::testing
