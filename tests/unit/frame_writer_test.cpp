// The bytes of each frame, played on a small terminal that understands the codes they
// use: after every update the terminal shows the screen's viewport cell for cell, with
// the cursor in its place, and the bytes are as few as the changes need.
#include "console/frame_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"

namespace aspects::testing {
namespace {

// The codes of an xterm, as its terminfo description gives them.
TerminalCodes xterm_codes(bool bce = true) {
    // The codes go through numbered_code in the form in which terminfo holds them, so these tests
    // use the same parser as a real description does.
    TerminalCodes codes;
    codes.position = numbered_code("\x1b[%i%p1%d;%p2%dH", 2);
    codes.column = numbered_code("\x1b[%i%p1%dG", 1);
    codes.row = numbered_code("\x1b[%i%p1%dd", 1);
    codes.right = numbered_code("\x1b[%p1%dC", 1);
    codes.left = numbered_code("\x1b[%p1%dD", 1);
    codes.up = numbered_code("\x1b[%p1%dA", 1);
    codes.down = numbered_code("\x1b[%p1%dB", 1);
    codes.right1 = "\x1b[C";
    // The one-step codes are shorter than the numbered ones, one byte here against four for
    // "\x1b[1D", and the byte counts expected further down depend on that.
    codes.left1 = "\b";
    codes.up1 = "\x1b[A";
    // A line feed counts as a plain step down only where the terminal keeps the column, as the
    // emulator does.
    codes.down1 = "\n";
    codes.line_start = "\r";
    codes.erase_line = "\x1b[K";
    codes.erase_below = "\x1b[J";
    codes.clear = "\x1b[H\x1b[2J";
    codes.insert_one = "\x1b[L";
    codes.delete_one = "\x1b[M";
    codes.insert_many = numbered_code("\x1b[%p1%dL", 1);
    codes.delete_many = numbered_code("\x1b[%p1%dM", 1);
    // Tells the writer whether an erase fills with the colours in force. The emulator gets the
    // same flag, and the two must agree or erased cells come out in the wrong colours.
    codes.erase_gives_normal = bce;
    codes.reset = "\x1b(B\x1b[m";
    codes.normal = "\x1b[37;40m";
    codes.highlight = "\x1b[30;47m";
    codes.start_line_drawing = "\x1b(0";
    codes.end_line_drawing = "\x1b(B";
    // Printable ASCII stands for itself and the other codes for "#", so no control byte of a cell
    // can reach the terminal as a command.
    for (int b = 0; b < 256; ++b)
        codes.glyphs[b] = b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : "#";
    return codes;
}

// A terminal of a few codes: what it shows after the bytes. A cell is its character
// and N (normal), H (highlight) or D (the terminal's own colours, after an erase that
// fills with them).
struct Emulator {
    int rows, columns;
    std::vector<std::string> text, colour;
    // The cursor counts from 0, while the codes that set a position count from 1.
    int r = 0, c = 0;
    char pen = 'D';
    bool bce;
    bool line_drawing = false;
    // The cells start as "?" in both text and colour. No expected colour is "?", so a cell that
    // the first frame neither prints nor erases is found.
    Emulator(int rows_, int columns_, bool bce_)
        : rows(rows_),
          columns(columns_),
          text(rows_, std::string(columns_, '?')),
          colour(rows_, std::string(columns_, '?')),
          bce(bce_) {}

