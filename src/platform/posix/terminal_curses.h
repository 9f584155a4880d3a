// The real terminal, through ncursesw: shows the virtual screen (CP437 glyphs as the
// locale has them, else the line-drawing set), decodes keys into PC key texts,
// and restores the terminal when it goes out of scope, whatever the way out.
// Only the cells that differ from the last frame are put into curses' window, which
// is refreshed only when something changed, so a key that changes nothing costs next
// to nothing; keys are read blocking, so no CPU is used while the program waits.
#pragma once

#include <array>
#include <chrono>
#include <cwchar>
#include <optional>

#include "console/escape_grammar.h"
#include "console/terminal.h"
#include "notation/utf8_decoder.h"

namespace aspects {

class CursesTerminal : public Terminal {
  public:
    CursesTerminal();  // throws std::runtime_error when there is no usable terminal
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void show(const Screen& screen) override;
    [[nodiscard]] Key read_key() override;
    void beep() override;
    void repaint() override;

  private:
    // True, once the terminal is set up again, after the program was continued.
    [[nodiscard]] bool set_up_again_if_continued();
    [[nodiscard]] int read_character(wint_t* ch);
    [[nodiscard]] Key key_after_esc();
    // Puts the cells of window row r, columns [from, to), from that row of the frame.
    void put_span(const std::array<Cell, kColumns>& row, int r, int from, int to);

    void* screen_ = nullptr;  // the ncurses SCREEN
    // The last frame handed to curses, row by row of its window, with the window's size
    // and cursor then; a row not known (all of them, after a resize) is put again whole.
    std::array<std::array<Cell, kColumns>, kRows> shown_{};
    std::array<bool, kRows> shown_known_{};
    int shown_lines_ = 0;
    int shown_columns_ = 0;
    int shown_cursor_row_ = -1;
    int shown_cursor_column_ = -1;
    std::array<bool, 256> glyph_shown_{};  // by CP437 byte: the locale has the glyph
    bool colours_ = false;
    LineEndState line_end_;
    std::chrono::steady_clock::time_point last_read_;  // when the last character came
    bool utf8_locale_ = false;
    Utf8Decoder utf8_;            // the leading bytes of a character still coming
    std::mbstate_t multibyte_{};  // the same, in a locale of another character set
};

}  // namespace aspects
