// The real terminal, through its terminfo description: shows the virtual screen (CP437
// glyphs as the locale has them, else the line-drawing set), decodes keys into PC key
// texts, and restores the terminal when it goes out of scope, whatever the way out.
// The description's strings are looked up once at the start; each frame then sends only
// the cells that differ (console/frame_writer), in one write, and nothing when nothing
// changed. Keys are read from the terminal as bytes, blocking, so no CPU is used while
// the program waits.
#pragma once

#include <chrono>
#include <cwchar>
#include <string>

#include "console/escape_grammar.h"
#include "console/frame_writer.h"
#include "console/terminal.h"
#include "notation/utf8_decoder.h"

namespace aspects {

// How long a key's bytes may lag: a lone ESC is the Esc key once no byte follows within
// the first (ESCDELAY from the environment, in milliseconds, where it is set); once ESC
// is followed by [ or O, each further byte of the sequence is awaited up to the second,
// which no person typing Esc and a bracket comes near. A LF that comes within the
// third of a CR belongs to its line end, however short ESCDELAY makes the first: a
// paste's CR LF may travel apart.
struct KeyDelays {
    int esc_ms;
    int sequence_ms;
    int line_feed_ms;
};
inline constexpr int kEscDelayMs = 200;
inline constexpr int kSequenceDelayMs = 2000;
// From the value of ESCDELAY, or null where it is not set.
[[nodiscard]] KeyDelays key_delays(const char* escdelay);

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
    // True, once the terminal is set up again, after the program was continued or the
    // window's size changed.
    [[nodiscard]] bool set_up_again_if_needed();
    // Waits up to timeout_ms (-1: for ever, letting the end signals through) for bytes
    // and appends what came to pending_; false when none came.
    bool take_input(int timeout_ms);
    [[nodiscard]] Key key_after_esc();
    void drop_alt_character();
    // The character that the next bytes make up; 0 while they are not complete.
    [[nodiscard]] bool next_character(char32_t* ch);
    void send(const std::string& bytes);
    void set_modes();

    TerminalCodes codes_;
    ShownTerminal shown_;
    std::string start_bytes_;  // smcup, enacs, smkx: the program's screen modes
    std::string end_bytes_;    // how the program leaves them
    std::string bell_;
    int lines_ = 0;
    int columns_ = 0;
    KeyDelays delays_{};
    std::string pending_;  // bytes read and not yet decoded
    bool input_ended_ = false;
    LineEndState line_end_;
    std::chrono::steady_clock::time_point last_read_;  // when the last character came
    bool utf8_locale_ = false;
    Utf8Decoder utf8_;            // the leading bytes of a character still coming
    std::mbstate_t multibyte_{};  // the same, in a locale of another character set
};

}  // namespace aspects
