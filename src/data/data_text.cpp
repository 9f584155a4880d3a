#include "data/data_text.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "notation/cp437.h"
#include "notation/notation.h"

namespace aspects {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z: a DOS text file ends at the first one
constexpr const char* kEndsEarly = "the file ends before all its fields are read";
constexpr std::string_view kEmptyQuoted = "\"\"";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kBeginsWithMark = "begins with a byte order mark";
constexpr const char* kNoCount = "does not begin with the count of aspects";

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

// Before any field, spaces and line ends are skipped. False when the text ends there.
bool skip_to_field(FieldReader& in) {
    while (!in.at_end() && (in.peek() == ' ' || is_line_end(in.peek())))
        ++in.pos;
    return !in.at_end();
}

// Moves to the next comma or line end, and past the comma if it is one.
std::string_view take_to_separator(FieldReader& in) {
    std::size_t start = in.pos;
    while (!in.at_end() && in.peek() != ',' && !is_line_end(in.peek()))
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
    std::size_t start = in.pos;
    while (!in.at_end() && in.peek() != ' ' && in.peek() != ',' && !is_line_end(in.peek()))
        ++in.pos;
    std::string_view taken = in.text.substr(start, in.pos - start);
    if (!in.at_end() && in.peek() == ',')
        ++in.pos;
    return taken;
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
    if (!in.at_end() && in.peek() == '\r')
        ++in.pos;
    if (!in.at_end() && in.peek() == '\n')
        ++in.pos;
    if (line == kEmptyQuoted)
        line.clear();
    return line;
}

// The text with every character of `dropped` left out.
std::string without(std::string_view text, std::string_view dropped) {
    std::string kept;
    for (char c : text)
        if (dropped.find(c) == std::string_view::npos)
            kept += c;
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

// A pass-through line as read_pass_through_line gives it back. A line end or a Ctrl-Z
// cannot be part of a line and is left out, and so are leading spaces, which the reader
// skips; a line with nothing left, which the reader would skip whole, is written as two
// double quotes.
std::string pass_through_text(std::string_view line) {
    const std::string text = without(line, std::string_view("\r\n\x1a", 3));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string(kEmptyQuoted);
    return text.substr(first);
}

// The count as number text that reads back as a number of the same text, so that a
// second save writes the same bytes. Cut to 16 digits, a number just above a power of
// ten can read back just below it, where the digits are finer: -1.0000000000000001E+23
// is written "-1E+23", which reads back as -9.9999999999999992E+22. Such a count is
// written as the number its text reads back as. An infinite count, which a file can
// hold as a number too large for a double, is written as such a number again.
std::string count_item(double count) {
    if (std::isinf(count))
        return count < 0 ? "-1E+999 " : " 1E+999 ";
    std::string text = number_text(count);
    for (int step = 0; step < 3; ++step) {
        std::string again = number_text(text_to_number(text));
        if (again == text)
            break;
        text = std::move(again);
    }
    return text + " ";
}

// Says how many aspects the count lists, rounded as the count always is.
std::string too_many_message(double count) {
    std::string text = number_text(round_as_written(count));
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    return "the file lists " + text + " aspects; " + std::to_string(kMaxAspects) + " fit";
}

}  // namespace

Outcome parse_data_text(std::string_view text, AspectTable& table) {
    FieldReader in{text.substr(0, text.find(kEndOfFile))};
    AspectTable read = table;

    // A file that does not begin with its count is no table of aspects, or one that an
    // editor has changed: read as a count of 0, its first save would move every field.
    // A count with text after its number ("6abc") reads as the number.
    if (text.starts_with(kByteOrderMark))
        return Outcome::failure(kBeginsWithMark);
    std::optional<std::string_view> count_text = read_number_text(in);
    if (!count_text)
        return Outcome::failure(kEndsEarly);
    if (number_prefix_length(*count_text) == 0)
        return Outcome::failure(kNoCount);
    const double count = text_to_number(*count_text);
    int listed = rounded_whole(count);
    if (listed > kMaxAspects)
        return Outcome::failure(too_many_message(count));

    std::vector<std::string> records;  // slots 1 to listed
    for (int slot = 1; slot <= listed; ++slot) {
        std::optional<std::string> record = read_text_field(in);
        if (!record)
            return Outcome::failure(kEndsEarly);
        records.push_back(std::move(*record));
    }
    std::optional<std::string> map = read_text_field(in);
    if (!map)
        return Outcome::failure(kEndsEarly);
    for (std::string& line : read.pass_through) {
        std::optional<std::string> passed = read_pass_through_line(in);
        if (!passed)
            return Outcome::failure(kEndsEarly);
        line = std::move(*passed);
    }

    take_loaded_aspects(read, count, std::move(records), std::move(*map));
    table = std::move(read);
    return Outcome::done();
}

std::string format_data_text(const AspectTable& table) {
    std::string text = count_item(table.count) + "\r\n";
    int listed = std::min(rounded_count(table), kMaxAspects);
    for (int slot = 1; slot <= listed; ++slot)
        text += field_text(table.slots[slot]) + "\r\n";
    text += field_text(table.map) + "\r\n";
    for (const std::string& line : table.pass_through)
        text += pass_through_text(line) + "\r\n";
    return text;
}

}  // namespace aspects
