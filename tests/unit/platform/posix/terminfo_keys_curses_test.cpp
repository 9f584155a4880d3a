// The keys of the key table as the terminal descriptions the program meets give their
// sequences: the sequence decoder reads each one as its row's key, so no description's
// key needs a decoder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>
#include <vector>

#include "console/escape_grammar.h"
#include "console/pc_keys.h"

namespace aspects::testing {
namespace {

std::string shown(const std::string& bytes) {
    std::string text;
    for (char c : bytes)
        text += c == '\x1b' ? std::string("\\E") : std::string(1, c);
    return text;
}

TEST(TerminfoKeys, EveryDescriptionsKeySequenceDecodesAsItsKey) {
    const struct {
        const char* term;
        int rows;  // the first rows of the table that the description gives as such
    } terms[] = {
        {"xterm", std::size(kKeyRows)},
        {"xterm-256color", std::size(kKeyRows)},
        {"linux", std::size(kKeyRows)},
        {"screen", std::size(kKeyRows)},
        {"tmux-256color", std::size(kKeyRows)},
        {"rxvt-unicode", std::size(kKeyRows)},
        {"vt220", std::size(kKeyRows)},
        // The VT100 has four function keys; the description names keypad keys F5 on.
        {"vt100", 14},
    };
    for (const auto& t : terms) {
        int error = 0;
        if (setupterm(const_cast<char*>(t.term), STDERR_FILENO, &error) != OK) {
            ADD_FAILURE() << "no terminal description for " << t.term;
            continue;
        }
        int checked = 0;
        for (int i = 0; i < t.rows; ++i) {
            const KeyRow& row = kKeyRows[i];
            const char* sequence = tigetstr(const_cast<char*>(row.terminfo));
            if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1))
                continue;
            const std::string bytes(sequence);
            const SequenceDecode got = decode_sequence(bytes, false);
            EXPECT_TRUE(got.kind == SequenceDecode::Kind::Key && got.used == bytes.size() &&
                        got.key == modified_key(row.codes, false, false, false))
                << t.term << " " << row.terminfo << " " << shown(bytes);
            ++checked;
        }
        EXPECT_GE(checked, 6) << t.term;  // the description gives the keys at all
        del_curterm(cur_term);
    }
}

}  // namespace
}  // namespace aspects::testing
