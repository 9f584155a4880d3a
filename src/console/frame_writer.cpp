#include "console/frame_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace aspects {

namespace {

// A move this many steps or fewer may be made of single steps.
constexpr int kMaxSingleSteps = 4;
// A gap of this many unchanged cells or fewer may be written over instead of moved.
constexpr int kMaxBridge = 6;
// A frame that changes this many rows or more is also tried on a cleared screen.
constexpr int kRowsWorthAClear = 8;
// A frame that changes this many rows or more is also tried with lines inserted or
// deleted, by up to kMostLinesMoved, where that brings two rows or more in place.
constexpr int kRowsWorthAShift = 3;
constexpr int kMostLinesMoved = 3;

using Colours = ShownTerminal::Colours;

// The cell as the terminal shows it: its glyph, highlighted or normal.
Cell shown_form(const Cell& cell) {
    Cell shown{};
    shown.ch = cell.ch;
    if (is_highlight(cell)) {
        shown.fg = kBlack;
        shown.bg = kLightGrey;
    }
    return shown;
}

Colours colours_of(const Cell& cell) {
    return is_highlight(cell) ? Colours::Highlight : Colours::Normal;
}

void append_number(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

void append_code(std::string& out, const NumberedCode& code, int first, int second = 0) {
    const int add = code.from_one ? 1 : 0;
    out += code.parts[0];
    append_number(out, first + add);
    out += code.parts[1];
    if (code.parts.size() > 2) {
        append_number(out, second + add);
        out += code.parts[2];
    }
}

std::string repeated(const std::string& step, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += step;
    return out;
}

void keep_shorter(std::string& best, std::string candidate, bool& have) {
    if (!have || candidate.size() < best.size()) {
        best = std::move(candidate);
        have = true;
    }
}

// One update under way: the terminal as known, its codes, the frame wanted.
struct Drawing {
    ShownTerminal& shown;
    const TerminalCodes& codes;
    const Screen& screen;
    const Viewport& view;
    std::string out;
};

Cell target(const Drawing& d, int r, int c) {
    if (r < d.view.rows && c < d.view.columns)
        return shown_form(d.screen.cells[d.view.top + r][c]);
    return Cell{};
}

Cell& shown_cell(Drawing& d, int r, int c) {
    return d.shown.cells[static_cast<std::size_t>(r) * d.shown.columns + c];
}

void set_colours(Drawing& d, Colours want) {
    if (d.shown.colours == want)
        return;
    const std::string& code = want == Colours::Normal ? d.codes.normal : d.codes.highlight;
    d.out += code;
    d.shown.colours = want;
    // sgr0 puts some terminals back in their ordinary character set.
    if (code.find('\x0f') != std::string::npos || code.find("\x1b(B") != std::string::npos)
        d.shown.line_drawing = false;
}

void set_line_drawing(Drawing& d, bool on) {
    if (d.shown.line_drawing == on)
        return;
    d.out += on ? d.codes.start_line_drawing : d.codes.end_line_drawing;
    d.shown.line_drawing = on;
}

void put_cell(Drawing& d, int r, int c, const Cell& cell) {
    if (!d.codes.last_cell_safe && r == d.shown.rows - 1 && c == d.shown.columns - 1) {
        d.shown.cursor_row = -1;  // not written, and the cursor is not moved there
        return;
    }
    set_colours(d, colours_of(cell));
    set_line_drawing(d, d.codes.line_drawing[cell.ch]);
    d.out += d.codes.glyphs[cell.ch];
    shown_cell(d, r, c) = cell;
    d.shown.cursor_row = r;
    d.shown.cursor_column = c + 1;
    // After the last column the cursor waits to wrap: where it stands is not known.
    if (c + 1 >= d.shown.columns)
        d.shown.cursor_row = d.shown.cursor_column = -1;
}

// The bytes of the cells of row r from `from` up to `to` where the terminal shows them
// already as they are wanted, in the colours and character set in force; false where
// any of them is not known or would need a change.
bool bridge(Drawing& d, int r, int from, int to, std::string& bytes) {
    if (to - from > kMaxBridge)
        return false;
    for (int c = from; c < to; ++c) {
        const Cell& cell = shown_cell(d, r, c);
        if (!(cell == target(d, r, c)) || colours_of(cell) != d.shown.colours ||
            d.codes.line_drawing[cell.ch] != d.shown.line_drawing)
            return false;
        bytes += d.codes.glyphs[cell.ch];
    }
    return true;
}

// The cheapest bytes that move the cursor to column c along row r from column from.
std::string along_row(Drawing& d, int r, int from, int c) {
    std::string best;
    bool have = false;
    if (from == c)
        return best;
    if (d.codes.column.present()) {
        std::string s;
        append_code(s, d.codes.column, c);
        keep_shorter(best, std::move(s), have);
    }
    if (c == 0)
        keep_shorter(best, d.codes.line_start, have);
    const int steps = c - from;
    if (steps > 0) {
        if (!d.codes.right1.empty() && steps <= kMaxSingleSteps)
            keep_shorter(best, repeated(d.codes.right1, steps), have);
        if (d.codes.right.present()) {
            std::string s;
            append_code(s, d.codes.right, steps);
            keep_shorter(best, std::move(s), have);
        }
        if (std::string s; bridge(d, r, from, c, s))
            keep_shorter(best, std::move(s), have);
    } else {
        if (!d.codes.left1.empty() && -steps <= kMaxSingleSteps)
            keep_shorter(best, repeated(d.codes.left1, -steps), have);
        if (d.codes.left.present()) {
            std::string s;
            append_code(s, d.codes.left, -steps);
            keep_shorter(best, std::move(s), have);
        }
    }
    if (!have) {  // no move along a row: a position
        append_code(best, d.codes.position, r, c);
    }
    return best;
}

// The cheapest bytes that move the cursor from row from to row r, its column kept.
std::string along_column(const Drawing& d, int from, int r, bool& possible) {
    std::string best;
    bool have = false;
    possible = true;
    if (from == r)
        return best;
    if (d.codes.row.present()) {
        std::string s;
        append_code(s, d.codes.row, r);
        keep_shorter(best, std::move(s), have);
    }
    const int steps = r - from;
    const std::string& one = steps > 0 ? d.codes.down1 : d.codes.up1;
    const NumberedCode& many = steps > 0 ? d.codes.down : d.codes.up;
    if (!one.empty() && std::abs(steps) <= kMaxSingleSteps)
        keep_shorter(best, repeated(one, std::abs(steps)), have);
    if (many.present()) {
        std::string s;
        append_code(s, many, std::abs(steps));
        keep_shorter(best, std::move(s), have);
    }
    possible = have;
    return best;
}

void move_to(Drawing& d, int r, int c) {
    ShownTerminal& s = d.shown;
    if (s.cursor_row == r && s.cursor_column == c)
        return;
    std::string best;
    append_code(best, d.codes.position, r, c);
    if (s.cursor_row >= 0) {
        bool possible = false;
        std::string moves = along_column(d, s.cursor_row, r, possible);
        if (possible) {
            moves += along_row(d, r, s.cursor_column, c);
            if (moves.size() < best.size())
                best = std::move(moves);
        }
    } else if (c == 0 && d.codes.row.present()) {
        std::string moves = d.codes.line_start;  // cr
        append_code(moves, d.codes.row, r);
        if (moves.size() < best.size())
            best = std::move(moves);
    }
    d.out += best;
    s.cursor_row = r;
    s.cursor_column = c;
}

bool can_erase(const Drawing& d) {
    return d.codes.erase_gives_normal;
}

using Span = FrameSpan;

// Whether the rest of row r from column c is wanted as normal blanks, and erasing it
// in one is shorter than writing the cells that differ there.
bool erase_is_shorter(Drawing& d, int r, int c) {
    if (!can_erase(d) || d.codes.erase_line.empty() || !(target(d, r, c) == Cell{}))
        return false;
    for (int k = c + 1; k < d.shown.columns; ++k)
        if (!(target(d, r, k) == Cell{}))
            return false;
    int differing = 0;
    for (int k = c; k < d.shown.columns; ++k)
        differing += shown_cell(d, r, k) == Cell{} ? 0 : 1;
    const std::size_t recolour = d.shown.colours == Colours::Normal ? 0 : d.codes.normal.size();
    return static_cast<std::size_t>(differing) > d.codes.erase_line.size() + recolour;
}

void draw_row(Drawing& d, const Span& span) {
    const int r = span.row;
    int c = span.from;
    while (c < span.to) {
        if (shown_cell(d, r, c) == target(d, r, c)) {
            ++c;
            continue;
        }
        if (erase_is_shorter(d, r, c)) {
            // The rest of the row goes blank: erased in one.
            move_to(d, r, c);
            set_colours(d, Colours::Normal);
            d.out += d.codes.erase_line;
            for (int k = c; k < d.shown.columns; ++k)
                shown_cell(d, r, k) = Cell{};
            return;
        }
        move_to(d, r, c);
        while (c < span.to && !(shown_cell(d, r, c) == target(d, r, c))) {
            put_cell(d, r, c, target(d, r, c));
            ++c;
        }
    }
}

bool row_is_blank(const Drawing& d, int r) {
    for (int c = 0; c < d.shown.columns; ++c)
        if (!(target(d, r, c) == Cell{}))
            return false;
    return true;
}

const std::array<Cell, kColumns>& screen_row(const Drawing& d, int r) {
    static const std::array<Cell, kColumns> kBlankRow{};
    return r < d.view.rows ? d.screen.cells[d.view.top + r] : kBlankRow;
}

// Whether the span shows anything but what is wanted, cell by cell.
bool span_differs(Drawing& d, const Span& span) {
    for (int c = span.from; c < span.to; ++c)
        if (!(shown_cell(d, span.row, c) == target(d, span.row, c)))
            return true;
    return false;
}

// The rows, the screen's end erased in one where two or more rows below go blank.
void draw_rows(Drawing& d, const std::vector<Span>& changed) {
    int blank_below = d.shown.rows;
    if (can_erase(d) && !d.codes.erase_below.empty() && changed.size() >= 2) {
        while (blank_below > 0 && row_is_blank(d, blank_below - 1))
            --blank_below;
        const auto below = std::count_if(changed.begin(), changed.end(),
                                         [&](const Span& span) { return span.row >= blank_below; });
        if (below < 2)
            blank_below = d.shown.rows;
    }
    for (const Span& span : changed)
        if (span.row < blank_below)
            draw_row(d, span);
    if (blank_below < d.shown.rows) {
        move_to(d, blank_below, 0);
        set_colours(d, Colours::Normal);
        d.out += d.codes.erase_below;
        std::fill(
            d.shown.cells.begin() + static_cast<std::ptrdiff_t>(blank_below) * d.shown.columns,
            d.shown.cells.end(), Cell{});
    }
}

// The terminal cleared, in normal colours, the cursor at the top left; a terminal whose
// erase gives no normal blanks gets every cell written after it.
void clear_all(Drawing& d) {
    d.out += d.codes.clear;
    std::fill(d.shown.cells.begin(), d.shown.cells.end(), can_erase(d) ? Cell{} : kUnknownCell);
    d.shown.cursor_row = 0;
    d.shown.cursor_column = 0;
    std::fill(d.shown.drawn_known.begin(), d.shown.drawn_known.end(), 0);
}

// The first and the last cell in which two rows that differ differ, found a word of
// bytes at a time: a typed character costs a glance at the row, not a walk along it.
std::pair<int, int> changed_cells(const std::array<Cell, kColumns>& a,
                                  const std::array<Cell, kColumns>& b) {
    static_assert(sizeof(Cell) == 3 && sizeof a % sizeof(std::uint64_t) == 0);
    constexpr std::size_t kWords = sizeof a / sizeof(std::uint64_t);
    const auto word = [](const std::array<Cell, kColumns>& row, std::size_t i) {
        std::uint64_t w = 0;
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(row.data()) + i * sizeof w,
                    sizeof w);
        return w;
    };
    std::size_t first = 0;
    while (first + 1 < kWords && word(a, first) == word(b, first))
        ++first;
    std::size_t last = kWords - 1;
    while (last > first && word(a, last) == word(b, last))
        --last;
    const int from = static_cast<int>(first * sizeof(std::uint64_t) / sizeof(Cell));
    const int to = static_cast<int>(((last + 1) * sizeof(std::uint64_t) - 1) / sizeof(Cell));
    return {from, std::min(to, kColumns - 1)};
}

// Every row shows what is wanted now, but where a cell was left unwritten.
void note_drawn(Drawing& d, const std::vector<int>& rows) {
    for (int r : rows) {
        d.shown.drawn[r] = screen_row(d, r);
        d.shown.drawn_known[r] = 1;
    }
    if (!d.codes.last_cell_safe && d.shown.rows > 0)
        d.shown.drawn_known[d.shown.rows - 1] =
            shown_cell(d, d.shown.rows - 1, d.shown.columns - 1) ==
            target(d, d.shown.rows - 1, d.shown.columns - 1);
}

void place_cursor(Drawing& d) {
    move_to(d, d.view.cursor_row, d.view.cursor_column);
}

// Draws every row not known to be as wanted, and places the cursor.
void draw_rest(Drawing& d) {
    std::vector<Span> spans;
    std::vector<int> rows;
    for (int r = 0; r < d.shown.rows; ++r) {
        if (d.shown.drawn_known[r] != 0 &&
            std::memcmp(d.shown.drawn[r].data(), screen_row(d, r).data(),
                        sizeof(Cell) * kColumns) == 0)
            continue;
        rows.push_back(r);
        if (const Span span{r, 0, d.shown.columns}; span_differs(d, span))
            spans.push_back(span);
    }
    draw_rows(d, spans);
    note_drawn(d, rows);
    place_cursor(d);
}

// Whether row k of the screen is what the window's row `from` shows as it was drawn.
bool drawn_as(const Drawing& d, const ShownTerminal& s, int from, int k) {
    return s.drawn_known[from] != 0 &&
           std::memcmp(s.drawn[from].data(), screen_row(d, k).data(), sizeof(Cell) * kColumns) == 0;
}

// Whether n lines inserted (or deleted) at row r would bring two rows or more to where
// they are wanted that are not there now.
bool shift_helps(const Drawing& d, const ShownTerminal& s, int r, int n, bool insert) {
    int gained = 0;
    for (int k = r; k < s.rows; ++k) {
        const int from = insert ? k - n : k + n;
        if (from >= r && from < s.rows && drawn_as(d, s, from, k) && !drawn_as(d, s, k, k))
            ++gained;
    }
    return gained >= 2;
}

// n lines inserted (or deleted) at row r: the rows below move down (or up), and the
// lines that come in are blank in the colours in force, normal ones.
void shift_lines(Drawing& d, int r, int n, bool insert) {
    move_to(d, r, 0);
    set_colours(d, Colours::Normal);
    const std::string& one = insert ? d.codes.insert_one : d.codes.delete_one;
    const NumberedCode& many = insert ? d.codes.insert_many : d.codes.delete_many;
    if (n > 1 && many.present())
        append_code(d.out, many, n);
    else
        d.out += repeated(one, n);
    ShownTerminal& s = d.shown;
    const auto columns = static_cast<std::ptrdiff_t>(s.columns);
    const auto row_at = [&](int k) { return s.cells.begin() + k * columns; };
    const Cell blank = can_erase(d) ? Cell{} : kUnknownCell;
    if (insert) {
        std::move_backward(row_at(r), row_at(s.rows - n), row_at(s.rows));
        std::fill(row_at(r), row_at(r + n), blank);
        std::move_backward(s.drawn.begin() + r, s.drawn.end() - n, s.drawn.end());
        std::move_backward(s.drawn_known.begin() + r, s.drawn_known.end() - n, s.drawn_known.end());
        std::fill(s.drawn_known.begin() + r, s.drawn_known.begin() + r + n, 0);
    } else {
        std::move(row_at(r + n), row_at(s.rows), row_at(r));
        std::fill(row_at(s.rows - n), row_at(s.rows), blank);
        std::move(s.drawn.begin() + r + n, s.drawn.end(), s.drawn.begin() + r);
        std::move(s.drawn_known.begin() + r + n, s.drawn_known.end(), s.drawn_known.begin() + r);
        std::fill(s.drawn_known.end() - n, s.drawn_known.end(), 0);
    }
    s.cursor_row = r;
    s.cursor_column = 0;
}

}  // namespace

