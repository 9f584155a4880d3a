// The text of DATA1.SEQ: how its fields read into the AspectTable and how the table is
// written back as text. Pure: no file is touched here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "data/aspect_table.h"

namespace aspects {

// Reads DATA1.SEQ text into count, slots, map and pass-through lines. Returns the
// reason when the text begins with a byte order mark or with anything but a number
// (after spaces and line ends), ends before all its fields or lists more than 15
// aspects; the table is then unchanged.
[[nodiscard]] Outcome parse_data_text(std::string_view text, AspectTable& table);

// Where parse_data_text found the fields of a text, as offsets into it, for a report
// that names lines: the first character of each field in the order read (the count,
// the listed slots, the map, the pass-through lines), the rounded count once read, and
// the offset where reading stopped, at the end of the last field or at the refusal.
// The text read ends at its first Ctrl-Z (read_end).
struct DataTextLayout {
    std::vector<std::size_t> field_starts;
    int listed = -1;
    std::size_t stop = 0;
    std::size_t read_end = 0;
};

// The same reading, noting where each field stood.
[[nodiscard]] Outcome parse_data_text(std::string_view text, AspectTable& table,
                                      DataTextLayout& layout);

// The line (from 1) that holds the character at offset; a CR LF, a CR or an LF ends a
// line.
[[nodiscard]] int line_at(std::string_view text, std::size_t offset);

// The text of DATA1.SEQ for the table, every line ended by CR LF. Each field is
// written so that parse_data_text gives it back in its place: a slot text or the map
// in double quotes where it would not read back bare, a pass-through line without its
// leading spaces. Only what no field can hold is lost: a Ctrl-Z or line end in a
// pass-through line, a Ctrl-Z anywhere, and the double quotes of a text that needs them.
// A table read from a file thus reads back the same, and writes the same bytes again.
[[nodiscard]] std::string format_data_text(const AspectTable& table);

}  // namespace aspects