    // Erases from the given column to the end of the row. A cell left as D never matches in
    // expect_shows, so without bce the writer has to print its blanks, and with it the normal
    // colours must be set before an erase.
    void erase(int row, int from) {
        for (int k = from; k < columns; ++k) {
            text[row][k] = ' ';
            colour[row][k] = bce ? pen : 'D';
        }
    }
    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char b = bytes[i];
            if (b == '\r') {
                c = 0;
            } else if (b == '\n') {
                r = std::min(r + 1, rows - 1);  // a line feed alone, the column kept
            } else if (b == '\b') {
                c = std::max(0, c - 1);
            } else if (b == '\x1b' && bytes[i + 1] == '(') {
                // The sequence has three bytes: "0" after the bracket starts line drawing and any
                // other letter ends it.
                line_drawing = bytes[i + 2] == '0';
                i += 2;
            } else if (b == '\x1b' && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                // -1 stands for a number that is not given, which differs from 0: "\x1b[J" erases
                // below the cursor and "\x1b[2J" everything. For "20;5" the digits build up 2,
                // then 20, the semicolon adds a new -1, and the 5 replaces it.
                std::vector<int> n(1, -1);
                for (; j < bytes.size() && (isdigit(bytes[j]) || bytes[j] == ';'); ++j) {
                    if (bytes[j] == ';')
                        n.push_back(-1);
                    else
                        n.back() = std::max(n.back(), 0) * 10 + (bytes[j] - '0');
                }
                // A missing number counts as 1, so "\x1b[C" moves one column and "\x1b[H" goes to
                // the top left corner.
                const int n1 = n[0] < 0 ? 1 : n[0];
                switch (bytes[j]) {
                    case 'H':
                        r = n1 - 1;
                        c = n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0;
                        break;
                    case 'G':
                        c = n1 - 1;
                        break;
                    case 'd':
                        r = n1 - 1;
                        break;
                    case 'C':
                        c += n1;
                        break;
                    case 'D':
                        c -= n1;
                        break;
                    case 'A':
                        r -= n1;
                        break;
                    case 'B':
                        r += n1;
                        break;
                    case 'K':
                        erase(r, c);
                        break;
                    case 'J':
                        if (n[0] == 2) {
                            for (int k = 0; k < rows; ++k)
                                erase(k, 0);
                        } else {
                            erase(r, c);
                            for (int k = r + 1; k < rows; ++k)
                                erase(k, 0);
                        }
                        break;
                    case 'L':
                    case 'M': {
                        // Lines inserted or deleted at the cursor's row, the rest of the
                        // screen below moving; the cursor to the row's start.
                        const int n = std::min(n1, rows - r);
                        for (int k = 0; k < n; ++k) {
                            // Inserting drops the bottom row and puts a blank one at the cursor;
                            // deleting drops the cursor's row and puts a blank one at the bottom.
                            // One row leaves and one enters each time, so the number of rows stays
                            // the same.
                            const int gone = bytes[j] == 'L' ? rows - 1 : r;
                            const int in = bytes[j] == 'L' ? r : rows - 1;
                            text.erase(text.begin() + gone);
                            colour.erase(colour.begin() + gone);
                            text.insert(text.begin() + in, std::string(columns, ' '));
                            colour.insert(colour.begin() + in,
                                          std::string(columns, bce ? pen : 'D'));
                        }
                        c = 0;
                        break;
                    }
                    case 'm':
                        // Only the two colour pairs of xterm_codes and a reset are understood.
                        // Reverse video is reported as a failure, so the test that uses it looks
                        // at the bytes instead.
                        if (n[0] == 37 && n.size() == 2 && n[1] == 40)
                            pen = 'N';
                        else if (n[0] == 30 && n.size() == 2 && n[1] == 47)
                            pen = 'H';
                        else if (n[0] <= 0)
                            pen = 'D';
                        else
                            ADD_FAILURE() << "colours " << bytes.substr(i, j - i + 1);
                        break;
                    default:
                        ADD_FAILURE() << "an unknown code " << bytes.substr(i, j - i + 1);
                }
                // Leaves i on the final letter, and the loop's own step goes past it.
                i = j;
            } else {
                ASSERT_TRUE(r >= 0 && r < rows && c >= 0 && c < columns)
                    << "a character at " << r << "," << c;
                text[r][c] = line_drawing ? '*' : b;
                colour[r][c] = pen;
                // The cursor stays in the last column instead of wrapping, so after a character
                // there the writer must not count on being in the next row.
                c = std::min(c + 1, columns - 1);
            }
        }
    }
};

// Checks that the emulator shows the viewport of the screen, blanks around it.
void expect_shows(const Emulator& e, const Screen& screen, const Viewport& view,
                  const std::string& what) {
    for (int r = 0; r < e.rows; ++r) {
        std::string text, colour;
        for (int c = 0; c < e.columns; ++c) {
            // Positions outside the viewport, as in a window of 100 columns, are compared with a
            // default cell and so must have been blanked in the normal colours.
            const bool inside = r < view.rows && c < view.columns;
            const Cell cell = inside ? screen.cells[view.top + r][c] : Cell{};
            text += static_cast<char>(cell.ch);
            colour += is_highlight(cell) ? 'H' : 'N';
        }
        EXPECT_EQ(e.text[r], text) << what << ", row " << r;
        EXPECT_EQ(e.colour[r], colour) << what << ", row " << r;
    }
    // The cursor is compared too, since a frame can have every cell right and still leave it
    // elsewhere.
    EXPECT_EQ(e.r, view.cursor_row) << what;
    EXPECT_EQ(e.c, view.cursor_column) << what;
}

// The cursor stays behind the text, which the later steps rely on, and the colours go back to
// normal, so a highlighted word does not affect what is printed next.
void print_at(Screen& s, int row, int column, const std::string& text, bool high = false) {
    screen_locate(s, row, column);
    screen_set_colour(s, high ? kBlack : kLightGrey, high ? kLightGrey : kBlack);
    screen_print(s, text);
    screen_set_colour(s, kLightGrey, kBlack);
}