NumberedCode numbered_code(const char* capability, int numbers) {
    NumberedCode code;
    if (capability == nullptr)
        return code;
    std::vector<std::string> parts(1);
    int next = 1;
    for (const char* p = capability; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {  // padding
            const char* end = std::strchr(p, '>');
            if (end == nullptr)
                return code;
            p = end;
            continue;
        }
        if (*p != '%') {
            parts.back() += *p;
            continue;
        }
        if (p[1] == 'i' && next == 1) {
            code.from_one = true;
            ++p;
            continue;
        }
        if (p[1] == 'p' && p[2] == '0' + next && p[3] == '%' && p[4] == 'd' && next <= numbers) {
            ++next;
            parts.emplace_back();
            p += 4;
            continue;
        }
        return code;  // any other parameter code
    }
    if (next != numbers + 1)
        return code;
    code.parts = std::move(parts);
    return code;
}

void forget_shown(ShownTerminal& shown, int rows, int columns) {
    shown.rows = rows;
    shown.columns = columns;
    shown.cells.assign(static_cast<std::size_t>(rows) * columns, kUnknownCell);
    shown.cursor_row = shown.cursor_column = -1;
    shown.colours = Colours::Unknown;
    shown.line_drawing = false;
    shown.whole = true;
    shown.drawn.assign(static_cast<std::size_t>(rows), {});
    shown.drawn_known.assign(static_cast<std::size_t>(rows), 0);
}

