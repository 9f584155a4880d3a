#include "platform/posix/terminal_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/escape_grammar.h"
#include "notation/cp437.h"
#include "platform/posix/capabilities_curses.h"
#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/flow_control_posix.h"
#include "platform/posix/glyphs_curses.h"
#include "platform/posix/reset_bytes_curses.h"

namespace aspects {

namespace {

constexpr int kMaxIdleWakeups = 1000;
constexpr int kMaxDelayMs = 60 * 1000;

// Noted by the handlers, taken in read_key.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopped = 0;
struct sigaction resize_before {};
struct sigaction stop_before {};
bool stop_handled = false;
termios program_modes{};
termios shell_modes{};  // as the program found them
bool shell_modes_known = false;

void note_resize(int) {
    resized = 1;
}

// Ctrl-Z: the terminal is given back as it was, the program stops, and once continued
// it sets the terminal up and draws it again.
void on_stop(int) {
    const int saved = errno;
    restore_terminal_for_stop();
    struct sigaction ours {};
    sigaction(SIGTSTP, nullptr, &ours);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    stopped = 1;
    errno = saved;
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

std::string colour_bytes(const char* capability, int colour) {
    if (present_capability(capability) == nullptr)
        return {};
    return capability_bytes(tiparm(capability, colour));
}

// Two changes of attributes in one, where both are ESC [ ... m: ESC [ 37 m and ESC [ 40 m
// as ESC [ 37 ; 40 m.
std::string joined(const std::string& first, const std::string& second) {
    const auto is_sgr = [](const std::string& s) {
        return s.size() > 3 && s.compare(0, 2, "\x1b[") == 0 && s.back() == 'm' &&
               s.find_first_not_of("0123456789;", 2) == s.size() - 1;
    };
    if (is_sgr(first) && is_sgr(second))
        return first.substr(0, first.size() - 1) + ";" + second.substr(2);
    return first + second;
}

// The glyph of every code page 437 byte in the locale's character set; where the
// locale lacks one, the terminal's line-drawing character for it (acsc), else ASCII.
void set_glyphs(TerminalCodes& codes, bool utf8) {
    const char* acsc = present_capability(acs_chars);
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
        if (glyph < 0x20 || glyph == 0x7F)
            glyph = U' ';  // no control character reaches the terminal
        std::string& bytes = codes.glyphs[byte];
        if (utf8) {
            bytes = glyph == U' ' ? " " : cp437_to_utf8(std::string(1, static_cast<char>(byte)));
            continue;
        }
        if (locale_has_glyph(glyph)) {
            std::mbstate_t state{};
            char text[MB_LEN_MAX];
            const std::size_t n = std::wcrtomb(text, static_cast<wchar_t>(glyph), &state);
            bytes.assign(text, n);
            continue;
        }
        const StandIn in = stand_in(glyph);
        if (in.line_drawing != 0 && acsc != nullptr && !codes.start_line_drawing.empty()) {
            for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2) {
                if (p[0] == in.line_drawing) {
                    bytes.assign(1, p[1]);
                    codes.line_drawing[byte] = true;
                    break;
                }
            }
            if (codes.line_drawing[byte])
                continue;
        }
        bytes.assign(1, in.ascii);
    }
}

// The terminal's strings, looked up once.
TerminalCodes terminal_codes(bool utf8) {
    TerminalCodes codes;
    codes.position = numbered_code(present_capability(cursor_address), 2);
    codes.column = numbered_code(present_capability(column_address), 1);
    codes.row = numbered_code(present_capability(row_address), 1);
    codes.right = numbered_code(present_capability(parm_right_cursor), 1);
    codes.left = numbered_code(present_capability(parm_left_cursor), 1);
    codes.up = numbered_code(present_capability(parm_up_cursor), 1);
    codes.down = numbered_code(present_capability(parm_down_cursor), 1);
    codes.right1 = capability_bytes(cursor_right);
    codes.left1 = capability_bytes(cursor_left);
    codes.up1 = capability_bytes(cursor_up);
    codes.down1 = capability_bytes(cursor_down);  // a line feed, which the driver passes as it is
    codes.line_start = capability_bytes(carriage_return);
    if (codes.line_start.empty())
        codes.line_start = "\r";
    codes.erase_line = capability_bytes(clr_eol);
    codes.erase_below = capability_bytes(clr_eos);
    codes.clear = capability_bytes(clear_screen);
    codes.insert_one = capability_bytes(insert_line);
    codes.delete_one = capability_bytes(delete_line);
    codes.insert_many = numbered_code(present_capability(parm_insert_line), 1);
    codes.delete_many = numbered_code(present_capability(parm_delete_line), 1);
    codes.reset = capability_bytes(exit_attribute_mode);
    codes.start_line_drawing = capability_bytes(enter_alt_charset_mode);
    codes.end_line_drawing = capability_bytes(exit_alt_charset_mode);
    if (codes.end_line_drawing.empty())
        codes.start_line_drawing.clear();
    // Normal text is light grey on black and the highlight black on light grey, both
    // named, so that a light terminal shows them too; without colours the highlight is
    // reverse video.
    const char* foreground =
        present_capability(set_a_foreground) != nullptr ? set_a_foreground : set_foreground;
    const char* background =
        present_capability(set_a_background) != nullptr ? set_a_background : set_background;
    const bool ansi = foreground == set_a_foreground;
    const int grey = ansi ? COLOR_WHITE : 7;
    const int black = COLOR_BLACK;
    if (max_colors >= 8 && present_capability(foreground) != nullptr &&
        present_capability(background) != nullptr) {
        codes.normal = joined(colour_bytes(foreground, grey), colour_bytes(background, black));
        codes.highlight = joined(colour_bytes(foreground, black), colour_bytes(background, grey));
        codes.erase_gives_normal = back_color_erase;
    } else {
        codes.normal = codes.reset;
        codes.highlight = capability_bytes(enter_reverse_mode);
        if (codes.highlight.empty())
            codes.highlight = capability_bytes(enter_standout_mode);
        codes.erase_gives_normal = true;
    }
    if (codes.clear.empty() && codes.erase_below.empty())
        codes.erase_gives_normal = false;
    codes.last_cell_safe = !auto_right_margin || eat_newline_glitch;
    set_glyphs(codes, utf8);
    return codes;
}

// The window's size as the terminal tells it, else as its description gives it.
void window_size(int& rows, int& width) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        width = size.ws_col;
        return;
    }
    rows = lines > 0 ? lines : kRows;
    width = columns > 0 ? columns : kColumns;
}

