// DATA1.SEQ: the host path a drive answer stands for, the sequential field rules that
// read its text into the AspectTable, the text written back, and the load and the safe
// save that touch the disk.
#include "data/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "data/safe_write.h"
#include "notation/cp437.h"
#include "notation/notation.h"

namespace aspects {

namespace {

constexpr std::string_view kFileName = "DATA1.SEQ";
constexpr char kEndOfFile = 26;  // Ctrl-Z: a DOS text file ends at the first one
constexpr const char* kEndsEarly = "the file ends before all its fields are read";

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i]))
            return false;
    }
    return true;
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
std::optional<double> read_number_field(FieldReader& in) {
    if (!skip_to_field(in))
        return std::nullopt;
    std::size_t start = in.pos;
    while (!in.at_end() && in.peek() != ' ' && in.peek() != ',' && !is_line_end(in.peek()))
        ++in.pos;
    double value = text_to_number(in.text.substr(start, in.pos - start));
    if (!in.at_end() && in.peek() == ',')
        ++in.pos;
    return value;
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
// is not a space. Its line end (CR LF, CR or LF) is consumed.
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
    return line;
}

// Says how many aspects the count lists, rounded as the count always is.
std::string too_many_message(double count) {
    const double listed =
        std::isfinite(count) ? std::nearbyint(text_to_number(number_text(count))) : count;
    std::string text = number_text(listed);
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    return "the file lists " + text + " aspects; " + std::to_string(kMaxAspects) + " fit";
}

// The whole file into text; the reason (strerror text) on failure.
std::optional<std::string> read_whole_file(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string(std::strerror(errno));
    text.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return std::string(std::strerror(error));
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return std::nullopt;
}

}  // namespace

std::string data_file_name(std::string_view drive) {
    return std::string(drive) + ":" + std::string(kFileName);
}

std::string drive_folder(std::string_view drive) {
    std::size_t first = drive.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return ".";
    std::size_t last = drive.find_last_not_of(' ');
    std::string_view answer = drive.substr(first, last - first + 1);
    if (is_ascii_letter(answer[0]) &&
        (answer.size() == 1 || (answer.size() == 2 && answer[1] == ':')))
        return ".";
    // Typed in code page 437; the host's file names are UTF-8.
    return cp437_to_utf8(answer);
}

std::string find_data_file(const std::string& folder) {
    // Of several spellings the first in byte order, so that the choice never varies
    // (capitals sort first, so the exact "DATA1.SEQ" wins when it is there); a file
    // before anything else of the name, such as a folder.
    std::string found;
    bool found_is_file = false;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (!equals_ignoring_case(name, kFileName))
                continue;
            struct stat info {};
            const bool is_file = ::stat((folder + "/" + std::string(name)).c_str(), &info) == 0 &&
                                 S_ISREG(info.st_mode);
            if (found.empty() || (is_file && !found_is_file) ||
                (is_file == found_is_file && name < found)) {
                found = name;
                found_is_file = is_file;
            }
        }
        ::closedir(dir);
    }
    if (found.empty())
        found = kFileName;
    return folder + "/" + found;
}

std::string file_message(const AspectTable& table, std::string_view reason) {
    return cp437_to_utf8(data_file_name(table.drive)) + " (" + table.data_path +
           "): " + std::string(reason);
}

std::optional<std::string> parse_data_text(std::string_view text, AspectTable& table) {
    FieldReader in{text.substr(0, text.find(kEndOfFile))};
    AspectTable read = table;

    std::optional<double> count = read_number_field(in);
    if (!count)
        return kEndsEarly;
    int listed = rounded_count(*count);
    if (listed > kMaxAspects)
        return too_many_message(*count);
    read.count = *count;

    for (int slot = 1; slot <= listed; ++slot) {
        std::optional<std::string> record = read_text_field(in);
        if (!record)
            return kEndsEarly;
        read.slots[slot] = std::move(*record);
    }
    std::optional<std::string> map = read_text_field(in);
    if (!map)
        return kEndsEarly;
    read.map = std::move(*map);
    for (std::string& line : read.pass_through) {
        std::optional<std::string> passed = read_pass_through_line(in);
        if (!passed)
            return kEndsEarly;
        line = std::move(*passed);
    }

    table = std::move(read);
    return std::nullopt;
}

std::string format_data_text(const AspectTable& table) {
    std::string text = number_item(table.count) + "\r\n";
    int listed = std::min(rounded_count(table), kMaxAspects);
    for (int slot = 1; slot <= listed; ++slot)
        text += table.slots[slot] + "\r\n";
    text += table.map + "\r\n";
    for (const std::string& line : table.pass_through)
        text += line + "\r\n";
    return text;
}

std::optional<std::string> load_data_file(AspectTable& table) {
    table.data_path = find_data_file(drive_folder(table.drive));
    std::string text;
    if (auto reason = read_whole_file(table.data_path, text))
        return file_message(table, *reason);
    if (auto reason = parse_data_text(text, table))
        return file_message(table, *reason);
    table.saved = true;
    return std::nullopt;
}

std::optional<std::string> save_data_file(AspectTable& table) {
    if (auto reason = write_file_atomically(table.data_path, format_data_text(table)))
        return reason;
    table.saved = true;
    return std::nullopt;
}

}  // namespace aspects
