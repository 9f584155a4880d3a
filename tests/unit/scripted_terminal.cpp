// Tables for the in-process tests, built by the program's own record and map rules.
#include "scripted_terminal.h"

#include <stdexcept>

#include "orbmap/orb_map.h"

namespace aspects::testing {

AspectTable table_with(const std::vector<std::string>& records) {
    AspectTable table;
    init_table(table);
    table.count = static_cast<double>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        table.slots[slot] = records[i];
        auto claimed =
            claim_cells(table.map, slot, record_value(records[i]), record_orb(records[i]));
        if (!claimed)
            throw std::logic_error("test table overlaps at slot " + std::to_string(slot));
        table.map = *claimed;
    }
    table.saved = true;
    table.drive = "B";
    table.data_path = "./DATA1.SEQ";
    for (std::size_t i = 0; i < table.pass_through.size(); ++i)
        table.pass_through[i] = "LINE " + std::to_string(i + 1);
    return table;
}

AspectTable table_of(const std::vector<Aspect>& aspects) {
    std::vector<std::string> records;
    for (const Aspect& a : aspects)
        records.push_back(make_record(a.value, a.orb, a.type, a.name));
    return table_with(records);
}

}  // namespace aspects::testing