// The main screen's kind of text: words with a highlighted letter, rows of a table.
Screen busy_screen() {
    Screen s;
    print_at(s, 1, 1, " Q-47/Q-48 CURRENT ASPECTS ARE:");
    print_at(s, 3, 1, "ASPECT| VALUE |NAME| ORB  |TYPE", true);
    for (int r = 4; r <= 12; ++r)
        print_at(s, r, 1, "|# " + std::to_string(r) + "= | 60 00 | SXT|  6 00| 3 |");
    print_at(s, 4, 45, "1", true);
    print_at(s, 4, 46, " = CONJUNCTION");
    print_at(s, 14, 1, "C", true);
    print_at(s, 14, 2, "HANGE AN ASPECT  ");
    print_at(s, 14, 19, "A", true);
    print_at(s, 14, 20, "DD AN ASPECT");
    print_at(s, 15, 6, "E", true);
    print_at(s, 15, 7, "RASE CURRENT ASPECTS");
    // Fills columns 70 to 79, so a window of 60 columns has to cut it off.
    print_at(s, 1, 70, "RIGHT EDGE");
    screen_locate(s, 17, 1);
    return s;
}

// The change is a plain function pointer, so the lambdas in the list cannot capture anything. Each
// one works on the screen that the step before it left, so the order of the steps matters.
struct Step {
    const char* what;
    void (*change)(Screen&);
};

// Plays the steps on a terminal of that size and checks each frame.
void play_steps(int rows, int columns, const TerminalCodes& codes, const std::vector<Step>& steps) {
    // The writer's record of what is shown and the emulator both last through all the steps. If
    // the record is wrong after one frame, a later frame that relies on it shows the error.
    ShownTerminal shown;
    forget_shown(shown, rows, columns);
    Emulator e(rows, columns, codes.erase_gives_normal);
    Screen screen = busy_screen();
    for (const Step& step : steps) {
        step.change(screen);
        // Worked out anew for each step, because a window of 12 rows cannot hold the whole screen
        // and the part it shows may change.
        const Viewport view = viewport(screen, rows, columns);
        e.play(frame_update(shown, screen, view, codes));
        expect_shows(e, screen, view, step.what);
    }
}

const std::vector<Step> kSteps = {
    {"the first frame", [](Screen&) {}},
    {"a question below", [](Screen& s) { print_at(s, 17, 1, "# 7 ASPECT IN DDD.MM? "); }},
    {"a typed digit", [](Screen& s) { print_at(s, 17, 23, "1"); }},
    {"a row changed in the middle", [](Screen& s) { print_at(s, 6, 10, "180"); }},
    {"a highlight moved",
     [](Screen& s) {
         print_at(s, 14, 1, "C");
         print_at(s, 14, 2, "H", true);
     }},
    {"the end of a row blanked", [](Screen& s) { print_at(s, 4, 20, std::string(61, ' ')); }},
    {"the cleared screen with one line",
     [](Screen& s) {
         screen_clear(s);
         print_at(s, 10, 1, "CLEAR ALL ASPECTS (Y/N)? ");
     }},
    {"the busy screen again", [](Screen& s) { s = busy_screen(); }},
    {"the rows below blanked",
     [](Screen& s) {
         for (int r = 8; r <= 25; ++r)
             print_at(s, r, 1, std::string(80, ' '));
         screen_locate(s, 8, 1);
     }},
    {"the last column", [](Screen& s) { print_at(s, 2, 80, "Z"); }},
    {"the busy screen once more", [](Screen& s) { s = busy_screen(); }},
    {"a row added in the table, the rows below it moved down",
     [](Screen& s) {
         // Goes from the bottom up, so that each row is copied before it is overwritten; the other
         // way round one row would be repeated all the way down.
         for (int r = 17; r > 8; --r)
             s.cells[r] = s.cells[r - 1];
         // 31 characters and 49 blanks make 80, so nothing of the old row is left.
         print_at(s, 8, 1, "|# N= |150 00 | QUI|  5 00| 2 |" + std::string(49, ' '));
         screen_locate(s, 18, 1);
     }},
    {"two rows taken out of the table, the rows below moved up",
     [](Screen& s) {
         // Here the copy goes from the top down, as each row is taken from two rows below it.
         for (int r = 5; r < 23; ++r)
             s.cells[r] = s.cells[r + 2];
         print_at(s, 23, 1, std::string(80, ' '));
         print_at(s, 24, 1, std::string(80, ' '));
         screen_locate(s, 16, 1);
     }},
};