std::string frame_update(ShownTerminal& shown, const Screen& screen, const Viewport& view,
                         const TerminalCodes& codes) {
    Drawing d{shown, codes, screen, view, {}};
    if (shown.whole) {
        // Whatever the terminal held: its attributes reset, the ordinary character set,
        // normal colours, and every cell drawn on a cleared screen.
        shown.whole = false;
        d.out += codes.reset;
        if (codes.reset.find('\x0f') == std::string::npos &&
            codes.reset.find("\x1b(B") == std::string::npos)
            d.out += codes.end_line_drawing;
        shown.line_drawing = false;
        shown.colours = Colours::Unknown;
        set_colours(d, Colours::Normal);
        clear_all(d);
    }
    // The rows not known to be as wanted, and of those the ones that differ.
    std::vector<int>& compared = shown.compared;
    std::vector<Span>& changed = shown.changed;
    compared.clear();
    changed.clear();
    for (int r = 0; r < shown.rows; ++r) {
        if (shown.drawn_known[r] != 0 && std::memcmp(shown.drawn[r].data(), screen_row(d, r).data(),
                                                     sizeof(Cell) * kColumns) == 0)
            continue;
        compared.push_back(r);
        Span span{r, 0, shown.columns};
        if (shown.drawn_known[r] != 0) {
            // Only the cells of the screen's row that changed since it was drawn.
            const auto [first, last] = changed_cells(screen_row(d, r), shown.drawn[r]);
            span.from = std::min(first, shown.columns);
            span.to = std::min(last + 1, shown.columns);
        }
        if (span_differs(d, span))
            changed.push_back(span);
    }
    if (changed.empty()) {
        note_drawn(d, compared);
        place_cursor(d);
        return std::move(d.out);
    }
    if (static_cast<int>(changed.size()) < kRowsWorthAShift) {
        draw_rows(d, changed);
        note_drawn(d, compared);
        place_cursor(d);
        return std::move(d.out);
    }
    // Many rows change: drawn as they stand, and also on a cleared screen and with lines
    // inserted or deleted where those promise less, and the shortest taken.
    const ShownTerminal before = shown;
    const std::string prefix = d.out;
    draw_rows(d, changed);
    note_drawn(d, compared);
    place_cursor(d);
    std::string best = std::move(d.out);
    ShownTerminal best_shown;
    bool other = false;
    const auto try_from = [&](auto prepare) {
        ShownTerminal trial = before;
        Drawing e{trial, codes, screen, view, prefix};
        prepare(e);
        draw_rest(e);
        if (e.out.size() < best.size()) {
            best = std::move(e.out);
            best_shown = std::move(trial);
            other = true;
        }
    };
    if (static_cast<int>(changed.size()) >= kRowsWorthAClear && !codes.clear.empty()) {
        try_from([](Drawing& e) {
            set_colours(e, Colours::Normal);
            clear_all(e);
        });
    }
    for (const bool insert : {true, false}) {
        if ((insert ? codes.insert_one : codes.delete_one).empty())
            continue;
        for (int r = 0; r < before.rows; ++r)
            for (int n = 1; n <= kMostLinesMoved && n < before.rows - r; ++n)
                if (shift_helps(d, before, r, n, insert))
                    try_from([&](Drawing& e) { shift_lines(e, r, n, insert); });
    }
    if (other)
        shown = std::move(best_shown);
    return best;
}

}  // namespace aspects
