// Fuzz target for the DATA1.SEQ reader and writer: any bytes either read into a table
// or give a reason; a table read is written back and read again to the same fields and
// the same bytes, and it draws on the main screen and goes through the orb map
// operations without fault. The check of the same bytes agrees with the reader and
// names only lines the text has.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_screen.h"
#include "check/file_check.h"
#include "console/console.h"
#include "data/aspect_table.h"
#include "data/data_text.h"
#include "orbmap/orb_map.h"

namespace aspects {
namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool same_count(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool same_table(const AspectTable& a, const AspectTable& b) {
    return same_count(a.count, b.count) && a.slots == b.slots && a.map == b.map &&
           a.pass_through == b.pass_through && a.after_pass_through == b.after_pass_through &&
           a.saved == b.saved && a.drive == b.drive;
}

// Screen drawing never shows its frame, so this terminal is never asked for anything.
class SilentTerminal : public Terminal {
  public:
    void show(const Screen&) override {}
    Key read_key() override { return {}; }
    void beep() override {}
    void repaint() override {}
};

// Load, save, load: the same count, slots, map, pass-through lines and text after them,
// and a second save writes the same bytes. The count is written to 16 digits, so it
// comes back as the same number to about 15 and lists the same slots.
void check_round_trip(const AspectTable& first) {
    const std::string text = format_data_text(first);
    AspectTable second;
    init_table(second);
    check(!parse_data_text(text, second).failed());
    check(second.count == first.count ||
          std::fabs(second.count - first.count) <= 2e-15 * std::fabs(first.count) + 1e-300);
    check(rounded_count(second) == rounded_count(first));
    check(second.slots == first.slots);
    check(second.map == first.map);
    check(second.pass_through == first.pass_through);
    check(second.after_pass_through == first.after_pass_through);
    check(format_data_text(second) == text);
}

// Releasing a slot turns only cells it may hold ("*", "+" and its own character) to
// "0" and leaves none of its character; claiming again what the record says either
// fails or marks no more than 180 cells.
void check_map_operations(const AspectTable& table) {
    const std::string_view map = map_cells(table.map);
    for (int slot = 1; slot <= listed_slots(table); ++slot) {
        const Angles stored = record_angles(table.slots[slot]);
        const std::string released = release_cells(table.map, slot, stored);
        check(released.size() == map.size());
        const char mark = slot_char(slot);
        for (std::size_t i = 0; i < map.size(); ++i) {
            check(released[i] != mark);
            check(released[i] == map[i] ||
                  (released[i] == '0' && (map[i] == mark || map[i] == '*' || map[i] == '+')));
        }
        if (auto claimed = claim_cells(released, slot, stored))
            check(claimed->size() <= static_cast<std::size_t>(kMapCells));
    }
}

// The check loads what the reader loads, and refuses what it refuses with a finding at
// the line of the refusal, last; every finding names a line of the text; the reading
// that notes where the fields stood reads the same table, and notes the fields in the
// order they stand.
void check_report(std::string_view text, bool loaded, const AspectTable& table) {
    const FileCheck report = check_data_text(text);
    check(report.loaded == loaded);
    // A refusal is the last finding; before it at most the count that the records
    // contradict.
    check(loaded || (!report.findings.empty() && report.findings.size() <= 2));
    const int lines = line_at(text, text.size());
    for (const Finding& finding : report.findings)
        check(finding.line >= 0 && finding.line <= lines && !finding.what.empty());
    AspectTable noted;
    init_table(noted);
    DataTextLayout layout;
    const Outcome read = read_data_text(text, noted, layout);
    check(read.failed() != loaded);
    check(!loaded || same_table(noted, table));
    check(loaded || report.findings.back().line == layout.refusal_line);
    check(layout.stop <= layout.read_end && layout.read_end <= text.size());
    // The fields were noted in the order they stand in the text.
    std::vector<std::size_t> starts;
    if (layout.count)
        starts.push_back(layout.count->start);
    for (const FieldPlace& record : layout.records)
        starts.push_back(record.start);
    if (layout.map)
        starts.push_back(layout.map->start);
    for (const FieldPlace& field : layout.pass_through)
        starts.push_back(field.start);
    for (std::size_t i = 1; i < starts.size(); ++i)
        check(starts[i - 1] < starts[i]);
}

}  // namespace
}  // namespace aspects

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace aspects;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    AspectTable initial;
    init_table(initial);
    AspectTable table = initial;
    if (const Outcome parsed = parse_data_text(text, table); parsed.failed()) {
        check(!parsed.reason().empty());
        check(same_table(table, initial));
        check_report(text, false, table);
        return 0;
    }
    check_report(text, true, table);
    check(rounded_count(table) >= 0 && rounded_count(table) <= kMaxAspects);
    for (int slot = std::max(rounded_count(table), 0) + 1; slot < kSlotCount; ++slot)
        check(table.slots[slot] == kBlankRecord);
    check(table.slots[0] == kBlankRecord);

    check_round_trip(table);

    SilentTerminal terminal;
    Console con;
    con.terminal = &terminal;
    draw_main_screen(con, table);
    check_map_operations(table);
    return 0;
}
