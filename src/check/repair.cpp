/*
 * Works out what repairing the file's bytes would change and puts that into words, writing nothing
 * itself. plan_repair starts from the check's findings; if they blame neither the map nor the
 * count, it stops there. Otherwise it reads the table, claims every listed record's range on an
 * empty map and compares the result with the map the file held. format_repair_plan then turns the
 * finished plan into report lines, relying on the verdict to know which of its fields are filled.
 */
#include "check/repair.h"

#include <set>

#include "data/data_text.h"
#include "notation/cp437.h"
#include "notation/shown_name.h"
#include "notation/text.h"
#include "orbmap/orb_map.h"

namespace aspects {

namespace {

using Cells = std::set<int>;

// The degrees of the record's range, by the orb map's own rule.
Cells range_cells(const AspectTable& table, int slot) {
    const CellRange range =
        aspect_range(record_angles(table.slots[static_cast<std::size_t>(slot)]));
    Cells cells;
    for (int i = 1; i <= kMapCells; ++i)
        if (range.covers(i))
            cells.insert(i);
    return cells;
}

// Every pair of listed records whose ranges share a degree, in table order.
std::vector<std::string> overlapping_pairs(const AspectTable& table, AngleForm form) {
    std::vector<std::string> pairs;
    // Slots count from 1, so a table listing fewer than two records gives no pairs. With three
    // records the order is 1 and 2, 1 and 3, 2 and 3.
    const int listed = rounded_count(table);
    for (int later = 2; later <= listed; ++later)
        for (int earlier = 1; earlier < later; ++earlier) {
            Cells both;
            const Cells theirs = range_cells(table, later);
            for (int i : range_cells(table, earlier))
                if (theirs.contains(i))
                    both.insert(i);
            if (!both.empty())
                pairs.push_back(aspect_text(table, earlier, form)
                                    .append(" and ")
                                    .append(aspect_text(table, later, form))
                                    .append(" share ")
                                    .append(degrees_text(both)));
        }
    return pairs;
}

// The map claimed anew, record by record in table order; nothing where a claim meets a
// cell already taken.
std::optional<std::string> rebuilt_map(const AspectTable& table) {
    // One character per degree, with '0' for a free cell. Starting empty keeps the file's own map
    // from influencing the result.
    std::string map(kMapCells, '0');
    for (int slot = 1; slot <= rounded_count(table); ++slot) {
        // Each claim is made on the map left by the earlier ones, which is how two records sharing
        // a degree are caught.
        std::optional<std::string> claimed =
            claim_cells(map, slot, record_angles(table.slots[static_cast<std::size_t>(slot)]));
        if (!claimed)
            return std::nullopt;
        map = std::move(*claimed);
    }
    return map;
}

// Compares over the new map's length: a cell missing from a short old map counts as changed, with
// empty text before. From "00" to "0110" the changes are degree 2 ("0" to '1'), degree 3 (none to
// '1') and degree 4 (none to '0'). Extra old cells are not listed here; map_cut reports them.
std::vector<CellChange> changed_cells(std::string_view before, std::string_view after) {
    std::vector<CellChange> changes;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string old = i < before.size() ? std::string(1, before[i]) : std::string();
        if (old != std::string(1, after[i]))
            changes.push_back({static_cast<int>(i) + 1, old, after[i]});
    }
    return changes;
}

// "degrees 28 to 32, \"66666\" to \"00000\"" for each run of changed degrees that
// follow one another.
std::vector<std::string> change_runs(const std::vector<CellChange>& changes) {
    std::vector<std::string> runs;
    // The step is at the bottom, where i jumps to the end of the run. Changes at degrees 4, 5 and
    // 9 give one run for 4 to 5 and another for 9.
    for (std::size_t i = 0; i < changes.size();) {
        std::size_t end = i + 1;
        std::string before = changes[i].before;
        std::string after(1, changes[i].after);
        for (; end < changes.size() && changes[end].degree == changes[end - 1].degree + 1; ++end) {
            before += changes[end].before;
            after += changes[end].after;
        }
        const bool one = end == i + 1;
        // The old cells are raw bytes of the file, hence the conversion for display. They can be
        // fewer than the new ones when a run passes the end of a short map; "no cells" appears
        // only when the whole run lies beyond it.
        runs.push_back(
            joined({one ? "degree " : "degrees ", std::to_string(changes[i].degree),
                    one ? "" : " to ", one ? "" : std::to_string(changes[end - 1].degree), ", ",
                    before.empty() ? "no cells" : "\"", before.empty() ? "" : cp437_to_utf8(before),
                    before.empty() ? "" : "\"", " to \"", after, "\""}));
        i = end;
    }
    return runs;
}

}  // namespace

