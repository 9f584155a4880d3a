#include "data/aspect_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "notation/notation.h"
#include "notation/whole.h"

namespace aspects {

namespace {

// The characters of a record from position `first` (counted from 1), at most `length`
// of them; whatever part of that field the text actually holds.
std::string_view field(std::string_view record, std::size_t first, std::size_t length) {
    if (record.size() < first)
        return {};
    return record.substr(first - 1, length);
}

}  // namespace

void init_table(AspectTable& table) {
    erase_all_aspects(table);
    for (std::string& line : table.pass_through)
        line.clear();
    table.after_pass_through.clear();
    table.saved = false;
    table.drive.clear();
}

void erase_all_aspects(AspectTable& table) {
    table.count = 0;
    for (std::string& slot : table.slots)
        slot = std::string(kBlankRecord);
    table.map = std::string(kMapCells, '0');
    table.claimed.fill(std::nullopt);
}

void take_loaded_aspects(AspectTable& table, double count, std::vector<std::string> records,
                         std::string map) {
    table.count = count;
    const auto listed = static_cast<std::size_t>(listed_slots(table));
    for (std::size_t slot = 1; slot <= listed; ++slot)
        table.slots[slot] =
            slot <= records.size() ? std::move(records[slot - 1]) : std::string(kBlankRecord);
    table.map = std::move(map);
    table.claimed.fill(std::nullopt);  // the map's cells are as the file has them
}

int listed_slots(const AspectTable& table) {
    return std::clamp(rounded_count(table), 0, kMaxAspects);
}

bool is_listed_slot(const AspectTable& table, int slot) {
    return slot >= 1 && slot <= listed_slots(table);
}

std::optional<int> slot_to_add(const AspectTable& table) {
    // Fifteen listed, or a count rounding above them, leave no slot to fill.
    if (rounded_count(table) >= kMaxAspects)
        return std::nullopt;
    return listed_slots(table) + 1;
}

std::string release_slot(const AspectTable& table, int slot) {
    if (slot < 1 || slot > kMaxAspects)
        return std::string(map_cells(table.map));
    if (const auto& claimed = table.claimed[static_cast<std::size_t>(slot)])
        return release_claim(table.map, *claimed);
    // A lone "+" at degree 1 is another listed slot's where that one's claim is known
    // to have taken it, or its record reaches inside degree 1 by more than the field
    // adds; only one range can hold the degree. Else it is this slot's, if its record
    // may have taken it.
    bool held_by_another = false;
    for (int other = 1; other <= listed_slots(table); ++other) {
        if (other == slot)
            continue;
        const auto& known = table.claimed[static_cast<std::size_t>(other)];
        held_by_another = held_by_another ||
                          (known ? claims_lone_plus_at_one(*known)
                                 : record_reaches_degree_one(record_angles(table.slots[other])));
    }
    return release_cells(table.map, slot,
                         record_angles(table.slots[static_cast<std::size_t>(slot)]),
                         !held_by_another);
}

StoreResult store_aspect(AspectTable& table, int slot, Angles typed, char type,
                         std::string_view name) {
    const bool adding = slot_to_add(table) == slot;
    if (!adding && !is_listed_slot(table, slot))
        return StoreResult::NotASlot;
    // The record keeps the angles only to its six-character fields; the map takes them
    // as typed, and the table keeps them so, for the release of the next change.
    std::optional<std::string> claimed = claim_cells(release_slot(table, slot), slot, typed);
    if (!claimed)
        return StoreResult::Overlap;
    if (adding)
        table.count = rounded_whole(table.count + 1) == slot ? table.count + 1 : slot;
    const auto index = static_cast<std::size_t>(slot);
    table.map = std::move(*claimed);
    table.claimed[index] = typed;
    table.slots[index] = make_record(typed, type, name);
    return StoreResult::Stored;
}

double round_as_written(double x) {
    // Taken as DATA1.SEQ writes it (16 significant digits), so that a save and a new
    // load list the same slots: 2.5000000000000004 is written " 2.5 ". A half goes to
    // the even neighbour.
    return std::isfinite(x) ? nearest_whole(text_to_number(number_text(x))) : x;
}

int rounded_whole(double x) {
    const double rounded = round_as_written(x);
    // Clamped first, so the conversion to int never sees a value it cannot hold.
    if (std::isnan(rounded))
        return 0;
    if (rounded < -1)
        return -1;
    if (rounded > kSlotCount)
        return kSlotCount;
    return static_cast<int>(rounded);
}

int rounded_count(const AspectTable& table) {
    return rounded_whole(table.count);
}

std::string_view record_value_field(std::string_view record) {
    return field(record, 8, 6);
}

std::string_view record_orb_field(std::string_view record) {
    return field(record, 1, 6);
}

double record_value(std::string_view record) {
    return text_to_number(record_value_field(record));
}

double record_orb(std::string_view record) {
    return text_to_number(record_orb_field(record));
}

std::string record_type(std::string_view record) {
    return std::string(field(record, 7, 1));
}

std::string record_name(std::string_view record) {
    if (record.size() <= 3)
        return std::string(record);
    return std::string(record.substr(record.size() - 3));
}

Angles record_angles(std::string_view record) {
    return {record_value(record), record_orb(record)};
}

RecordReach record_reach(std::string_view record) {
    return fields_reach(record_value_field(record), record_orb_field(record));
}

std::string make_record(Angles angles, char type, std::string_view name) {
    std::string record = degrees_to_field(angles.orb);
    record += type;
    record += angles.value == 0 ? std::string("000000") : degrees_to_field(angles.value);
    std::string padded(name.substr(0, 3));
    padded.resize(3, ' ');
    record += padded;
    return record;
}

}  // namespace aspects
