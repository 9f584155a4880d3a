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

// Reads DATA1.SEQ text into count, slots, map, pass-through lines and the text after
// them. Refused, with the table unchanged: a text that begins with a byte order mark
// or with anything but a number (after spaces and line ends), a count that lists more
// than 15 aspects or fewer than none, a map line that holds anything but map cells
// and trailing spaces (a record or a settings line, when the count does not match
// the records), and a text that ends before all its fields. The nine fields after
// the map are read line by line, or by the field rules where fewer lines hold them;
// a field so read is held as the line that gives it back by both readings, in double
// quotes where it needs them. A refusal's reason says why the text is not read as
// DATA1.SEQ.
[[nodiscard]] Outcome parse_data_text(std::string_view text, AspectTable& table);

// Where one field stood in the text: its first character, past the spaces and line
// ends skipped before it, and the offset where reading went on after it (past the
// comma that ended it, or at its line end).
struct FieldPlace {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Where parse_data_text found the fields of a text, as offsets into it, for a report
// that names lines: the count, each listed record, the map and each pass-through
// field, as far as they were read; the rounded count once read; whether the nine
// fields were read by the field rules, several to a line, rather than line by line;
// whether the text ended where a field should begin; the offset where reading
// stopped, at the end of the last field or at the refusal; and for a refusal the line
// where reading stopped (from 1, a CR LF, a lone CR or a lone LF ending a line). The
// text read ends at its first Ctrl-Z (read_end).
struct DataTextLayout {
    std::optional<FieldPlace> count;
    int listed = -1;
    std::vector<FieldPlace> records;
    std::optional<FieldPlace> map;
    std::vector<FieldPlace> pass_through;
    bool pass_through_by_fields = false;
    bool ended_early = false;
    std::size_t stop = 0;
    std::size_t read_end = 0;
    int refusal_line = 0;  // 0 when the text was read
};

// The same reading, noting where each field stood.
[[nodiscard]] Outcome read_data_text(std::string_view text, AspectTable& table,
                                     DataTextLayout& layout);

// The same reading with the count taken to list `listed` records, whatever the file's
// count field says; the table's count becomes `listed`.
[[nodiscard]] Outcome read_data_text_listing(std::string_view text, AspectTable& table,
                                             DataTextLayout& layout, int listed);

// Where the count plainly disagrees with the records, the number of records that
// stand before the map: read with the file's count, the text is refused or the field
// read as the map is no map of 180 cells, while read with this count (of 0 to 15, the
// nearest to the file's where several would do) it loads with one. Nothing where the
// file's count gives a map of 180 cells, where its count is not read, or where no
// other count does better.
[[nodiscard]] std::optional<int> records_before_map(std::string_view text);

// The line of the text that the byte at pos stands on, counted from 1; a CR LF, a
// lone CR and a lone LF each end one line. Past the end, the last byte's line.
[[nodiscard]] int line_at(std::string_view text, std::size_t pos);

// The text of DATA1.SEQ for the table, every line ended by CR LF. Each field is
// written so that parse_data_text gives it back in its place: a slot text or the map
// in double quotes where it would not read back bare, a pass-through line without its
// leading spaces; then the text that followed the ninth line, as it was read. Only
// what no field can hold is lost: a Ctrl-Z or line end in a pass-through line, a
// Ctrl-Z anywhere, and the double quotes of a text that needs them. A table read from
// a file thus reads back the same, and writes the same bytes again.
[[nodiscard]] std::string format_data_text(const AspectTable& table);

}  // namespace aspects