void install_handler(int sig, void (*handler)(int), struct sigaction& before, bool& installed) {
    installed = false;
    if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
        return;  // one the caller ignored stays so
    struct sigaction ours {};
    ours.sa_handler = handler;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    installed = sigaction(sig, &ours, nullptr) == 0;
}

}  // namespace

KeyDelays key_delays(const char* escdelay) {
    KeyDelays delays{kEscDelayMs, kSequenceDelayMs, kEscDelayMs};
    if (escdelay == nullptr || *escdelay == '\0')
        return delays;
    char* end = nullptr;
    const long ms = std::strtol(escdelay, &end, 10);
    if (*end != '\0' || ms < 0)
        return delays;
    delays.esc_ms = static_cast<int>(ms < kMaxDelayMs ? ms : kMaxDelayMs);
    if (delays.sequence_ms < 2 * delays.esc_ms)
        delays.sequence_ms = 2 * delays.esc_ms;
    if (delays.line_feed_ms < delays.esc_ms)
        delays.line_feed_ms = delays.esc_ms;
    return delays;
}

CursesTerminal::CursesTerminal() {
    const char* term = std::getenv("TERM");
    keep_terminal_modes(STDOUT_FILENO);  // as they were, for a crash to put back
    // The size is the terminal's own, asked of it now and at each resize: LINES and
    // COLUMNS left in the environment would fix the screen at their size. Only the
    // standard capabilities are read, which spares the start the extended ones.
    use_env(FALSE);
    use_tioctl(TRUE);
    use_extended_names(FALSE);
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        throw std::runtime_error(std::string("unknown terminal type '") + (term ? term : "") + "'");
    // The screen is drawn by cursor positions; a terminal that has none cannot show it.
    utf8_locale_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    codes_ = terminal_codes(utf8_locale_);
    if (!can_place_cursor() || !codes_.position.present()) {
        del_curterm(cur_term);
        throw std::runtime_error(std::string("terminal type '") + (term ? term : "") +
                                 "' cannot place the cursor");
    }
    start_bytes_ =
        capability_bytes(enter_ca_mode) + capability_bytes(ena_acs) + capability_bytes(keypad_xmit);
    end_bytes_ = terminal_reset_bytes();
    bell_ = capability_bytes(bell);
    delays_ = key_delays(std::getenv("ESCDELAY"));
    // Keys as they come, unechoed, CR as CR, no flow control, and a line feed sent as it
    // is; Ctrl-C and Ctrl-Z keep their meaning.
    shell_modes_known = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
    turn_off_flow_control(STDIN_FILENO);
    tcgetattr(STDIN_FILENO, &program_modes);
    program_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    program_modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    program_modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
    program_modes.c_cc[VMIN] = 1;
    program_modes.c_cc[VTIME] = 0;
    resized = 0;
    stopped = 0;
    bool resize_handled = false;
    install_handler(SIGWINCH, note_resize, resize_before, resize_handled);
    install_handler(SIGTSTP, on_stop, stop_before, stop_handled);
    arm_crash_restore(end_bytes_);
    set_modes();
    window_size(lines_, columns_);
    forget_shown(shown_, lines_, columns_);
}

