#include "platform/posix/terminal_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/escape_grammar.h"
#include "notation/cp437.h"
#include "platform/posix/capabilities_curses.h"
#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/flow_control_posix.h"
#include "platform/posix/glyphs_curses.h"
#include "platform/posix/keys_curses.h"
#include "platform/posix/reset_bytes_curses.h"

namespace aspects {

namespace {

constexpr short kHighlightPair = 1;
constexpr int kEscDelayMs = 50;
constexpr int kMaxIdleWakeups = 1000;

// The bytes of what ncurses handed on while a sequence is read: a byte as it came,
// and for a key code that ncurses took from a sequence (only an ESC inside ours lets
// that happen) the sequence's bytes, which the decoder reads as it would read the key
// in any of its forms. Empty for a key code of no sequence, such as a resize.
std::string bytes_of(int got) {
    if (got == KEY_RESIZE)
        return {};
    if (got >= KEY_MIN)
        return sequence_of(got);
    return std::string(1, static_cast<char>(got));
}

// After ncurses handed on an ESC that starts no sequence it knows: the rest of the
// sequence, read byte by byte and whole by its grammar, waiting at most kEscDelayMs
// for each further byte (ncurses has already waited as long after the ESC itself).
// Bytes are read as they come, not as characters of the locale, since a mouse report
// may hold any byte; what the sequence does not use is given back as it came.
SequenceDecode read_escape_sequence() {
    struct Read {
        int got;          // a byte or an ncurses key code
        std::size_t end;  // where its bytes end in the sequence
    };
    std::string bytes(1, kEsc);
    std::vector<Read> reads;
    SequenceDecode decoded = decode_sequence(bytes, true);
    timeout(0);
    while (decoded.kind == SequenceDecode::Kind::Incomplete) {
        const int got = getch();
        timeout(kEscDelayMs);
        const std::string more = got == ERR ? std::string() : bytes_of(got);
        if (more.empty()) {
            if (got != ERR)
                ungetch(got);
            decoded = decode_sequence(bytes, false);
            break;
        }
        bytes += more;
        reads.push_back({got, bytes.size()});
        decoded = decode_sequence(bytes, true);
    }
    timeout(0);
    // What came after the bytes the sequence used is read again, in its order.
    for (std::size_t i = reads.size(); i > 0; --i) {
        const std::size_t begin = i == 1 ? 1 : reads[i - 2].end;
        if (begin < decoded.used)
            break;
        ungetch(reads[i - 1].got);
    }
    return decoded;
}

// curses takes no size from the environment, and then does not ask the terminal
// again at a resize either: the new size is asked for here.
void follow_terminal_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS))
        resize_term(size.ws_row, size.ws_col);
}

[[noreturn]] void end_of_input(const char* why) {
    throw SessionEnd(why, 1);
}

// An end signal that came ends the session here; once the terminal is restored the
// program dies by it (end_by_pending_signal), which gives the status and the message.
void end_if_signalled() {
    if (pending_end_signal() != 0)
        end_of_input("ended by a signal");
}

}  // namespace

