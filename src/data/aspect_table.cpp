#include "data/aspect_table.h"

#include <cmath>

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
    table.count = 0;
    for (std::string& slot : table.slots)
        slot = std::string(kBlankRecord);
    table.map = std::string(kMapCells, '0');
    table.claimed.fill(std::nullopt);
    for (std::string& line : table.pass_through)
        line.clear();
    table.after_pass_through.clear();
    table.saved = false;
    table.drive.clear();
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

double record_value(std::string_view record) {
    return text_to_number(field(record, 8, 6));
}

double record_orb(std::string_view record) {
    return text_to_number(field(record, 1, 6));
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
