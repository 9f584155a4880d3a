// The reset bytes read from real terminal descriptions: what ending the screen would
// send for the alternate screen, keypad mode, the cursor and attributes, without the
// descriptions' padding marks.
#include "platform/posix/reset_bytes_curses.h"

#include <gtest/gtest.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

namespace aspects::testing {
namespace {

TEST(ResetBytes, FromTheTerminalDescription) {
    struct Case {
        const char* term;
        std::string expected;
    };
    for (const Case& c : {
             Case{"xterm-256color",
                  "\033(B\033[m\033[?12l\033[?25h\033[?1l\033>\033[?1049l\033[23;0;0t"},
             // sgr0 is "\E[m\017$<2>": the padding mark is dropped, and no pad bytes sent.
             Case{"vt100", "\033[m\017\033[?1l\033>"},
         }) {
        int error = 0;
        if (setupterm(const_cast<char*>(c.term), STDERR_FILENO, &error) != OK) {
            ADD_FAILURE() << "no terminal description for " << c.term;
            continue;
        }
        const std::string bytes = terminal_reset_bytes();
        EXPECT_EQ(bytes, c.expected) << c.term;
        del_curterm(cur_term);
    }
}

}  // namespace
}  // namespace aspects::testing
