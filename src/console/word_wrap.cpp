#include "console/word_wrap.h"

#include <algorithm>
#include <utility>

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

// The text with its middle given up for kEllipsis, length characters in all.
std::string without_middle(std::string_view text, std::size_t length) {
    const std::size_t kept = length > kEllipsis.size() ? length - kEllipsis.size() : 0;
    const std::size_t head = kept / 2;
    return std::string(text.substr(0, head)) + std::string(kEllipsis) +
           std::string(text.substr(text.size() - (kept - head)));
}

// Where the longest word of text longer than width begins, and its length; a length
// of 0 when no word is that long.
std::pair<std::size_t, std::size_t> longest_word(std::string_view text, std::size_t width) {
    std::pair<std::size_t, std::size_t> longest{0, 0};
    for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end - at > width && end - at > longest.second)
            longest = {at, end - at};
        at = text.find_first_not_of(' ', end);
    }
    return longest;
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

std::vector<std::string> fit_words(std::string_view text, std::size_t width, std::size_t rows) {
    width = std::max<std::size_t>(width, 1);
    rows = std::max<std::size_t>(rows, 1);
    std::string fitted(text);
    for (;;) {
        std::vector<std::string> wrapped = wrap_words(fitted, width);
        if (wrapped.size() <= rows)
            return wrapped;
        // A long word is cut to one row, where it shows whole, if a row holds more than
        // the ellipsis; the text a character at a time from what the rows would hold
        // unbroken, so that as much shows as fits.
        if (const auto [at, length] = longest_word(fitted, width);
            length > 0 && width > kEllipsis.size()) {
            fitted.replace(at, length, without_middle(fitted.substr(at, length), width));
        } else if (fitted.size() > kEllipsis.size() + 1) {
            fitted = without_middle(fitted, std::min(fitted.size() - 1, rows * width));
        } else {
            wrapped.resize(rows);
            return wrapped;
        }
    }
}

}  // namespace aspects