CursesTerminal::CursesTerminal() {
    const char* term = std::getenv("TERM");
    keep_terminal_modes(STDOUT_FILENO);  // as they were, for a crash to put back
    // The size is the terminal's own, asked of it now and at each resize: LINES and
    // COLUMNS left in the environment would fix the screen at their size.
    use_env(FALSE);
    use_tioctl(TRUE);
    // Only the standard capabilities: curses then learns the keys a terminal
    // description names in its standard set, and the sequence decoder reads the
    // modified keys that the extended ones (kUP5 and the like) would name, as it
    // reads them on any terminal. That spares the start the hundreds of extended keys.
    use_extended_names(FALSE);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        throw std::runtime_error(std::string("unknown terminal type '") + (term ? term : "") + "'");
    screen_ = screen;
    set_term(screen);
    // The screen is drawn by cursor positions; a terminal that has none cannot show it.
    if (!can_place_cursor()) {
        endwin();
        delscreen(screen);
        screen_ = nullptr;
        throw std::runtime_error(std::string("terminal type '") + (term ? term : "") +
                                 "' cannot place the cursor");
    }
    utf8_locale_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // UTF-8 writes every glyph of code page 437; another character set is asked.
    if (utf8_locale_)
        glyph_shown_.fill(true);
    else
        for (int byte = 0; byte < 256; ++byte)
            glyph_shown_[byte] =
                locale_has_glyph(cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    cbreak();  // Ctrl-C and Ctrl-Z keep their meaning
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_up_keys();
    turn_off_flow_control(STDIN_FILENO);
    def_prog_mode();  // so that curses' own mode changes and a resume keep it off
    set_escdelay(kEscDelayMs);
    // Normal text is colour pair 0, which start_color makes light grey on black (no
    // use_default_colors), the highlight pair 1. So every blank, every clear and
    // every return to pair 0 after a reset of the attributes names both colours, and
    // a light terminal shows them too; and curses, which puts the terminal back in
    // pair 0 after each refresh, sends no change of colours around an update of
    // normal text. Without colours the highlight is reverse video.
    if (has_colors()) {
        start_color();
        init_pair(kHighlightPair, COLOR_BLACK, COLOR_WHITE);
        colours_ = true;
    }
    shown_known_.fill(true);  // blank, as the frame's Cell{} is
    getmaxyx(stdscr, shown_lines_, shown_columns_);
    arm_crash_restore(terminal_reset_bytes());
}

CursesTerminal::~CursesTerminal() {
    endwin();
    restore_flow_control();
    disarm_crash_restore();
    delscreen(static_cast<SCREEN*>(screen_));
}

void CursesTerminal::show(const Screen& screen) {
    int lines = 0;
    int columns = 0;
    getmaxyx(stdscr, lines, columns);
    if (lines != shown_lines_ || columns != shown_columns_) {
        // A new size: the window holds what curses kept of it and blanks, so every cell
        // is put again.
        shown_known_.fill(false);
        shown_lines_ = lines;
        shown_columns_ = columns;
    }
    const Viewport view = viewport(screen, lines, columns);
    const int visible = view.rows;
    const int width = view.columns;
    const int top = view.top;
    // Only the spans of cells that differ from the last frame are put; curses then works
    // out the bytes for those alone. A row as it was is passed over at once.
    bool changed = false;
    for (int r = 0; r < visible; ++r) {
        const auto& row = screen.cells[top + r];
        auto& shown = shown_[r];
        if (!shown_known_[r]) {
            shown_known_[r] = true;
            shown = row;
            put_span(row, r, 0, width);
            changed = true;
            continue;
        }
        if (std::memcmp(row.data(), shown.data(), sizeof row) == 0)
            continue;
        int c = 0;
        while (c < width) {
            if (row[c] == shown[c]) {
                ++c;
                continue;
            }
            const int from = c;
            for (; c < width && !(row[c] == shown[c]); ++c)
                shown[c] = row[c];
            put_span(row, r, from, c);
            changed = true;
        }
    }
    const int cursor_row = view.cursor_row;
    const int cursor_column = view.cursor_column;
    if (!changed && cursor_row == shown_cursor_row_ && cursor_column == shown_cursor_column_)
        return;  // nothing to send
    move(cursor_row, cursor_column);
    shown_cursor_row_ = cursor_row;
    shown_cursor_column_ = cursor_column;
    refresh();
}

void CursesTerminal::put_span(const std::array<Cell, kColumns>& row, int r, int from, int to) {
    move(r, from);
    for (int c = from; c < to; ++c) {
        const Cell& cell = row[c];
        const bool high = is_highlight(cell);
        const short pair = colours_ && high ? kHighlightPair : 0;
        const attr_t attrs = !colours_ && high ? A_REVERSE : A_NORMAL;
        const char32_t glyph = cp437_to_unicode(cell.ch);
        if (glyph_shown_[cell.ch]) {
            wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
            cchar_t wide;
            setcchar(&wide, text, attrs, pair, nullptr);
            add_wch(&wide);
        } else {
            addch(line_drawing(glyph) | attrs | COLOR_PAIR(pair));
        }
    }
}

// The terminal's modes are the program's again, whatever another program set
// meanwhile (stty sane, tput reset), and the next frame repaints the whole terminal,
// over whatever was drawn on it.
void CursesTerminal::repaint() {
    reset_prog_mode();
    clearok(curscr, TRUE);
    shown_lines_ = 0;  // every cell is put again
}

// After a stop that curses did not see, the terminal is set up and drawn again.
bool CursesTerminal::set_up_again_if_continued() {
    if (!take_continued())
        return false;
    repaint();
    return true;
}

Key CursesTerminal::read_key() {
    end_if_signalled();
    if (set_up_again_if_continued())
        return {};
    timeout(0);
    wint_t ch = 0;
    int kind = read_character(&ch);
    // Wake-ups that brought nothing a key could be made of, in a row: a terminal that
    // only ever reports end of input ends the program instead of spinning.
    int idle_wakeups = 0;
    const bool had_to_wait = kind == ERR;
    while (kind == ERR) {
        // Nothing is waiting: sleep until the keyboard has input or a signal comes. The
        // end signals are let through only here, atomically with the wait, so one that
        // comes at any other moment is acted on now and never missed.
        const InputWait waited = wait_for_input(STDIN_FILENO);
        end_if_signalled();
        if (waited == InputWait::Failed)
            end_of_input("the terminal has gone away");
        if (set_up_again_if_continued())
            return {};
        kind = read_character(&ch);
        // A keyboard that hangs up stays readable and gives nothing, at once, each time.
        if (kind == ERR && waited == InputWait::Ready && ++idle_wakeups > kMaxIdleWakeups)
            end_of_input("the terminal has gone away");
    }
    // A LF that had to be waited for well after its CR was typed on its own, as Ctrl-J:
    // an Enter of its own. One that a paste sends with the CR is already waiting, or
    // comes within the time a sequence's rest may take when the two travel apart.
    const auto now = std::chrono::steady_clock::now();
    if (had_to_wait && now - last_read_ > std::chrono::milliseconds(kEscDelayMs))
        line_end_.after_cr = false;
    last_read_ = now;
    // Each character read tells whether a LF after it belongs to its line end.
    if (is_line_feed_after_cr(line_end_, kind == KEY_CODE_YES ? 0 : static_cast<char32_t>(ch)))
        return {};
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        follow_terminal_size();
        repaint();
        return {};
    }
    if (kind == KEY_CODE_YES)
        return pc_key_for(static_cast<int>(ch));  // empty for a key the PC keyboard lacks
    if (ch == kEsc)
        return key_after_esc();
    if (Key key = character_key(static_cast<char32_t>(ch)); !key.empty())
        return key;
    return kUntypableKey;
}