TEST(FrameWriter, EveryFrameShowsTheScreenOnAnyWindow) {
    // The sizes cover a window that fits, one too narrow, one too short and one larger than the
    // screen.
    const struct {
        int rows, columns;
        bool bce;
    } windows[] = {{25, 80, true}, {25, 80, false}, {25, 60, true},  {25, 60, false},
                   {12, 80, true}, {30, 100, true}, {30, 100, false}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.rows) + "x" + std::to_string(w.columns) +
                     (w.bce ? "" : ", no erase in colour"));
        play_steps(w.rows, w.columns, xterm_codes(w.bce), kSteps);
    }
}

TEST(FrameWriter, BytesAsFewAsTheChangeNeeds) {
    const TerminalCodes codes = xterm_codes();
    ShownTerminal shown;
    forget_shown(shown, 25, 80);
    Screen s = busy_screen();
    print_at(s, 17, 1, "# 7 ASPECT IN DDD.MM? ");
    // Each call also brings the writer's record up to date, so every expected text below is the
    // difference from the call before it, and the order of the checks cannot be changed.
    const auto update = [&] { return frame_update(shown, s, viewport(s, 25, 80), codes); };
    (void)update();
    EXPECT_EQ(update(), "") << "nothing changed";
    print_at(s, 17, 23, "1");
    EXPECT_EQ(update(), "1") << "a typed character at the cursor";
    screen_locate(s, 17, 20);
    // Only the length is checked, because four backspaces and "\x1b[4D" both take four bytes and
    // either will do.
    EXPECT_EQ(update().size(), 4u) << "the cursor four to the left";
    screen_locate(s, 17, 1);
    EXPECT_EQ(update(), "\r") << "the cursor to the row's start";
    print_at(s, 20, 5, "X", true);
    screen_locate(s, 20, 6);
    // After the X the cursor is already in column 6, where the screen wants it, so no further move
    // is sent.
    EXPECT_EQ(update(), "\x1b[20;5H\x1b[30;47mX") << "a highlighted letter";
    print_at(s, 20, 5, " ");
    screen_locate(s, 20, 5);
    EXPECT_EQ(update(), "\b\x1b[37;40m \b") << "the letter blanked, the colours normal again";
    print_at(s, 17, 1, std::string(30, ' '));
    screen_locate(s, 17, 1);
    // Three rows up and a carriage return take five bytes, against seven for "\x1b[17;1H". One
    // erase replaces the 30 blanks, and the normal colours it needs are still set from the update
    // before.
    EXPECT_EQ(update(), "\x1b[3A\r\x1b[K") << "a row blanked by one erase";
}

TEST(FrameWriter, LineDrawingAndReverseVideoWithoutColours) {
    TerminalCodes codes = xterm_codes();
    codes.normal = "\x1b[m";
    codes.highlight = "\x1b[7m";
    codes.glyphs[0xCD] = "q";
    codes.line_drawing[0xCD] = true;
    ShownTerminal shown;
    forget_shown(shown, 25, 80);
    Screen s;
    print_at(s, 1, 1, "\xCD\xCDX");
    print_at(s, 1, 4, "H", true);
    screen_locate(s, 2, 1);
    const std::string bytes = frame_update(shown, s, viewport(s, 25, 80), codes);
    // The two line-drawing characters share one start and one end code, and the X after them is
    // printed in the ordinary character set.
    EXPECT_NE(bytes.find("\x1b(0qq\x1b(BX\x1b[7mH"), std::string::npos)
        << ::testing::PrintToString(bytes);
}

TEST(FrameWriter, NumberedCodesInTheirCommonForm) {
    // Two numbers leave three pieces of text around them, and the padding "$<5>" is dropped. With
    // 20 and 5 the pieces make "\x1b[20;5H".
    EXPECT_EQ(numbered_code("\x1b[%i%p1%d;%p2%dH$<5>", 2).parts,
              (std::vector<std::string>{"\x1b[", ";", "H"}));
    EXPECT_TRUE(numbered_code("\x1b[%i%p1%d;%p2%dH", 2).from_one);
    EXPECT_FALSE(numbered_code("\x1b[%p1%dC", 1).from_one);
    EXPECT_FALSE(numbered_code("\x1b[%p1%{1}%+%dG", 1).present());  // arithmetic
    // This form sends each number as a character with an offset added, which fixed pieces of text
    // around decimal numbers cannot express, so it counts as absent.
    EXPECT_FALSE(numbered_code("\x1bY%p1%' '%+%c%p2%' '%+%c", 2).present());
    EXPECT_FALSE(numbered_code(nullptr, 1).present());
    EXPECT_FALSE(numbered_code("\x1b[%p1%dC", 2).present());  // one number too few
}

}  // namespace
}  // namespace aspects::testing
