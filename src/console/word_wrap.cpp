#include "console/word_wrap.h"

#include <algorithm>

namespace aspects {

namespace {

bool is_path_separator(char ch) {
    return ch == '/' || ch == '\\';
}

// Where the row that starts at `from` ends (the length of text is more than from +
// width): at the last space that has a word before it on the row, else after the last
// path separator that does, else after width characters. `word` is where the row's
// first word begins.
std::size_t row_end(std::string_view text, std::size_t from, std::size_t word, std::size_t width) {
    // A space just past the row's last cell ends a row that fills it.
    for (std::size_t at = from + width; at > word; --at) {
        if (text[at] == ' ')
            return at;
    }
    for (std::size_t at = from + width - 1; at > word; --at) {
        if (is_path_separator(text[at]))
            return at + 1;
    }
    return from + width;
}

}  // namespace

std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    width = std::max<std::size_t>(width, 1);
    std::vector<std::string> rows;
    std::size_t from = 0;
    for (;;) {
        if (text.size() - from <= width) {
            rows.emplace_back(text.substr(from));
            return rows;
        }
        const std::size_t word = std::min(text.find_first_not_of(' ', from), text.size());
        const std::size_t end = row_end(text, from, word, width);
        std::string_view row = text.substr(from, end - from);
        row.remove_suffix(row.size() - (row.find_last_not_of(' ') + 1));
        rows.emplace_back(row);
        from = text.find_first_not_of(' ', end);
        if (from == std::string_view::npos)
            return rows;
    }
}

}  // namespace aspects
