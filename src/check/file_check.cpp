#include "check/file_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/aspect_table.h"
#include "data/data_text.h"
#include "notation/cp437.h"
#include "notation/notation.h"
#include "notation/text.h"
#include "orbmap/orb_map.h"

namespace aspects {

namespace {

constexpr const char* kEraseAndEnter = "E and entering the table again";

using Cells = std::set<int>;

bool is_blank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// Text of the file in a message, in double quotes: at most kQuoted characters of it,
// so that a line of a megabyte does not become a message of one.
constexpr std::size_t kQuoted = 64;
std::string quoted(std::string_view cp437) {
    if (cp437.size() > kQuoted)
        return "\"" + cp437_to_utf8(cp437.substr(0, kQuoted - 3)) + "...\"";
    return "\"" + cp437_to_utf8(cp437) + "\"";
}

// An angle as it is typed, DDD.MM: 60 degrees 20 minutes is "60.20".
std::string typed_angle(double degrees) {
    std::string shown = trim_spaces(degrees_to_text(degrees));
    std::replace(shown.begin(), shown.end(), ' ', '.');
    return degrees < 0 ? "-" + shown : shown;
}

// "degree 5", "degrees 5 to 9", "degrees 1 to 3, 7 and 9 to 12".
std::string degrees_text(const Cells& cells) {
    std::vector<std::string> runs;
    for (auto it = cells.begin(); it != cells.end();) {
        const int first = *it;
        int last = first;
        while (++it != cells.end() && *it == last + 1)
            last = *it;
        runs.push_back(first == last ? std::to_string(first)
                                     : std::to_string(first) + " to " + std::to_string(last));
    }
    std::string text = cells.size() == 1 ? "degree " : "degrees ";
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return text;
}

// "is" and "it" for one degree, "are" and "them" for more.
std::string_view are(const Cells& cells) {
    return cells.size() == 1 ? "is" : "are";
}
std::string them(const Cells& cells) {
    return cells.size() == 1 ? "it" : "them";
}

Cells covered(const CellRange& range) {
    Cells cells;
    for (int i = 1; i <= kMapCells; ++i)
        if (range.covers(i))
            cells.insert(i);
    return cells;
}

Cells minus(const Cells& a, const Cells& b) {
    Cells rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(rest, rest.end()));
    return rest;
}

Cells shared(const Cells& a, const Cells& b) {
    Cells both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

// "aspect 3 (TRI, value 120.00, orb 8.00: degrees 112 to 128)", by the record rules.
std::string aspect_text(const AspectTable& table, int slot) {
    const std::string& record = table.slots[static_cast<std::size_t>(slot)];
    const Angles angles = record_angles(record);
    const Cells cells = covered(aspect_range(angles));
    return "aspect " + std::to_string(slot) + " (" +
           cp437_to_utf8(trim_spaces(record_name(record))) + ", value " +
           typed_angle(angles.value) + ", orb " + typed_angle(angles.orb) + ": " +
           (cells.empty() ? "no degree" : degrees_text(cells)) + ")";
}

// The fields in the order read: the count, the listed records, the map, the nine
// pass-through lines.
std::string field_name(std::size_t index, int listed) {
    const std::size_t records = static_cast<std::size_t>(listed);
    if (index == 0)
        return "the count";
    if (index <= records)
        return "the record of aspect " + std::to_string(index);
    if (index == records + 1)
        return "the map";
    return "pass-through line " + std::to_string(index - records - 1);
}

// What a file that ends where the field at index should begin lacks.
std::string missing_from(std::size_t index, int listed) {
    const std::size_t records = static_cast<std::size_t>(listed);
    std::vector<std::string> parts;
    if (index < records)
        parts.push_back("the records of aspects " + std::to_string(index) +
                        (index + 1 == records ? " and " : " to ") + std::to_string(records));
    else if (index == records)
        parts.push_back("the record of aspect " + std::to_string(index));
    if (index <= records + 1)
        parts.push_back("the map");
    const std::size_t first_line = index <= records + 2 ? 1 : index - records - 1;
    parts.push_back(first_line == 1 ? "the nine pass-through lines"
                    : first_line == 9
                        ? "pass-through line 9"
                        : "pass-through lines " + std::to_string(first_line) + " to 9");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text + (parts.size() == 1 && first_line == 9 ? " is" : " are") + " missing";
}

// The load's refusal at the line where reading stopped; for a text that ended where a
// field should begin, which fields it lacks.
Finding refusal(const DataTextLayout& layout, const DataRefusal& refused) {
    std::string what = refused.reason;
    const auto& starts = layout.field_starts;
    if (layout.listed >= 0 && !starts.empty() && starts.back() >= layout.read_end)
        what += ": it ends where " + field_name(starts.size() - 1, layout.listed) + " should be; " +
                missing_from(starts.size() - 1, layout.listed);
    return {refused.line, what + "; the program will not start with it"};
}

// A record or the map is meant to be its whole line: the field rules end it at a comma
// (a quoted one at its closing double quote) and read on from there, so that what
// follows on the line is dropped or read as the next field. A comma or spaces alone
// after it change nothing.
void check_whole_line(std::string_view text, const DataTextLayout& layout, std::size_t index,
                      const std::string& field, const std::string& name,
                      std::vector<Finding>& findings) {
    const std::size_t start = layout.field_starts[index];
    const std::size_t end = std::min(text.find_first_of("\r\n", start), layout.read_end);
    const std::string_view line = text.substr(start, end - start);
    const bool in_quotes = line.starts_with("\"");
    std::string_view rest = line.substr(std::min(line.size(), field.size() + (in_quotes ? 2 : 0)));
    if (rest.starts_with(","))
        rest.remove_prefix(1);
    if (rest.find_first_not_of(' ') == std::string_view::npos)
        return;
    std::string what = "line " + std::to_string(line_at(text, start)) + " holds more than " + name +
                       ", " + quoted(field) + ": the field rules end it at " +
                       (in_quotes ? "its closing double quote" : "a comma");
    const std::size_t next = index + 1;
    if (next < layout.field_starts.size() && layout.field_starts[next] < end)
        what += " and read " +
                quoted(text.substr(layout.field_starts[next], end - layout.field_starts[next])) +
                " as " + field_name(next, layout.listed) +
                "; the next save writes each field on a line of its own";
    else
        what += " and drop " + quoted(rest) + ", which the next save leaves out";
    findings.push_back({line_at(text, start), what});
}

void check_records(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
                   std::vector<Finding>& findings) {
    for (int slot = 1; slot <= layout.listed; ++slot) {
        const std::string& record = table.slots[static_cast<std::size_t>(slot)];
        const std::string which = "the record of aspect " + std::to_string(slot);
        const int line = line_at(text, layout.field_starts[static_cast<std::size_t>(slot)]);
        const std::string remedy =
            "; changing aspect " + std::to_string(slot) + " (C) writes its record anew";
        check_whole_line(text, layout, static_cast<std::size_t>(slot), record, which, findings);
        if (record.size() != kRecordLength)
            findings.push_back({line, which + " has " + std::to_string(record.size()) +
                                          " characters, not 16, " + "so its fields read as " +
                                          aspect_text(table, slot) + ", type " +
                                          quoted(record_type(record)) + remedy});
        const std::string type = record_type(record);
        if (!is_aspect_type(type))
            findings.push_back(
                {line, which + " has the type " + quoted(type) + ", not 1 to 4" + remedy});
        const Angles angles = record_angles(record);
        if (!(angles.value >= 0 && angles.value <= kMaxStoredValue))
            findings.push_back({line, which + " has the value " + typed_angle(angles.value) +
                                          ", outside 0 to 180" + remedy});
        if (angles.orb < 0)
            findings.push_back(
                {line, which + " has a negative orb, " + typed_angle(angles.orb) + remedy});
    }
}

// The cells that the slot holds, as a change of it would free them.
Cells held_by(const AspectTable& table, int slot) {
    const std::string_view cells = map_cells(table.map);
    const std::string released = release_slot(table, slot);
    Cells held;
    for (std::size_t i = 0; i < cells.size() && i < released.size(); ++i)
        if (cells[i] != released[i])
            held.insert(static_cast<int>(i) + 1);
    return held;
}

std::string cells_text(std::string_view cells, const Cells& which) {
    std::string text;
    for (int i : which)
        if (static_cast<std::size_t>(i) <= cells.size())
            text += cells[static_cast<std::size_t>(i - 1)];
    return text;
}

// The degrees that every claim the slot's record stands for covers.
Cells surely_held(const AspectTable& table, int slot) {
    return covered(surely_covered(record_reach(table.slots[static_cast<std::size_t>(slot)])));
}

void check_map(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
               std::vector<Finding>& findings) {
    const std::size_t index = static_cast<std::size_t>(layout.listed) + 1;
    const int line = line_at(text, layout.field_starts[index]);
    const std::string& map = table.map;
    const std::string_view cells = map_cells(map);
    check_whole_line(text, layout, index, map, "the map", findings);
    if (map.size() < kMapCells) {
        Cells missing;
        for (int i = static_cast<int>(map.size()) + 1; i <= kMapCells; ++i)
            missing.insert(i);
        const bool one = missing.size() == 1;
        findings.push_back({line, "the map has " + std::to_string(map.size()) +
                                      " cells, not 180: " + degrees_text(missing) +
                                      (one ? " has none, and counts" : " have none, and count") +
                                      " as taken, so no aspect can claim " + them(missing) + "; " +
                                      kEraseAndEnter + " writes a whole map"});
    }
    if (map.size() > kMapCells)
        findings.push_back({line, "the map has " + std::to_string(map.size()) +
                                      " cells, not 180: those after the 180th stand for no "
                                      "degree, and the next change of an aspect cuts them off"});

    Cells unknown;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!is_map_cell(cells[i]))
            unknown.insert(static_cast<int>(i) + 1);
    if (!unknown.empty())
        findings.push_back({line, degrees_text(unknown) + " of the map " +
                                      (unknown.size() == 1 ? "holds " : "hold ") +
                                      quoted(cells_text(cells, unknown)) +
                                      ", which marks no aspect but counts as taken; " +
                                      kEraseAndEnter + " frees " + them(unknown)});

    // Who holds each cell, by the rule with which a change frees an aspect's cells.
    Cells accounted;
    std::array<Cells, kSlotCount> held;
    for (int slot = 1; slot <= kMaxAspects; ++slot) {
        const bool listed = slot <= layout.listed;
        if (!listed && cells.find(slot_char(slot)) == std::string_view::npos)
            continue;
        held[static_cast<std::size_t>(slot)] = held_by(table, slot);
        const Cells& mine = held[static_cast<std::size_t>(slot)];
        accounted.insert(mine.begin(), mine.end());
        if (listed || mine.empty())
            continue;
        std::string what =
            degrees_text(mine) + " of the map " + std::string(are(mine)) + " held by aspect " +
            std::to_string(slot) + ", which is not listed (the file lists " +
            std::to_string(layout.listed) + "), so no other aspect can claim " + them(mine) + "; ";
        what += slot == layout.listed + 1
                    ? "adding an aspect (A), which takes slot " + std::to_string(slot) +
                          ", frees " + them(mine) + ", or " + kEraseAndEnter
                    : std::string(kEraseAndEnter) + " frees " + them(mine);
        findings.push_back({line, what});
    }
    Cells stray;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if ((cells[i] == '*' || cells[i] == '+') && !accounted.contains(static_cast<int>(i) + 1))
            stray.insert(static_cast<int>(i) + 1);
    if (!stray.empty())
        findings.push_back(
            {line, degrees_text(stray) + " of the map " + (stray.size() == 1 ? "holds " : "hold ") +
                       quoted(cells_text(cells, stray)) +
                       ", the edge of a range that no aspect's cells account "
                       "for, and " +
                       (stray.size() == 1 ? "counts as taken; " : "count as taken; ") +
                       kEraseAndEnter + " frees " + them(stray)});

    for (int slot = 1; slot <= layout.listed; ++slot) {
        const std::string& record = table.slots[static_cast<std::size_t>(slot)];
        const RecordReach reach = record_reach(record);
        const Cells& mine = held[static_cast<std::size_t>(slot)];
        const std::string change = "changing aspect " + std::to_string(slot) + " (C)";
        // A cell its record's own precision cannot explain: no claim within its reach
        // puts that mark there.
        Cells outside;
        for (int i : mine)
            if (possible_marks(reach, slot, i).find(cells[static_cast<std::size_t>(i - 1)]) ==
                std::string::npos)
                outside.insert(i);
        if (!outside.empty())
            findings.push_back(
                {line, degrees_text(outside) + " of the map " + std::string(are(outside)) +
                           " marked for " + aspect_text(table, slot) +
                           ", outside its range, so no other aspect can claim " + them(outside) +
                           "; " + change + " frees " + them(outside) + ", or " + kEraseAndEnter});
        if (const Cells unmarked = minus(surely_held(table, slot), mine); !unmarked.empty()) {
            const std::string there = cells_text(cells, unmarked);
            findings.push_back(
                {line, degrees_text(unmarked) + " of " + aspect_text(table, slot) + " " +
                           std::string(are(unmarked)) + " not marked for it in the map" +
                           (there.empty() ? std::string(", which has no cells there")
                            : there.find_first_not_of('0') == std::string::npos
                                ? std::string(", which has them free")
                                : " (it holds " + quoted(there) + " there)") +
                           ", so the overlap rule does not keep other aspects off " +
                           them(unmarked) + "; " + change + " with the same angles marks " +
                           them(unmarked) + ", or " + kEraseAndEnter});
        }
    }
}

void check_overlaps(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
                    std::vector<Finding>& findings) {
    for (int later = 2; later <= layout.listed; ++later) {
        const Cells theirs = surely_held(table, later);
        for (int earlier = 1; earlier < later; ++earlier) {
            const Cells both = shared(surely_held(table, earlier), theirs);
            if (both.empty())
                continue;
            findings.push_back({line_at(text, layout.field_starts[static_cast<std::size_t>(later)]),
                                aspect_text(table, earlier) + " and " + aspect_text(table, later) +
                                    " share " + degrees_text(both) +
                                    ", which the overlap rule forbids; change one of them (C) " +
                                    "so that their orbs do not meet"});
        }
    }
}

void check_pass_through(std::string_view text, const DataTextLayout& layout,
                        std::vector<Finding>& findings) {
    const std::size_t first = static_cast<std::size_t>(layout.listed) + 2;
    std::set<int> lines;
    for (std::size_t i = first; i < layout.field_starts.size(); ++i)
        lines.insert(line_at(text, layout.field_starts[i]));
    if (!lines.empty() && lines.size() < kPassThroughLines)
        findings.push_back({*lines.begin(), "the nine pass-through fields stand on " +
                                                std::to_string(lines.size()) +
                                                (lines.size() == 1 ? " line" : " lines") +
                                                ", not one to a line; the next save writes "
                                                "each on a line of its own"});
    for (std::size_t i = layout.stop; i < layout.read_end; ++i)
        if (!is_blank(text[i])) {
            findings.push_back({line_at(text, i),
                                "text after the ninth pass-through line, which the suite's "
                                "programs never read; keep nothing there that they need"});
            break;
        }
}

}  // namespace

