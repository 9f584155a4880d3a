#include "data/data_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "notation/cp437.h"
#include "notation/notation.h"

namespace aspects {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z: a DOS text file ends at the first one
constexpr std::string_view kEmptyQuoted = "\"\"";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The reasons a text is refused, each written here once.
constexpr const char* kEndsEarly = "the file ends before all its fields are read";
constexpr const char* kBeginsWithMark = "begins with a byte order mark";
constexpr const char* kNoCount = "does not begin with the count of aspects";

// Says how many aspects the file lists, in the file's own words, and how many fit:
// "the file lists 16 aspects; 15 fit", "the file lists -3 aspects; 0 to 15 fit".
std::string count_message(std::string_view count_text, bool too_many) {
    return "the file lists " + std::string(count_text) + " aspects; " + (too_many ? "" : "0 to ") +
           std::to_string(kMaxAspects) + " fit";
}

// Says which line was read as the map, and the likely cause.
std::string not_a_map_message(int line, std::string_view count_text) {
    return "line " + std::to_string(line) + " is not an orb map; the count of aspects (" +
           std::string(count_text) + ") may not match the records";
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// The file's text, read field by field from the front.
struct FieldReader {
    std::string_view text;
    std::size_t pos = 0;

    bool at_end() const { return pos >= text.size(); }
    char peek() const { return text[pos]; }
};

// Moves past one line end (CR LF, CR or LF) where the reader stands on one.
void skip_line_end(FieldReader& in) {
    if (!in.at_end() && in.peek() == '\r')
        ++in.pos;
    if (!in.at_end() && in.peek() == '\n')
        ++in.pos;
}

// Before any field, spaces and line ends are skipped. False when the text ends there.
bool skip_to_field(FieldReader& in) {
    while (!in.at_end() && (in.peek() == ' ' || is_line_end(in.peek())))
        ++in.pos;
    return !in.at_end();
}

// Moves to the next comma or line end (or space, where a space ends the field too), and
// past the comma if it is one. Gives what it moved over.
std::string_view take_to_separator(FieldReader& in, bool space_ends = false) {
    std::size_t start = in.pos;
    while (!in.at_end() && in.peek() != ',' && !is_line_end(in.peek()) &&
           !(space_ends && in.peek() == ' '))
        ++in.pos;
    std::string_view taken = in.text.substr(start, in.pos - start);
    if (!in.at_end() && in.peek() == ',')
        ++in.pos;
    return taken;
}

// A number runs to the next space, comma or line end; a comma that ends it is consumed.
// Gives its text, or nothing when the text ends before it.
std::optional<std::string_view> read_number_text(FieldReader& in) {
    if (!skip_to_field(in))
        return std::nullopt;
    return take_to_separator(in, true);
}

// A quoted text runs to the next quote, and what follows up to the next comma or line
// end is dropped; any other text runs to the next comma or line end, trailing spaces
// and all.
std::optional<std::string> read_text_field(FieldReader& in) {
    if (!skip_to_field(in))
        return std::nullopt;
    if (in.peek() != '"')
        return std::string(take_to_separator(in));
    std::size_t start = in.pos + 1;
    std::size_t close = in.text.find('"', start);
    if (close == std::string_view::npos)
        close = in.text.size();  // an unclosed quote runs to the end of the text
    std::string field(in.text.substr(start, close - start));
    in.pos = std::min(close + 1, in.text.size());
    take_to_separator(in);
    return field;
}

// A pass-through line is kept whole, commas and quotes included, so that the lines of
// other programs come back exactly: the rest of the line from its first character that
// is not a space. Its line end (CR LF, CR or LF) is consumed. A line of two double
// quotes alone is an empty text, as the field rules read it.
std::optional<std::string> read_pass_through_line(FieldReader& in) {
    if (!skip_to_field(in))
        return std::nullopt;
    std::size_t start = in.pos;
    while (!in.at_end() && !is_line_end(in.peek()))
        ++in.pos;
    std::string line(in.text.substr(start, in.pos - start));
    skip_line_end(in);
    if (line == kEmptyQuoted)
        line.clear();
    return line;
}

// Appends the text to out with every character of `dropped` left out: out grows once,
// by the text's size, and the runs between dropped characters are copied whole, so that
// a pass-through part of a megabyte costs the one copy that the file's text needs, not
// one grown a character at a time to twice its size.
void append_without(std::string& out, std::string_view text, std::string_view dropped) {
    out.reserve(out.size() + text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find_first_of(dropped, from);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        out.append(text, from, end - from);
        from = end + 1;
    }
}

// The text with every character of `dropped` left out.
std::string without(std::string_view text, std::string_view dropped) {
    std::string kept;
    append_without(kept, text, dropped);
    return kept;
}

// Whether a text written on a line of its own reads back as itself.
bool reads_back_bare(std::string_view text) {
    return !text.empty() && text[0] != ' ' && text[0] != '"' &&
           text.find_first_of(",\r\n") == std::string_view::npos;
}

// A slot text or the map as a field that reads back as itself: bare, as the other
// programs write it, where the field rules give it back whole; in double quotes where
// it is empty, holds a comma or a line end, or begins with a space or a double quote.
// What no field can carry is left out, so that every field after it stays in place:
// a Ctrl-Z, which ends the file for every reader, and, where the quotes are needed, the
// text's own double quotes, the first of which would end it.
std::string field_text(std::string_view text) {
    std::string field = without(text, std::string_view(&kEndOfFile, 1));
    if (!reads_back_bare(field) && field.find('"') != std::string::npos)
        field = without(field, "\"");
    if (reads_back_bare(field))
        return field;
    return '"' + field + '"';
}

// A pass-through field as a line of its own can hold it, and as read_pass_through_line
// gives it back: a line end or a Ctrl-Z cannot be part of a line and is left out, and
// so are leading spaces, which the reader skips.
std::string as_line(std::string_view field) {
    const std::string text = without(field, std::string_view("\r\n\x1a", 3));
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A pass-through line as it is written: as_line, and a line with nothing left, which
// the reader would skip whole, as two double quotes.
std::string pass_through_text(std::string_view line) {
    std::string text = as_line(line);
    return text.empty() ? std::string(kEmptyQuoted) : text;
}

// Whether a pass-through field, written bare on a line of its own, reads back as
// itself by the field rules as well as line by line: not empty, which the field rules
// skip, no comma, which splits it, no space first or last, which they skip or a reader
// may drop, and no double quote first, which opens a quoted field.
bool field_reads_back_bare(std::string_view text) {
    return !text.empty() && text.front() != ' ' && text.front() != '"' && text.back() != ' ' &&
           text.find(',') == std::string_view::npos;
}

// A pass-through field read by the field rules, as the line that a save writes for it
// and from which both readings give the field back: bare where it reads back so, else
// in double quotes. A field that holds a double quote was read bare, so begins with
// none and holds no comma, and bare it reads back too. A line end or a Ctrl-Z cannot
// be part of a line and is left out. The table thus holds what a save writes and the
// next load reads.
std::string field_as_line(std::string_view field) {
    std::string text = without(field, std::string_view("\r\n\x1a", 3));
    if (field_reads_back_bare(text) || text.empty() || text.find('"') != std::string::npos)
        return text;
    return '"' + text + '"';
}

std::optional<std::string> read_pass_through_field(FieldReader& in) {
    std::optional<std::string> field = read_text_field(in);
    if (field)
        *field = field_as_line(*field);
    return field;
}

// Whether a text read as the map can be one: only the cells a map holds ("0" free,
// "1" to "?" a slot's, "*" and "+" the edges), whatever its length, with the spaces
// that some editors leave at a line's end allowed after them. Anything else is a
// record or a settings line, read as the map when the count does not match the
// records: its first save would then drop the last line of the file.
bool is_map_text(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    for (char cell : text.substr(0, end == std::string_view::npos ? 0 : end + 1))
        if (!is_map_cell(cell))
            return false;
    return true;
}

// The refusal of the text read, found at the byte at pos, its line noted in layout.
Outcome refusal(const FieldReader& in, DataTextLayout& layout, std::size_t pos,
                std::string reason) {
    layout.refusal_line = line_at(in.text, pos);
    return Outcome::failure(std::move(reason));
}

Outcome ends_early(const FieldReader& in, DataTextLayout& layout) {
    return refusal(in, layout, in.text.size(), kEndsEarly);
}

// Moves to the next field, past the spaces and line ends that every read skips first,
// and notes where it starts; false, with the early end noted, when the text ends there.
bool begin_field(FieldReader& in, DataTextLayout& layout, FieldPlace& span) {
    if (!skip_to_field(in)) {
        layout.ended_early = true;
        return false;
    }
    span.start = in.pos;
    return true;
}

// The nine pass-through fields, each read by read_one and noted in spans; false when
// the text holds fewer. Line by line (read_pass_through_line) each is a whole line; by
// the field rules (read_pass_through_field) several may stand on a line, as a BASIC
// WRITE # puts them: "SUITE","HOUSES",...
bool read_nine(FieldReader& in, std::array<std::string, kPassThroughLines>& lines,
               std::optional<std::string> (*read_one)(FieldReader&), DataTextLayout& layout) {
    for (std::string& line : lines) {
        FieldPlace span;
        if (!begin_field(in, layout, span))
            return false;
        line = std::move(*read_one(in));
        span.end = in.pos;
        layout.pass_through.push_back(span);
    }
    return true;
}

// The fields of the text, read from the front, noted in layout as they are met; with
// `listed`, the count field is read but the records it lists are `listed`.
Outcome read_fields(FieldReader& in, std::string_view text, AspectTable& table,
                    DataTextLayout& layout, std::optional<int> listed_instead) {
    AspectTable read = table;

    // A file that does not begin with its count is no table of aspects, or one that an
    // editor has changed: read as a count of 0, its first save would move every field.
    // A count with text after its number ("6abc") reads as the number.
    if (text.starts_with(kByteOrderMark))
        return refusal(in, layout, 0, kBeginsWithMark);
    FieldPlace count_span;
    if (!begin_field(in, layout, count_span))
        return ends_early(in, layout);
    const std::string_view count_text = *read_number_text(in);
    count_span.end = in.pos;
    const std::string_view count_number = count_text.substr(0, number_prefix_length(count_text));
    if (count_number.empty())
        return refusal(in, layout, count_span.start, kNoCount);
    layout.count = count_span;
    // More than the slots there are, or fewer than none: read as a count of 0, a
    // negative count would take the first record for the map and the first save would
    // drop the file's last lines.
    const double count = listed_instead ? *listed_instead : text_to_number(count_number);
    const int listed = rounded_whole(count);
    if (listed > kMaxAspects)
        return refusal(in, layout, count_span.start, count_message(count_number, true));
    if (listed < 0)
        return refusal(in, layout, count_span.start, count_message(count_number, false));
    layout.listed = listed;

    std::vector<std::string> records;  // slots 1 to listed
    for (int slot = 1; slot <= listed; ++slot) {
        FieldPlace span;
        if (!begin_field(in, layout, span))
            return ends_early(in, layout);
        records.push_back(std::move(*read_text_field(in)));
        span.end = in.pos;
        layout.records.push_back(span);
    }
    FieldPlace map_span;
    if (!begin_field(in, layout, map_span))
        return ends_early(in, layout);
    std::string map = std::move(*read_text_field(in));
    map_span.end = in.pos;
    if (!is_map_text(map))
        return refusal(in, layout, map_span.start,
                       not_a_map_message(line_at(in.text, map_span.start), count_number));
    layout.map = map_span;

    // Line by line where nine lines follow the map, as this program and the suite
    // write them; else by the field rules, which read the same nine fields where they
    // stand several to a line.
    const FieldReader after_map = in;
    if (!read_nine(in, read.pass_through, read_pass_through_line, layout)) {
        in = after_map;
        layout.pass_through.clear();
        layout.ended_early = false;
        layout.pass_through_by_fields = true;
        if (!read_nine(in, read.pass_through, read_pass_through_field, layout))
            return ends_early(in, layout);
        skip_line_end(in);  // what follows the ninth field starts a line of its own
    }
    read.after_pass_through = std::string(in.text.substr(std::min(in.pos, in.text.size())));

    take_loaded_aspects(read, count, std::move(records), std::move(map));
    table = std::move(read);
    return Outcome::done();
}

// The reading of the text up to its first Ctrl-Z, with the layout's ends noted.
Outcome read_noted(std::string_view text, AspectTable& table, DataTextLayout& layout,
                   std::optional<int> listed_instead) {
    layout = DataTextLayout{};
    FieldReader in{text.substr(0, text.find(kEndOfFile))};
    Outcome read = read_fields(in, text, table, layout, listed_instead);
    layout.stop = std::min(in.pos, in.text.size());
    layout.read_end = in.text.size();
    return read;
}

// Whether a text read as the map is a whole one: 180 cells, trailing spaces aside.
bool is_whole_map(std::string_view map) {
    const std::size_t end = map.find_last_not_of(' ');
    return (end == std::string_view::npos ? 0 : end + 1) == static_cast<std::size_t>(kMapCells);
}

}  // namespace

Outcome read_data_text(std::string_view text, AspectTable& table, DataTextLayout& layout) {
    return read_noted(text, table, layout, std::nullopt);
}

Outcome read_data_text_listing(std::string_view text, AspectTable& table, DataTextLayout& layout,
                               int listed) {
    return read_noted(text, table, layout, listed);
}

namespace {

// Whether each record and the map stand on lines of their own, as records that the
// count missed do: no two of them on one line, which a comma inside a record gives.
bool records_on_lines_of_their_own(std::string_view text, const DataTextLayout& layout) {
    std::vector<FieldPlace> fields = layout.records;
    fields.push_back(*layout.map);
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string_view between =
            text.substr(fields[i - 1].start, fields[i].start - fields[i - 1].start);
        if (between.find_first_of("\r\n") == std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

std::optional<int> records_before_map(std::string_view text) {
    AspectTable table;
    init_table(table);
    DataTextLayout layout;
    const bool loads = !read_data_text(text, table, layout).failed();
    if (!layout.count || (loads && is_whole_map(table.map)))
        return std::nullopt;
    const int written = std::clamp(layout.listed, 0, kMaxAspects);
    // Nearest first: written - 1, written + 1, written - 2, ...
    for (int distance = 1; distance <= kMaxAspects; ++distance)
        for (const int listed : {written - distance, written + distance}) {
            if (listed < 0 || listed > kMaxAspects)
                continue;
            AspectTable other;
            init_table(other);
            if (!read_data_text_listing(text, other, layout, listed).failed() &&
                is_whole_map(other.map) && records_on_lines_of_their_own(text, layout))
                return listed;
        }
    return std::nullopt;
}

Outcome parse_data_text(std::string_view text, AspectTable& table) {
    DataTextLayout layout;
    return read_data_text(text, table, layout);
}

int line_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        pos = text.empty() ? 0 : text.size() - 1;
    int line = 1;
    for (std::size_t i = 0; i < pos; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

std::string format_data_text(const AspectTable& table) {
    std::string text = number_item(table.count) + "\r\n";
    for (int slot = 1; slot <= listed_slots(table); ++slot)
        text += field_text(table.slots[slot]) + "\r\n";
    text += field_text(table.map) + "\r\n";
    for (const std::string& line : table.pass_through)
        text += pass_through_text(line) + "\r\n";
    append_without(text, table.after_pass_through, std::string_view(&kEndOfFile, 1));
    return text;
}

}  // namespace aspects