RepairPlan plan_repair(std::string_view text, AngleForm form) {
    RepairPlan plan;
    plan.check = check_data_text(text, form);
    // Other findings do not matter here: a file that loads is Sound for the repair even when the
    // check lists problems with it.
    if (!plan.check.map_disagrees && !plan.check.records_found) {
        plan.verdict =
            plan.check.loaded ? RepairPlan::Verdict::Sound : RepairPlan::Verdict::Refused;
        return plan;
    }
    init_table(plan.table);
    DataTextLayout layout;
    // The count found by the check replaces the file's own for this reading, so the records and
    // the map line are located by it.
    const Outcome read =
        plan.check.records_found
            ? read_data_text_listing(text, plan.table, layout, *plan.check.records_found)
            : read_data_text(text, plan.table, layout);
    // A reading can succeed without locating a map, so this must come before layout.map is
    // dereferenced below.
    if (read.failed() || !layout.map) {
        plan.verdict = RepairPlan::Verdict::Refused;
        return plan;
    }
    plan.count_set = plan.check.records_found;
    plan.map_line = line_at(text, layout.map->start);
    const std::optional<std::string> map = rebuilt_map(plan.table);
    if (!map) {
        plan.overlaps = overlapping_pairs(plan.table, form);
        plan.verdict = RepairPlan::Verdict::Overlapping;
        return plan;
    }
    // Both comparisons need the file's old map, so they come before the table takes the new one.
    plan.changes = changed_cells(plan.table.map, *map);
    plan.map_cut = plan.table.map.size() > map->size();
    plan.table.map = *map;
    // A map of 183 cells whose first 180 are right has no changes, yet is Repairable because the
    // extra three are cut.
    plan.verdict = plan.changes.empty() && !plan.map_cut && !plan.count_set
                       ? RepairPlan::Verdict::Sound
                       : RepairPlan::Verdict::Repairable;
    return plan;
}

std::string format_repair_plan(std::string_view path, const RepairPlan& plan) {
    const std::string name = shown_name(path);
    std::string report = format_findings(path, plan.check);
    // The map's line is still 0 where the plan ended early, so this prefix is used only for
    // overlaps and repairs, which come after it is set.
    std::string at = name;
    at.append(":").append(std::to_string(plan.map_line)).append(": ");
    const char* last = nullptr;
    switch (plan.verdict) {
        case RepairPlan::Verdict::Sound:
            last = "nothing to repair";
            break;
        case RepairPlan::Verdict::Refused:
            last = "cannot be repaired: the start refuses it, whatever the count";
            break;
        case RepairPlan::Verdict::Overlapping:
            for (const std::string& pair : plan.overlaps)
                report.append(at).append(pair).append(
                    ", which no map can hold; change one of them (C) first\n");
            last = "cannot be repaired: records share degrees";
            break;
        case RepairPlan::Verdict::Repairable:
            break;
    }
    // Only a Repairable plan leaves this null and goes on to the list of changes.
    if (last != nullptr)
        return report.append(name).append(": ").append(last).append("\n");
    if (plan.count_set)
        report.append(name)
            .append(":1: the count becomes ")
            .append(std::to_string(*plan.count_set))
            .append("\n");
    for (const std::string& run : change_runs(plan.changes))
        report.append(at).append("the map at ").append(run).append("\n");
    if (plan.map_cut)
        report.append(at).append("the map's cells after the 180th are cut off\n");
    return report;
}

}  // namespace aspects