FileCheck check_data_text(std::string_view text) {
    FileCheck check;
    AspectTable table;
    init_table(table);
    DataTextLayout layout;
    if (const std::optional<DataRefusal> refused = read_data_text(text, table, layout)) {
        check.findings.push_back(refusal(layout, *refused));
        return check;
    }
    check.loaded = true;
    check.aspects = layout.listed;
    check_records(text, table, layout, check.findings);
    check_overlaps(text, table, layout, check.findings);
    check_map(text, table, layout, check.findings);
    check_pass_through(text, layout, check.findings);
    std::stable_sort(check.findings.begin(), check.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return check;
}

FileCheck check_data_file_at(FileStore& files, const std::string& path) {
    // The store's read is the start's, with its size and kind limits.
    const FileRead file = files.read(path);
    if (file.status != FileRead::Status::Read) {
        FileCheck check;
        check.findings.push_back({0, file.reason + "; the program will not start with it"});
        return check;
    }
    return check_data_text(file.text);
}

std::string format_check(std::string_view path, const FileCheck& check) {
    const std::string name(path);
    std::string report;
    for (const Finding& finding : check.findings)
        report += name + (finding.line > 0 ? ":" + std::to_string(finding.line) : "") + ": " +
                  finding.what + "\n";
    if (!check.loaded)
        return report + name + ": not loaded: the start refuses this file\n";
    const std::string listed =
        std::to_string(check.aspects) + (check.aspects == 1 ? " aspect" : " aspects");
    if (check.findings.empty())
        return report + name + ": sound: " + listed + ", and the map agrees with them\n";
    const std::size_t count = check.findings.size();
    return report + name + ": " + std::to_string(count) + (count == 1 ? " problem" : " problems") +
           " found (" + listed + ")\n";
}

}  // namespace aspects