// The key of the sequence that an ESC begins. Alt with a character of the locale is no
// key: the character that follows the ESC is read whole, as the locale makes it up, and
// dropped with it; what comes after it is left for the next read.
Key CursesTerminal::key_after_esc() {
    const SequenceDecode decoded = read_escape_sequence();
    if (decoded.kind == SequenceDecode::Kind::Key)
        return decoded.key;
    if (decoded.kind == SequenceDecode::Kind::AltCharacter) {
        timeout(kEscDelayMs);  // its bytes come together, as the ESC and its first did
        wint_t ch = 0;
        const int kind = read_character(&ch);
        timeout(0);
        // A key code, or a byte of ASCII after bytes that made no character, is a key of
        // its own; the bytes of a character whose rest did not come are dropped too.
        if (kind == KEY_CODE_YES || (kind == OK && ch < 0x80))
            ungetch(static_cast<int>(ch));
        reset_utf8(utf8_);
        multibyte_ = std::mbstate_t{};
    }
    return {};
}

// As get_wch, but a character whose bytes come in separate reads is put together
// however far apart they come (get_wch drops the first bytes when the rest is not
// there yet): its leading bytes are kept in the decoder until the next read.
int CursesTerminal::read_character(wint_t* ch) {
    for (;;) {
        const int got = getch();
        if (got == ERR)
            return ERR;
        if (got >= KEY_MIN) {
            // A key that is no character breaks off the one being put together.
            reset_utf8(utf8_);
            multibyte_ = std::mbstate_t{};
            *ch = static_cast<wint_t>(got);
            return KEY_CODE_YES;
        }
        const auto byte = static_cast<std::uint8_t>(got);
        if (utf8_locale_) {
            const Utf8Step step = feed_utf8(utf8_, byte);
            if (step.kind != Utf8Step::Kind::Character)
                continue;
            *ch = static_cast<wint_t>(step.ch);
            return OK;
        }
        // Any other character set of the locale, one byte at a time as well.
        const char text = static_cast<char>(byte);
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, &text, 1, &multibyte_);
        if (used == static_cast<std::size_t>(-2))
            continue;
        if (used == static_cast<std::size_t>(-1)) {
            multibyte_ = std::mbstate_t{};
            continue;
        }
        *ch = static_cast<wint_t>(wide);
        return OK;
    }
}

void CursesTerminal::beep() {
    ::beep();
}

}  // namespace aspects