CursesTerminal::~CursesTerminal() {
    // As curses ends: the cursor at the start of the last row, normal attributes, the
    // program's screen modes left, the terminal's modes as they were.
    std::string bytes;
    if (lines_ > 0) {
        bytes += codes_.reset;
        bytes += capability_bytes(tiparm(cursor_address, lines_ - 1, 0));
    }
    bytes += end_bytes_;
    send(bytes);
    disarm_crash_restore();
    if (stop_handled)
        sigaction(SIGTSTP, &stop_before, nullptr);
    sigaction(SIGWINCH, &resize_before, nullptr);
    if (shell_modes_known)
        tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes);
    restore_flow_control();
    del_curterm(cur_term);
}

// The program's modes of the terminal, and its screen modes.
void CursesTerminal::set_modes() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &program_modes);
    send(start_bytes_);
}

void CursesTerminal::send(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A terminal left non-blocking by another program that shares it: a full
            // output buffer is waited out, as a blocking write would, so that no byte
            // of a frame is lost and the screen stays as the program believes it is.
            pollfd room{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&room, 1, -1) < 0 && errno != EINTR)
                return;
            continue;
        }
        if (n <= 0)
            return;  // a terminal gone away shows up at the next read
        written += static_cast<std::size_t>(n);
    }
}

void CursesTerminal::show(const Screen& screen) {
    // A stop that came while the program worked (Ctrl-Z during a save) gave the shell
    // its screen back: the program's is set up again before anything is drawn, or the
    // frame would land on the shell's screen.
    (void)set_up_again_if_needed();
    const Viewport view = viewport(screen, lines_, columns_);
    const std::string bytes = frame_update(shown_, screen, view, codes_);
    if (!bytes.empty())
        send(bytes);
}

// The terminal's modes are the program's again, whatever another program set
// meanwhile (stty sane, tput reset), and the next frame repaints the whole terminal,
// over whatever was drawn on it.
void CursesTerminal::repaint() {
    set_modes();
    forget_shown(shown_, lines_, columns_);
}

bool CursesTerminal::set_up_again_if_needed() {
    const bool continued = take_continued();
    const bool was_stopped = stopped != 0;
    stopped = 0;
    const bool new_size = resized != 0;
    resized = 0;
    if (new_size)
        window_size(lines_, columns_);
    if (!continued && !was_stopped && !new_size)
        return false;
    repaint();
    return true;
}

