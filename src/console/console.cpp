#include "console/console.h"

#include <algorithm>
#include <vector>

#include "notation/notation.h"
#include "notation/text.h"

namespace aspects {

namespace {

constexpr std::size_t kMaxAnswer = 255;
constexpr std::string_view kNotANumber = "PLEASE TYPE A NUMBER";

// Cells left for an answer from the cursor to the last column but one of the
// bottom row, so that typing never scrolls the prompt away.
std::size_t answer_room(const Screen& screen) {
    int room = (kRows - screen.row) * kColumns + (kColumns - screen.column);
    return std::min<std::size_t>(kMaxAnswer, static_cast<std::size_t>(std::max(room, 0)));
}

bool is_typed_character(const Key& key) {
    if (key.size() != 1)
        return false;
    auto ch = static_cast<unsigned char>(key[0]);
    return ch >= 32 && ch != 127;
}

bool is_plain_key(const Key& key, const ScanCodes& codes) {
    return key == scan_key(static_cast<char>(codes.plain));
}

// A line being entered: where its first character stands, the answer so far, and the
// cursor's place in it.
struct LineEntry {
    int start_row = 1;  // the cursor when the entry began
    int start_column = 1;
    int first_cell = 0;  // counted from 0 across the rows: (row - 1) * 80 + column - 1
    std::string answer;
    std::size_t cursor = 0;
    std::size_t room = 0;
    RowRest rest = RowRest::Clear;
    int blank_to_row = 0;  // the last row whose cells after the answer are known blank
};

int row_of(int cell) {
    return cell / kColumns + 1;
}

// The cells of a row from the column on, blank in the current colours.
void blank_rest_of_row(Screen& screen, int cell) {
    auto& row = screen.cells[row_of(cell) - 1];
    std::fill(row.begin() + cell % kColumns, row.end(), Cell{' ', screen.fg, screen.bg});
}

// Puts the answer's character i (a blank past its end) in its cell. A row the answer
// reaches for the first time is blanked after it.
void put_answer_cell(Screen& screen, LineEntry& line, std::size_t i) {
    const int cell = line.first_cell + static_cast<int>(i);
    if (line.rest == RowRest::Clear && row_of(cell) > line.blank_to_row) {
        blank_rest_of_row(screen, cell);
        line.blank_to_row = row_of(cell);
    }
    const auto ch = static_cast<std::uint8_t>(i < line.answer.size() ? line.answer[i] : ' ');
    screen.cells[row_of(cell) - 1][cell % kColumns] = Cell{ch, screen.fg, screen.bg};
}

// The screen's cursor at the line's: on its character, or just after the last one
// (column 81 after a character in column 80, as printing leaves it, so that Enter then
// moves to the row below it); where it began while the answer is empty.
void place_cursor(Screen& screen, const LineEntry& line) {
    if (line.answer.empty()) {
        screen.row = line.start_row;
        screen.column = line.start_column;
        return;
    }
    const bool at_end = line.cursor == line.answer.size();
    const int cell = line.first_cell + static_cast<int>(line.cursor) - (at_end ? 1 : 0);
    screen.row = row_of(cell);
    screen.column = cell % kColumns + 1 + (at_end ? 1 : 0);
}

// The cursor shown while the answer is typed stands where the next character goes:
// past column 80, at the start of the next row (the terminal would show column 81 on
// column 80, over the last character).
void show_cursor_at_next_cell(Screen& screen) {
    if (screen.column > kColumns && screen.row < kRows) {
        ++screen.row;
        screen.column = 1;
    }
}

// Shows the answer again from its character i on, to where it ended before (old_size).
void redraw_from(Screen& screen, LineEntry& line, std::size_t i, std::size_t old_size) {
    for (; i < std::max(old_size, line.answer.size()); ++i)
        put_answer_cell(screen, line, i);
}

// Acts on one key of a line entry other than Enter.
void edit_line(Console& con, LineEntry& line, const Key& key) {
    const std::size_t size = line.answer.size();
    if (key == kUntypableKey) {
        // A character that cannot be typed here; a paste of many beeps once.
        if (starts_untypable_burst(con.untypable, con.milliseconds()))
            beep(con);
    } else if (is_typed_character(key)) {
        if (size < line.room) {
            line.answer.insert(line.cursor, 1, key[0]);
            ++line.cursor;
            redraw_from(con.screen, line, line.cursor - 1, size);
        }
    } else if (key == Key(1, kBackspace)) {
        if (line.cursor > 0) {
            line.answer.erase(--line.cursor, 1);
            redraw_from(con.screen, line, line.cursor, size);
        }
    } else if (is_plain_key(key, kDelete)) {
        if (line.cursor < size) {
            line.answer.erase(line.cursor, 1);
            redraw_from(con.screen, line, line.cursor, size);
        }
    } else if (is_plain_key(key, kLeft)) {
        line.cursor -= line.cursor > 0 ? 1 : 0;
    } else if (is_plain_key(key, kRight)) {
        line.cursor += line.cursor < size ? 1 : 0;
    } else if (is_plain_key(key, kHome)) {
        line.cursor = 0;
    } else if (is_plain_key(key, kEnd)) {
        line.cursor = size;
    }
    place_cursor(con.screen, line);
    show_cursor_at_next_cell(con.screen);
}

// Reads one line with echo; Enter moves to column 1 of the next row.
std::string read_line(Console& con, RowRest rest) {
    Screen& screen = con.screen;
    LineEntry line;
    line.start_row = screen.row;
    line.start_column = screen.column;
    line.first_cell = (screen.row - 1) * kColumns + screen.column - 1;
    line.room = answer_room(screen);
    line.rest = rest;
    if (rest == RowRest::Clear && line.room > 0) {
        blank_rest_of_row(screen, line.first_cell);
        line.blank_to_row = row_of(line.first_cell);
    }
    for (;;) {
        Key key = wait_key(con);
        if (key == Key(1, kEnter)) {
            line.cursor = line.answer.size();
            place_cursor(screen, line);
            screen_new_line(screen);
            return line.answer;
        }
        edit_line(con, line, key);
    }
}

// True when the text is one number from its first character to its last; "12x" and
// "1 2" are not.
bool is_only_a_number(const std::string& text) {
    return number_prefix_length(text) == text.size();
}

}  // namespace

void clear_screen(Console& con) {
    screen_clear(con.screen);
}
void locate(Console& con, int row, int column) {
    screen_locate(con.screen, row, column);
}
void locate(Console& con, int column) {
    screen_locate(con.screen, con.screen.row, column);
}

void set_colour(Console& con, int fg, int bg) {
    screen_set_colour(con.screen, static_cast<std::uint8_t>(fg & 15),
                      static_cast<std::uint8_t>(bg & 15));
}

void print(Console& con, std::string_view text) {
    screen_print(con.screen, text);
}

void print_line(Console& con, std::string_view text) {
    screen_print(con.screen, text);
    screen_new_line(con.screen);
}

void print_highlight(Console& con, std::string_view text) {
    set_colour(con, kBlack, kLightGrey);
    print(con, text);
    set_colour(con, kLightGrey, kBlack);
}

void print_line_highlight(Console& con, std::string_view text) {
    set_colour(con, kBlack, kLightGrey);
    print_line(con, text);
    set_colour(con, kLightGrey, kBlack);
}

void print_marked(Console& con, std::string_view text) {
    for (;;) {
        const std::size_t open = text.find('[');
        print(con, text.substr(0, open));
        if (open == std::string_view::npos)
            return;
        const std::size_t close = text.find(']', open);
        print_highlight(con, text.substr(open + 1, close - open - 1));
        if (close == std::string_view::npos)
            return;
        text.remove_prefix(close + 1);
    }
}

void print_line_marked(Console& con, std::string_view text) {
    print_marked(con, text);
    print_line(con);
}

void print_number(Console& con, double n) {
    print(con, number_item(n));
}

void beep(Console& con) {
    // The screen first, so that the beep sounds with the message or warning it goes with.
    con.terminal->show(con.screen);
    con.terminal->beep();
}

void show_screen(Console& con) {
    con.terminal->show(con.screen);
}

Key wait_key(Console& con) {
    for (;;) {
        con.terminal->show(con.screen);
        Key key = con.terminal->read_key();
        if (key == kRepaintKey)
            con.terminal->repaint();  // Ctrl-L, on every screen and in line entry
        else if (!key.empty())
            return key;
    }
}

std::string input_text(Console& con, std::string_view prompt, RowRest rest) {
    print(con, prompt);
    print(con, "? ");
    return trim_spaces(read_line(con, rest));
}

std::string input_whole_line(Console& con, std::string_view prompt) {
    print(con, prompt);
    return read_line(con, RowRest::Clear);
}

double input_number(Console& con, std::string_view prompt) {
    // What stands on the row before the prompt (a slot label, a highlighted word) is
    // repeated with it when the answer has to be asked again.
    const int lead = std::min(con.screen.column, kColumns + 1) - 1;
    const auto& row = con.screen.cells[con.screen.row - 1];
    const std::vector<Cell> before(row.begin(), row.begin() + lead);
    const std::uint8_t fg = con.screen.fg;
    const std::uint8_t bg = con.screen.bg;
    for (;;) {
        print(con, prompt);
        print(con, "? ");
        std::string answer = trim_spaces(read_line(con, RowRest::Clear));
        if (answer.empty())
            return 0;
        if (is_only_a_number(answer))
            return text_to_number(answer);
        print_line(con, kNotANumber);
        for (const Cell& cell : before) {
            screen_set_colour(con.screen, cell.fg, cell.bg);
            screen_put(con.screen, cell.ch);
        }
        screen_set_colour(con.screen, fg, bg);
    }
}

}  // namespace aspects
