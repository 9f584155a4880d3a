#include "check/file_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/aspect_table.h"
#include "data/data_text.h"
#include "notation/cp437.h"
#include "notation/notation.h"
#include "notation/shown_name.h"
#include "notation/text.h"
#include "orbmap/orb_map.h"

namespace aspects {

namespace {

// The way back to a map that agrees with the records, whatever else is wrong with it.
constexpr const char* kRebuild = "aspects --repair rebuilds the map from the records";

using Cells = std::set<int>;

// A finding of the parts given, joined; a note where `note`.
void add(std::vector<Finding>& findings, int line, std::initializer_list<std::string_view> parts,
         bool note = false) {
    findings.push_back({line, joined(parts), note});
}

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

// A field of the file by what it holds: the count, a record (of aspect `number`), the
// map or a pass-through field (`number` 1 to 9).
struct FieldRef {
    enum class Kind { Count, Record, Map, PassThrough };
    Kind kind = Kind::Count;
    int number = 0;
};

std::string field_name(FieldRef field) {
    switch (field.kind) {
        case FieldRef::Kind::Count:
            return "the count";
        case FieldRef::Kind::Record:
            return "the record of aspect " + std::to_string(field.number);
        case FieldRef::Kind::Map:
            return "the map";
        case FieldRef::Kind::PassThrough:
            break;
    }
    return "pass-through line " + std::to_string(field.number);
}

// The field read after this one, for a file that lists `listed` records.
FieldRef next_field(FieldRef field, int listed) {
    switch (field.kind) {
        case FieldRef::Kind::Count:
            return listed > 0 ? FieldRef{FieldRef::Kind::Record, 1} : FieldRef{FieldRef::Kind::Map};
        case FieldRef::Kind::Record:
            return field.number < listed ? FieldRef{FieldRef::Kind::Record, field.number + 1}
                                         : FieldRef{FieldRef::Kind::Map};
        case FieldRef::Kind::Map:
            return {FieldRef::Kind::PassThrough, 1};
        case FieldRef::Kind::PassThrough:
            break;
    }
    return {FieldRef::Kind::PassThrough, field.number + 1};
}

// The first field the layout lacks, where the text ended before it.
FieldRef first_missing(const DataTextLayout& layout) {
    const int records = static_cast<int>(layout.records.size());
    if (records < layout.listed)
        return {FieldRef::Kind::Record, records + 1};
    if (!layout.map)
        return {FieldRef::Kind::Map};
    return {FieldRef::Kind::PassThrough, static_cast<int>(layout.pass_through.size()) + 1};
}

// What a file that ends where `missing` should begin lacks.
std::string missing_from(FieldRef missing, int listed) {
    std::vector<std::string> parts;
    const bool record = missing.kind == FieldRef::Kind::Record;
    if (record && missing.number < listed)
        parts.push_back("the records of aspects " + std::to_string(missing.number) +
                        (missing.number + 1 == listed ? " and " : " to ") + std::to_string(listed));
    else if (record)
        parts.push_back("the record of aspect " + std::to_string(missing.number));
    if (missing.kind != FieldRef::Kind::PassThrough)
        parts.push_back("the map");
    const int first_line = missing.kind == FieldRef::Kind::PassThrough ? missing.number : 1;
    parts.push_back(first_line == 1 ? "the nine pass-through lines"
                    : first_line == 9
                        ? "pass-through line 9"
                        : "pass-through lines " + std::to_string(first_line) + " to 9");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ").append(parts[i]);
    return text.append(parts.size() == 1 && first_line == 9 ? " is" : " are").append(" missing");
}

// The load's refusal at the line where reading stopped; for a text that ended where a
// field should begin, which fields it lacks.
Finding refusal(const DataTextLayout& layout, const Outcome& refused) {
    std::string what = refused.reason();
    if (layout.listed >= 0 && layout.ended_early) {
        const FieldRef missing = first_missing(layout);
        what.append(": it ends where ")
            .append(field_name(missing))
            .append(" should be; ")
            .append(missing_from(missing, layout.listed));
    }
    return {layout.refusal_line, what.append("; the program will not start with it")};
}

// The text of a quoted field that the field rules drop: what stands after its closing
// double quote up to the comma or line end that ends it, spaces aside; empty for a
// field without quotes.
std::string_view dropped_after_quote(std::string_view text, const FieldPlace& span) {
    if (span.start >= text.size() || text[span.start] != '"')
        return {};
    const std::size_t close = text.find('"', span.start + 1);
    if (close == std::string_view::npos || close >= span.end)
        return {};
    std::string_view rest = text.substr(close + 1, span.end - close - 1);
    while (!rest.empty() && (rest.back() == ',' || is_blank(rest.back())))
        rest.remove_suffix(1);
    return rest.find_first_not_of(' ') == std::string_view::npos ? std::string_view() : rest;
}

// A record or the map is meant to be its whole line: the field rules end it at a comma
// (a quoted one at its closing double quote) and read on from there. Text they drop
// after a closing quote is lost by the next save, a problem; a next field on the same
// line is read as the suite reads it, and the next save writes each field on a line
// of its own, a note. A comma or spaces alone after it change nothing.
void check_whole_line(std::string_view text, const DataTextLayout& layout, FieldRef which,
                      const FieldPlace& span, const std::optional<FieldPlace>& next,
                      const std::string& field, std::vector<Finding>& findings) {
    const std::size_t end = std::min(text.find_first_of("\r\n", span.start), layout.read_end);
    const int line = line_at(text, span.start);
    const std::string head =
        joined({"line ", std::to_string(line), " holds more than ", field_name(which), ", ",
                quoted(field), ": the field rules end it at "});
    if (const std::string_view dropped = dropped_after_quote(text, span); !dropped.empty()) {
        add(findings, line,
            {head, "its closing double quote and drop ", quoted(dropped),
             ", which the next save leaves out"});
        return;
    }
    if (next && next->start < end)
        add(findings, line,
            {head, "a comma and read ", quoted(text.substr(next->start, end - next->start)), " as ",
             field_name(next_field(which, layout.listed)),
             "; the next save writes each field on a line of its own"},
            true);
}

// What a change of the aspect's record needs first where the map disagrees with the
// records: a change claims the new range against the map as it stands.
std::string change_writes_anew(int slot, bool map_disagrees) {
    return joined({"; ", map_disagrees ? "once aspects --repair has rebuilt the map, " : "",
                   "changing aspect ", std::to_string(slot), " (C) writes its record anew"});
}

void check_records(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
                   bool map_disagrees, AngleForm form, std::vector<Finding>& findings) {
    for (int slot = 1; slot <= layout.listed; ++slot) {
        const std::string& record = table.slots[static_cast<std::size_t>(slot)];
        const FieldRef which{FieldRef::Kind::Record, slot};
        const FieldPlace& span = layout.records[static_cast<std::size_t>(slot - 1)];
        const int line = line_at(text, span.start);
        const std::string name = field_name(which);
        const std::string remedy = change_writes_anew(slot, map_disagrees);
        const std::optional<FieldPlace> next =
            slot < layout.listed ? std::optional(layout.records[static_cast<std::size_t>(slot)])
                                 : layout.map;
        check_whole_line(text, layout, which, span, next, record, findings);
        const std::string type = record_type(record);
        if (record.size() != kRecordLength)
            add(findings, line,
                {name, " has ", std::to_string(record.size()),
                 " characters, not 16, so its fields read as ", aspect_text(table, slot, form),
                 ", type ", quoted(type), remedy});
        if (!is_aspect_type(type))
            add(findings, line, {name, " has the type ", quoted(type), ", not 1 to 4", remedy});
        const Angles angles = record_angles(record);
        if (!(angles.value >= 0 && angles.value <= kMaxStoredValue))
            add(findings, line,
                {name, " has the value ", angle_text(angles.value, form), ", outside 0 to 180",
                 remedy});
        if (angles.orb < 0)
            add(findings, line,
                {name, " has a negative orb, ", angle_text(angles.orb, form), remedy});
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

// "holds" for one degree, "hold" for more.
std::string holds(const Cells& cells) {
    return cells.size() == 1 ? "holds " : "hold ";
}

// The degrees that every claim the slot's record stands for covers.
Cells surely_held(const AspectTable& table, int slot) {
    return covered(surely_covered(record_reach(table.slots[static_cast<std::size_t>(slot)])));
}

// What the check of the map looks at: the map's line and cells, and who holds each
// cell by the rule with which a change frees an aspect's cells.
struct MapView {
    const AspectTable& table;
    const DataTextLayout& layout;
    AngleForm form;
    int line = 0;
    std::string_view cells;
    std::array<Cells, kSlotCount> held{};
    Cells accounted;  // the cells some aspect holds
};

void check_map_length(const MapView& view, std::vector<Finding>& findings) {
    const std::size_t size = view.table.map.size();
    if (size < kMapCells) {
        Cells missing;
        for (int i = static_cast<int>(size) + 1; i <= kMapCells; ++i)
            missing.insert(i);
        const bool one = missing.size() == 1;
        add(findings, view.line,
            {"the map has ", std::to_string(size), " cells, not 180: ", degrees_text(missing),
             one ? " has none, and counts" : " have none, and count",
             " as taken, so no aspect can claim ", them(missing), "; ", kRebuild});
    }
    if (size > kMapCells)
        add(findings, view.line,
            {"the map has ", std::to_string(size),
             " cells, not 180: those after the 180th stand for no degree, and the next change "
             "of an aspect cuts them off"});
}

// Characters that are no map cell, which count as taken.
void check_unknown_cells(const MapView& view, std::vector<Finding>& findings) {
    Cells unknown;
    for (std::size_t i = 0; i < view.cells.size(); ++i)
        if (!is_map_cell(view.cells[i]))
            unknown.insert(static_cast<int>(i) + 1);
    if (!unknown.empty())
        add(findings, view.line,
            {degrees_text(unknown), " of the map ", holds(unknown),
             quoted(cells_text(view.cells, unknown)),
             ", which marks no aspect but counts as taken; ", kRebuild});
}

// Fills in who holds each cell; cells held by an aspect the file does not list.
void check_unlisted_holders(MapView& view, std::vector<Finding>& findings) {
    for (int slot = 1; slot <= kMaxAspects; ++slot) {
        const bool listed = slot <= view.layout.listed;
        if (!listed && view.cells.find(slot_char(slot)) == std::string_view::npos)
            continue;
        Cells& mine = view.held[static_cast<std::size_t>(slot)];
        mine = held_by(view.table, slot);
        view.accounted.insert(mine.begin(), mine.end());
        if (listed || mine.empty())
            continue;
        add(findings, view.line,
            {degrees_text(mine), " of the map ", are(mine), " held by aspect ",
             std::to_string(slot), ", which is not listed (the file lists ",
             std::to_string(view.layout.listed), "), so no other aspect can claim ", them(mine),
             "; ", kRebuild});
    }
}

// Edge marks that no aspect's cells account for.
void check_stray_edges(const MapView& view, std::vector<Finding>& findings) {
    Cells stray;
    for (std::size_t i = 0; i < view.cells.size(); ++i)
        if ((view.cells[i] == '*' || view.cells[i] == '+') &&
            !view.accounted.contains(static_cast<int>(i) + 1))
            stray.insert(static_cast<int>(i) + 1);
    if (!stray.empty())
        add(findings, view.line,
            {degrees_text(stray), " of the map ", holds(stray),
             quoted(cells_text(view.cells, stray)),
             ", the edge of a range that no aspect's cells account for, and ",
             stray.size() == 1 ? "counts" : "count", " as taken; ", kRebuild});
}

// Each listed aspect's cells against its record: marks its record's precision cannot
// explain, and degrees of its range the map does not mark for it.
void check_listed_cells(const MapView& view, std::vector<Finding>& findings) {
    for (int slot = 1; slot <= view.layout.listed; ++slot) {
        const RecordReach reach = record_reach(view.table.slots[static_cast<std::size_t>(slot)]);
        const Cells& mine = view.held[static_cast<std::size_t>(slot)];
        const std::string aspect = aspect_text(view.table, slot, view.form);
        // A cell its record's own precision cannot explain: no claim within its reach
        // puts that mark there.
        Cells outside;
        for (int i : mine)
            if (possible_marks(reach, slot, i).find(view.cells[static_cast<std::size_t>(i - 1)]) ==
                std::string::npos)
                outside.insert(i);
        if (!outside.empty())
            add(findings, view.line,
                {degrees_text(outside), " of the map ", are(outside), " marked for ", aspect,
                 ", outside its range, so no other aspect can claim ", them(outside), "; ",
                 kRebuild});
        const Cells unmarked = minus(surely_held(view.table, slot), mine);
        if (unmarked.empty())
            continue;
        const std::string there = cells_text(view.cells, unmarked);
        const bool free = there.find_first_not_of('0') == std::string::npos;
        add(findings, view.line,
            {degrees_text(unmarked), " of ", aspect, " ", are(unmarked),
             " not marked for it in the map",
             there.empty() ? ", which has no cells there"
             : free        ? ", which has them free"
                           : " (it holds ",
             there.empty() || free ? "" : quoted(there), there.empty() || free ? "" : " there)",
             ", so the overlap rule does not keep other aspects off ", them(unmarked), "; ",
             kRebuild});
    }
}

// The map against the records, by kind of finding: each is a reason to rebuild it.
void check_map(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
               AngleForm form, std::vector<Finding>& findings) {
    MapView view{table, layout, form, line_at(text, layout.map->start), map_cells(table.map),
                 {},    {}};
    check_map_length(view, findings);
    check_unknown_cells(view, findings);
    check_unlisted_holders(view, findings);
    check_stray_edges(view, findings);
    check_listed_cells(view, findings);
}

void check_overlaps(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
                    AngleForm form, std::vector<Finding>& findings) {
    for (int later = 2; later <= layout.listed; ++later) {
        const Cells theirs = surely_held(table, later);
        for (int earlier = 1; earlier < later; ++earlier) {
            const Cells both = shared(surely_held(table, earlier), theirs);
            if (both.empty())
                continue;
            add(findings, line_at(text, layout.records[static_cast<std::size_t>(later - 1)].start),
                {aspect_text(table, earlier, form), " and ", aspect_text(table, later, form),
                 " share ", degrees_text(both),
                 ", which the overlap rule forbids; change one of them (C) so that their orbs do "
                 "not meet"});
        }
    }
}

void check_pass_through(std::string_view text, const AspectTable& table,
                        const DataTextLayout& layout, std::vector<Finding>& findings) {
    std::set<int> lines;
    for (const FieldPlace& span : layout.pass_through)
        lines.insert(line_at(text, span.start));
    if (layout.pass_through_by_fields)
        add(findings, *lines.begin(),
            {"the nine pass-through fields stand on ", std::to_string(lines.size()),
             lines.size() == 1 ? " line" : " lines",
             ", not one to a line; the next save writes each on a line of its own"},
            true);
    // By the field rules, what a quoted field drops, and a line end inside its quotes,
    // which a line cannot hold; read line by line, each line is kept whole.
    for (std::size_t i = 0; layout.pass_through_by_fields && i < layout.pass_through.size(); ++i) {
        const FieldPlace& span = layout.pass_through[i];
        const int line = line_at(text, span.start);
        const std::string name = "pass-through field " + std::to_string(i + 1);
        if (const std::string_view dropped = dropped_after_quote(text, span); !dropped.empty())
            add(findings, line,
                {name, ", ", quoted(table.pass_through[i]),
                 ", ends at its closing double quote: the field rules drop ", quoted(dropped),
                 ", which the next save leaves out"});
        const std::size_t close =
            text[span.start] == '"' ? text.find('"', span.start + 1) : std::string_view::npos;
        const std::string_view inside = close == std::string_view::npos
                                            ? std::string_view()
                                            : text.substr(span.start, close - span.start);
        if (inside.find_first_of("\r\n") != std::string_view::npos)
            add(findings, line,
                {name,
                 " holds a line end inside its double quotes, which a line cannot hold: the "
                 "next save leaves it out and joins the field's lines"});
    }
    for (std::size_t i = layout.stop; i < layout.read_end; ++i)
        if (!is_blank(text[i])) {
            findings.push_back({line_at(text, i),
                                "text after the ninth pass-through line, which the suite's "
                                "programs never read; the next save keeps it",
                                true});
            break;
        }
    const std::string_view after_end = text.substr(std::min(layout.read_end + 1, text.size()));
    if (layout.read_end < text.size() &&
        after_end.find_first_not_of(" \r\n\x1a") != std::string_view::npos)
        findings.push_back({line_at(text, layout.read_end),
                            "text after a Ctrl-Z, which ends the file for every reader; the "
                            "next save leaves it out",
                            true});
}

// The findings by line, those of one line in the order found: an insertion sort, as
// a report holds a few dozen at most, and one that keeps the program small.
void in_line_order(std::vector<Finding>& findings) {
    for (std::size_t i = 1; i < findings.size(); ++i)
        for (std::size_t k = i; k > 0 && findings[k].line < findings[k - 1].line; --k)
            std::swap(findings[k], findings[k - 1]);
}

// A count with text after its number ("6abc") reads as the number, and the next save
// writes the number alone.
void check_count_text(std::string_view text, const AspectTable& table, const DataTextLayout& layout,
                      std::vector<Finding>& findings) {
    std::string_view field =
        text.substr(layout.count->start, layout.count->end - layout.count->start);
    if (field.ends_with(","))
        field.remove_suffix(1);
    if (number_prefix_length(field) < field.size())
        add(findings, line_at(text, layout.count->start),
            {"the count ", quoted(field), " reads as ", trim_spaces(number_text(table.count)),
             "; the next save writes ", quoted(number_item(table.count))},
            true);
}

// The count against the records: where the records run on past it, or stop short of
// it, the map line is a record or a pass-through line, and every finding after it
// would be a misreading.
std::optional<Finding> check_count(std::string_view text, const DataTextLayout& layout, int found) {
    if (!layout.count)
        return std::nullopt;
    // The count as the file writes it: "-3" where it lists fewer than none.
    const std::string_view count =
        text.substr(layout.count->start, layout.count->end - layout.count->start);
    const std::string records = std::to_string(found);
    return Finding{
        line_at(text, layout.count->start),
        joined({"the count of aspects does not match the records: ", records,
                found == 1 ? " record stands" : " records stand", " before the map, not ",
                count.substr(0, number_prefix_length(count)),
                "; aspects --repair sets the count to ", records, " and rebuilds the map"})};
}

}  // namespace

// "degree 5", "degrees 5 to 9", "degrees 1 to 3, 7 and 9 to 12".
std::string degrees_text(const std::set<int>& cells) {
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
        text.append(i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ").append(runs[i]);
    return text;
}

// "aspect 3 (TRI, value 120.00, orb 8.00: degrees 112 to 128)", by the record rules.
std::string angle_text(double degrees, AngleForm form) {
    std::string shown = trim_spaces(degrees_to_text(degrees));
    if (form == AngleForm::Signs)
        shown.replace(shown.find(' '), 1, "\u00B0").append("\u2032");
    return degrees < 0 ? "-" + shown : shown;
}

std::string aspect_text(const AspectTable& table, int slot, AngleForm form) {
    const std::string& record = table.slots[static_cast<std::size_t>(slot)];
    const Angles angles = record_angles(record);
    const Cells cells = covered(aspect_range(angles));
    return joined({"aspect ", std::to_string(slot), " (",
                   cp437_to_utf8(trim_spaces(record_name(record))), ", value ",
                   angle_text(angles.value, form), ", orb ", angle_text(angles.orb, form), ": ",
                   cells.empty() ? "no degree" : degrees_text(cells), ")"});
}

FileCheck check_data_text(std::string_view text, AngleForm form) {
    FileCheck check;
    AspectTable table;
    init_table(table);
    DataTextLayout layout;
    const Outcome read = read_data_text(text, table, layout);
    check.records_found = records_before_map(text);
    if (check.records_found)
        check.findings.push_back(*check_count(text, layout, *check.records_found));
    if (read.failed()) {
        check.findings.push_back(refusal(layout, read));
        return check;
    }
    check.loaded = true;
    check.aspects = layout.listed;
    if (check.records_found)
        return check;
    std::vector<Finding> map_findings;
    check_map(text, table, layout, form, map_findings);
    check.map_disagrees = !map_findings.empty();
    const std::optional<FieldPlace> after_map =
        layout.pass_through.empty() ? std::nullopt : std::optional(layout.pass_through[0]);
    check_whole_line(text, layout, {FieldRef::Kind::Map}, *layout.map, after_map, table.map,
                     check.findings);
    check_records(text, table, layout, check.map_disagrees, form, check.findings);
    check_overlaps(text, table, layout, form, check.findings);
    check.findings.insert(check.findings.end(), map_findings.begin(), map_findings.end());
    check_count_text(text, table, layout, check.findings);
    check_pass_through(text, table, layout, check.findings);
    in_line_order(check.findings);
    return check;
}

FileCheck unreadable_check(const std::string& reason) {
    FileCheck check;
    check.findings.push_back({0, reason + "; the program will not start with it"});
    return check;
}

FileCheck check_data_file_at(FileStore& files, const std::string& path, AngleForm form) {
    // The store's read is the start's, with its size and kind limits.
    const FileRead file = files.read(path);
    if (file.status != FileRead::Status::Read)
        return unreadable_check(file.reason);
    return check_data_text(file.text, form);
}

std::string format_findings(std::string_view path, const FileCheck& check) {
    const std::string name = shown_name(path);
    std::string report;
    for (const Finding& finding : check.findings)
        report.append(name)
            .append(finding.line > 0 ? ":" : "")
            .append(finding.line > 0 ? std::to_string(finding.line) : "")
            .append(": ")
            .append(finding.note ? "note: " : "")
            .append(finding.what)
            .append("\n");
    return report;
}

std::string format_check(std::string_view path, const FileCheck& check) {
    const std::string name = shown_name(path);
    std::string report = format_findings(path, check);
    report.append(name);
    if (!check.loaded)
        return report.append(": not loaded: the start refuses this file\n");
    const std::string listed =
        joined({std::to_string(check.aspects), check.aspects == 1 ? " aspect" : " aspects"});
    const std::size_t notes = static_cast<std::size_t>(std::count_if(
        check.findings.begin(), check.findings.end(), [](const Finding& f) { return f.note; }));
    const std::size_t problems = check.findings.size() - notes;
    const std::string noted =
        notes == 0 ? "" : joined({std::to_string(notes), notes == 1 ? " note" : " notes"});
    if (problems == 0)
        return report.append(": sound: ")
            .append(listed)
            .append(", and the map agrees with them")
            .append(notes == 0 ? "" : " (")
            .append(noted)
            .append(notes == 0 ? "\n" : ")\n");
    return report.append(": ")
        .append(std::to_string(problems))
        .append(problems == 1 ? " problem found" : " problems found")
        .append(notes == 0 ? "" : ", and ")
        .append(noted)
        .append(" (")
        .append(listed)
        .append(")\n");
}

}  // namespace aspects
