// The ncursesw terminal: the only file that knows ncurses. The whole frame is put
// into curses' window and updated at once, so curses sends only what changed; keys
// are read blocking, so no CPU is used while the program waits.
#include "console/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "notation/cp437.h"

namespace aspects {

namespace {

volatile std::sig_atomic_t end_signal = 0;
sigset_t mask_outside_waits;  // the signal mask the program started with
sigset_t end_signals;         // the signals that end the program

// An end signal that is pending while keys keep coming is taken at once.
void take_pending_end_signal() {
    const timespec now{};
    if (const int sig = sigtimedwait(&end_signals, nullptr, &now); sig > 0)
        end_signal = sig;
}

void note_end_signal(int sig) {
    end_signal = sig;
}

constexpr short kNormalPair = 1;
constexpr short kHighlightPair = 2;
constexpr int kEscDelayMs = 50;
constexpr int kMaxIdleWakeups = 1000;

// Outside UTF-8, box drawing falls back to the terminal's line-drawing set (double
// lines drawn single) and other glyphs outside ASCII to a stand-in.
chtype line_drawing(char32_t glyph) {
    switch (glyph) {
        case U'\u2500':
        case U'\u2550':
            return ACS_HLINE;
        case U'\u2502':
        case U'\u2551':
            return ACS_VLINE;
        case U'\u250C':
        case U'\u2554':
        case U'\u2552':
        case U'\u2553':
            return ACS_ULCORNER;
        case U'\u2510':
        case U'\u2557':
        case U'\u2555':
        case U'\u2556':
            return ACS_URCORNER;
        case U'\u2514':
        case U'\u255A':
        case U'\u2558':
        case U'\u2559':
            return ACS_LLCORNER;
        case U'\u2518':
        case U'\u255D':
        case U'\u255B':
        case U'\u255C':
            return ACS_LRCORNER;
        case U'\u252C':
        case U'\u2566':
        case U'\u2564':
        case U'\u2565':
            return ACS_TTEE;
        case U'\u2534':
        case U'\u2569':
        case U'\u2567':
        case U'\u2568':
            return ACS_BTEE;
        case U'\u251C':
        case U'\u2560':
        case U'\u255E':
        case U'\u255F':
            return ACS_LTEE;
        case U'\u2524':
        case U'\u2563':
        case U'\u2561':
        case U'\u2562':
            return ACS_RTEE;
        case U'\u253C':
        case U'\u256C':
        case U'\u256A':
        case U'\u256B':
            return ACS_PLUS;
        case U'\u2591':
        case U'\u2592':
        case U'\u2593':
            return ACS_CKBOARD;
        case U'\u2588':
            return ACS_BLOCK;
        case U'\u00B0':
            return ACS_DEGREE;
        case U'\u00B1':
            return ACS_PLMINUS;
        case U'\u2022':
        case U'\u00B7':
        case U'\u2219':
            return ACS_BULLET;
        case U'\u00A0':
            return ' ';
        default:
            return glyph < 0x80 ? static_cast<chtype>(glyph) : '?';
    }
}

Key scan_key_for(int code) {
    switch (code) {
        case KEY_UP:
            return scan_key(72);
        case KEY_DOWN:
            return scan_key(80);
        case KEY_LEFT:
            return scan_key(75);
        case KEY_RIGHT:
            return scan_key(77);
        case KEY_HOME:
            return scan_key(71);
        case KEY_END:
            return scan_key(79);
        case KEY_PPAGE:
            return scan_key(73);
        case KEY_NPAGE:
            return scan_key(81);
        case KEY_IC:
            return scan_key(82);
        case KEY_DC:
            return scan_key(83);
        case KEY_ENTER:
            return Key(1, kEnter);
        case KEY_BACKSPACE:
            return Key(1, kBackspace);
        default:
            if (code >= KEY_F(1) && code <= KEY_F(10))
                return scan_key(static_cast<char>(59 + code - KEY_F(1)));
            return {};
    }
}

// Sequences that terminals send whether or not they follow the keypad mode that the
// terminal description names; without them a cursor key would arrive as Esc, "[" and a
// letter, and the letter could start a command.
void define_common_keys() {
    const struct {
        const char* sequence;
        int code;
    } keys[] = {{"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
                {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
                {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
                {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
                {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},
                {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
                {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033OP", KEY_F(1)},
                {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
                {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
                {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
                {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
                {"\033[21~", KEY_F(10)}};
    for (const auto& key : keys)
        if (key_defined(key.sequence) == 0)
            define_key(key.sequence, key.code);
}

// The PC scan code of Alt with a letter or digit, 0 for other characters.
char alt_scan_code(wint_t ch) {
    static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr char kFirst[] = {16, 30, 44};
    const wint_t lower = (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
    for (int r = 0; r < 3; ++r)
        if (auto at = kRows[r].find(static_cast<char>(lower));
            lower < 128 && at != std::string_view::npos)
            return static_cast<char>(kFirst[r] + at);
    if (ch >= '1' && ch <= '9')
        return static_cast<char>(120 + ch - '1');
    if (ch == '0')
        return static_cast<char>(129);
    return 0;
}

// Esc alone is the Esc key. Terminals send Alt with a key as Esc followed at once by
// that key, which the PC keyboard gives as one key of two characters (a NUL and its
// scan code), so Alt+E does not erase.
Key escape_or_alt_key() {
    timeout(0);
    wint_t next = 0;
    const int kind = get_wch(&next);
    if (kind == ERR)
        return Key(1, kEsc);
    if (kind == OK && next >= 32 && next < 127)
        return scan_key(alt_scan_code(next));
    // Not Alt with a character: Esc, and the key after it kept for the next read.
    if (kind == KEY_CODE_YES)
        ungetch(static_cast<int>(next));
    else
        unget_wch(static_cast<wchar_t>(next));
    return Key(1, kEsc);
}

[[noreturn]] void end_of_input(const char* why) {
    if (end_signal != 0)
        throw InputClosed(strsignal(end_signal), 128 + end_signal);
    throw InputClosed(why, 1);
}

}  // namespace

void install_end_signals() {
    struct sigaction action {};
    action.sa_handler = note_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigemptyset(&end_signals);
    // Every signal that would end the program, the keyboard's Ctrl-C and Ctrl-\ among
    // them; one that the caller ignores (as nohup does) stays ignored.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        if (before.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
        sigaddset(&end_signals, sig);
    }
    // A save past the file size limit fails with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Held back everywhere but in the wait for a key, so that nothing (a save above
    // all) is ever cut short; a resize is taken in the same wait, so it is never missed.
    sigset_t held = end_signals;
    sigaddset(&held, SIGWINCH);
    sigprocmask(SIG_BLOCK, &held, &mask_outside_waits);
}

void release_end_signals() {
    sigprocmask(SIG_SETMASK, &mask_outside_waits, nullptr);
}

int pending_end_signal() {
    return end_signal;
}

CursesTerminal::CursesTerminal() {
    const char* term = std::getenv("TERM");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        throw std::runtime_error(std::string("unknown terminal type '") + (term ? term : "") + "'");
    screen_ = screen;
    set_term(screen);
    // The screen is drawn by cursor positions; a terminal that has none cannot show it.
    if (const char* cup = tigetstr(const_cast<char*>("cup"));
        cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen);
        screen_ = nullptr;
        throw std::runtime_error(std::string("terminal type '") + (term ? term : "") +
                                 "' cannot place the cursor");
    }
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    cbreak();  // Ctrl-C and Ctrl-Z keep their meaning
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    define_common_keys();
    set_escdelay(kEscDelayMs);
    if (has_colors()) {
        start_color();
        init_pair(kNormalPair, COLOR_WHITE, COLOR_BLACK);
        init_pair(kHighlightPair, COLOR_BLACK, COLOR_WHITE);
        colours_ = true;
    }
}

CursesTerminal::~CursesTerminal() {
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
}

void CursesTerminal::show(const Screen& screen) {
    int lines = 0;
    int columns = 0;
    getmaxyx(stdscr, lines, columns);
    // A terminal of fewer rows shows those around the cursor; a narrower one the left part.
    const int visible = std::min(lines, kRows);
    const int top = std::clamp(screen.row - visible, 0, kRows - visible);
    for (int r = 0; r < visible; ++r) {
        for (int c = 0; c < std::min(columns, kColumns); ++c) {
            const Cell& cell = screen.cells[top + r][c];
            const bool high = is_highlight(cell);
            // With colours the pair says it all; without, the highlight is reverse video.
            const short pair = colours_ ? (high ? kHighlightPair : kNormalPair) : 0;
            const attr_t attrs = !colours_ && high ? A_REVERSE : A_NORMAL;
            const char32_t glyph = cp437_to_unicode(cell.ch);
            if (utf8_) {
                wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
                cchar_t wide;
                setcchar(&wide, text, attrs, pair, nullptr);
                mvadd_wch(r, c, &wide);
            } else {
                mvaddch(r, c, line_drawing(glyph) | attrs | COLOR_PAIR(pair));
            }
        }
    }
    move(std::min(screen.row - 1 - top, lines - 1),
         std::min({screen.column, kColumns, columns}) - 1);
    refresh();
}

std::optional<Key> CursesTerminal::read_key(bool wait) {
    take_pending_end_signal();
    if (end_signal != 0)
        end_of_input("");
    timeout(0);
    wint_t ch = 0;
    int kind = get_wch(&ch);
    // Wake-ups that brought nothing a key could be made of, in a row: a terminal that
    // only ever reports end of input ends the program instead of spinning.
    int idle_wakeups = 0;
    while (kind == ERR && wait) {
        // Nothing is waiting: sleep until the keyboard has input or a signal comes. The
        // end signals are let through only here, atomically with the wait, so one that
        // comes at any other moment is acted on now and never missed.
        pollfd keyboard{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&keyboard, 1, nullptr, &mask_outside_waits);
        if (end_signal != 0)
            end_of_input("");
        const bool hung_up = ready > 0 && (keyboard.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if ((ready < 0 && errno != EINTR) || hung_up)
            end_of_input("the terminal has gone away");
        kind = get_wch(&ch);
        if (kind == ERR && ready > 0 && ++idle_wakeups > kMaxIdleWakeups)
            end_of_input("the terminal has gone away");
    }
    if (kind == ERR)
        return std::nullopt;
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        clearok(curscr, TRUE);  // the next frame repaints the whole terminal
        return std::nullopt;
    }
    if (kind == KEY_CODE_YES) {
        Key key = scan_key_for(static_cast<int>(ch));
        if (key.empty())
            return std::nullopt;  // a key the PC keyboard lacks
        return key;
    }
    if (ch == L'\r' || ch == L'\n')
        return Key(1, kEnter);
    if (ch == 127 || ch == 8)
        return Key(1, kBackspace);
    if (ch == kEsc)
        return escape_or_alt_key();
    if (ch < 32)
        return Key(1, static_cast<char>(ch));
    // A typed character is its code page 437 byte, but never one of the control
    // positions, whose glyphs (such as the note of 13) would act as Enter or Esc.
    if (auto byte = unicode_to_cp437(static_cast<char32_t>(ch));
        byte && *byte >= 32 && *byte != 127)
        return Key(1, static_cast<char>(*byte));
    ::beep();  // a character that cannot be typed here
    return std::nullopt;
}

void CursesTerminal::beep() {
    ::beep();
}

}  // namespace aspects
