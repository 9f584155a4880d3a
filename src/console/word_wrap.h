// Breaking a message into rows of a given width at its spaces, so that no word is cut;
// a word longer than a whole row (a long path) is broken after a path separator where
// one fits, else at the row's end; and fitting a message into the rows there are,
// shortened in the middle where it takes more. Pure, for every message that takes
// several rows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace aspects {

// The rows of text, each at most width characters (width 0 counts as 1). A word that
// does not fit on the rest of a row starts the next one; the spaces where a row is
// broken are dropped, and the spaces before the first word are kept. A word longer
// than a row is broken after its last '/' or '\' that leaves something on the row,
// else after width characters. An empty text is one empty row.
[[nodiscard]] std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

// Code page 437 has no ellipsis: three full stops stand for it.
inline constexpr std::string_view kEllipsis = "...";

// The rows of text as wrap_words breaks it, at most `rows` of them (at least one).
// Where it takes more, the words longer than a row (long paths), the longest first,
// lose their middle to kEllipsis, down to a row's width each (where a row is wider
// than kEllipsis); where that is not enough, the text loses its middle so. Its start and its end
// always show.
[[nodiscard]] std::vector<std::string> fit_words(std::string_view text, std::size_t width,
                                                 std::size_t rows);

}  // namespace aspects
