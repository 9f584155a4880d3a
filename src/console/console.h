// The console services every screen uses: drawing into the virtual screen, single
// keys and line entry. The frame is shown on the terminal only when a key is awaited,
// a beep sounds, or a message must stand while work goes on (show_screen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"
#include "console/untypable_burst.h"

namespace aspects {

struct Console {
    Screen screen;
    Terminal* terminal = nullptr;
    // The clock that tells one burst of keys that cannot be typed from the next; tests
    // set their own.
    std::uint64_t (*milliseconds)() = steady_milliseconds;
    UntypableBurst untypable;
};

void clear_screen(Console& con);
void locate(Console& con, int row, int column);
void locate(Console& con, int column);  // on the current row
void set_colour(Console& con, int fg, int bg);
void print(Console& con, std::string_view text);
void print_line(Console& con, std::string_view text = "");
void print_highlight(Console& con, std::string_view text);       // (0,7), then (7,0)
void print_line_highlight(Console& con, std::string_view text);  // the same, with its line end
// Prints a text with its highlighted parts marked in it by brackets, which are not
// printed: "  CLEAR ALL ASPECTS ([Y]/[N])?" shows Y and N highlighted.
void print_marked(Console& con, std::string_view text);
void print_line_marked(Console& con, std::string_view text);  // the same, with its line end
void print_number(Console& con, double n);
// Shows the screen, then beeps.
void beep(Console& con);

// Shows the screen on the terminal now, for a message that stands while work goes on.
void show_screen(Console& con);

// Shows the screen and blocks until a key comes; no CPU is used while waiting.
// Ctrl-L is no key: the terminal draws the whole screen again and the wait goes on.
Key wait_key(Console& con);

// Line entry. input_text and input_number print the prompt and "? "; the answer is
// echoed, Enter ends it and moves to the next row. The cells from the answer to the end
// of its row are blank from the start (and those of each row the answer runs on to),
// so that nothing the screen held reads as part of it. A typed character goes in at
// the cursor while the answer has room; Left and Right move the cursor within the
// answer, Home and End to its ends, Backspace removes the character before the cursor
// and Delete the one under it; other keys are ignored. A character that code page 437
// lacks adds nothing and beeps, once for a burst of them.
//
// What a line entry does with the rest of its row: blanks it, or keeps it where the
// row shows the default answer under the cursor (the drive prompt's B).
enum class RowRest { Clear, Keep };
// input_text drops spaces around the answer.
[[nodiscard]] std::string input_text(Console& con, std::string_view prompt,
                                     RowRest rest = RowRest::Clear);
// An answer that is not a number prints a notice, repeats the row's prompt on the
// next row and is asked again; an empty answer is 0.
[[nodiscard]] double input_number(Console& con, std::string_view prompt);
// Prints the prompt unchanged and returns the answer with every character in it.
[[nodiscard]] std::string input_whole_line(Console& con, std::string_view prompt);

}  // namespace aspects