bool CursesTerminal::take_input(int timeout_ms) {
    if (timeout_ms < 0) {
        // A wait that a signal's handler cut short tells whether it was an end signal;
        // one that comes after the wait is held back until the next.
        const InputWait waited = wait_for_input(STDIN_FILENO);
        if (waited != InputWait::Ready)
            end_if_signalled();
        if (waited == InputWait::Failed)
            end_of_input("the terminal has gone away");
        if (waited != InputWait::Ready)
            return false;
    } else {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        int got = 0;
        do
            got = poll(&ready, 1, timeout_ms);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return false;
    }
    char buffer[4096];
    ssize_t n = 0;
    do
        n = read(STDIN_FILENO, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // A keyboard that hangs up stays readable and gives nothing, at once, each time.
        if (n == 0 || errno != EAGAIN)
            input_ended_ = true;
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool CursesTerminal::next_character(char32_t* ch) {
    while (!pending_.empty()) {
        const auto byte = static_cast<std::uint8_t>(pending_.front());
        pending_.erase(0, 1);
        if (utf8_locale_) {
            const Utf8Step step = feed_utf8(utf8_, byte);
            if (step.kind != Utf8Step::Kind::Character)
                continue;
            *ch = step.ch;
            return true;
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
        *ch = static_cast<char32_t>(wide);
        return true;
    }
    return false;
}

Key CursesTerminal::read_key() {
    // With no byte waiting, the wait below lets a pending end signal through at once.
    if (!pending_.empty())
        end_if_signalled();
    if (set_up_again_if_needed())
        return {};
    // Wake-ups that brought nothing a key could be made of, in a row: a terminal that
    // only ever reports end of input ends the program instead of spinning.
    int idle_wakeups = 0;
    bool had_to_wait = false;
    char32_t ch = 0;
    for (;;) {
        // ESC starts a sequence, unless it comes inside a character being put together.
        if (!pending_.empty() && pending_.front() == kEsc && utf8_.held == 0 &&
            std::mbsinit(&multibyte_) != 0) {
            pending_.erase(0, 1);
            ch = static_cast<char32_t>(kEsc);
            break;
        }
        if (next_character(&ch))
            break;
        if (input_ended_)
            end_of_input("the terminal has gone away");
        // Nothing is waiting: sleep until the keyboard has input or a signal comes. The
        // end signals are let through only here, atomically with the wait, so one that
        // comes at any other moment is acted on now and never missed.
        had_to_wait = true;
        const bool came = take_input(-1);
        if (set_up_again_if_needed())
            return {};
        if (!came && input_ended_)
            end_of_input("the terminal has gone away");
        if (!came && ++idle_wakeups > kMaxIdleWakeups)
            end_of_input("the terminal has gone away");
    }
    // A LF that had to be waited for well after its CR was typed on its own, as Ctrl-J:
    // an Enter of its own. One that a paste sends with the CR is already waiting, or
    // comes soon after it when the two travel apart.
    const auto now = std::chrono::steady_clock::now();
    if (had_to_wait && now - last_read_ > std::chrono::milliseconds(delays_.line_feed_ms))
        line_end_.after_cr = false;
    last_read_ = now;
    // Each character read tells whether a LF after it belongs to its line end.
    if (is_line_feed_after_cr(line_end_, ch))
        return {};
    if (ch == static_cast<char32_t>(kEsc))
        return key_after_esc();
    if (Key key = character_key(ch); !key.empty())
        return key;
    return kUntypableKey;
}

// The key of the sequence that an ESC begins, its bytes read as they come (a mouse
// report may hold any byte) and whole by its grammar: the byte after the ESC is
// awaited for the Esc delay, and once it is [ or O each further one for the far longer
// delay of a sequence. What the sequence does not use is read again, in its order.
Key CursesTerminal::key_after_esc() {
    std::string bytes(1, kEsc);
    SequenceDecode decoded = decode_sequence(bytes, true);
    while (decoded.kind == SequenceDecode::Kind::Incomplete) {
        if (pending_.empty()) {
            const std::size_t n = bytes.size();
            const bool sequence =
                (n >= 2 && (bytes[1] == '[' || bytes[1] == 'O')) ||
                (n >= 3 && bytes[1] == kEsc && (bytes[2] == '[' || bytes[2] == 'O'));
            if (!take_input(sequence ? delays_.sequence_ms : delays_.esc_ms)) {
                decoded = decode_sequence(bytes, false);
                break;
            }
        }
        bytes += pending_.front();
        pending_.erase(0, 1);
        decoded = decode_sequence(bytes, true);
    }
    pending_.insert(0, bytes, decoded.used, std::string::npos);
    if (decoded.kind == SequenceDecode::Kind::Key)
        return decoded.key;
    if (decoded.kind == SequenceDecode::Kind::AltCharacter)
        drop_alt_character();
    return {};
}

// Alt with a character of the locale is no key: the character that follows the ESC is
// read whole, as the locale makes it up, and dropped with it; its bytes come together,
// as the ESC and its first did. A byte of ASCII after bytes that made no character is a
// key of its own; the bytes of a character whose rest did not come are dropped too.
void CursesTerminal::drop_alt_character() {
    bool started = false;
    for (;;) {
        if (pending_.empty() && !take_input(delays_.esc_ms))
            break;
        const auto byte = static_cast<std::uint8_t>(pending_.front());
        if (started && byte < 0x80)
            break;
        started = true;
        pending_.erase(0, 1);
        if (utf8_locale_) {
            if (feed_utf8(utf8_, byte).kind != Utf8Step::Kind::Pending)
                break;
            continue;
        }
        const char text = static_cast<char>(byte);
        wchar_t wide = 0;
        if (std::mbrtowc(&wide, &text, 1, &multibyte_) != static_cast<std::size_t>(-2))
            break;
    }
    reset_utf8(utf8_);
    multibyte_ = std::mbstate_t{};
}

void CursesTerminal::beep() {
    send(bell_);
}

}  // namespace aspects
