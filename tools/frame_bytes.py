#!/usr/bin/env python3
# The bytes the program sends to the terminal for each step of a session, beside the
# least that draws the same change, on an 80x25 tmux pane (TERM=xterm, C.UTF-8). The
# pane's cells and cursor are read after each step (capture-pane -e), and what the
# program wrote is recorded from the start (pipe-pane). Standard library and tmux
# only. Prints one key=value line a step for tools/bench.sh:
#   step=LABEL bytes=N floor=N
"""Usage: frame_bytes.py PROGRAM DATA1.SEQ

The least that draws a step, from the cells and cursor before it to those after, with
the cheapest of xterm's moves for every move: a cursor position (ESC [ row ; col H),
a column or a row alone (ESC [ col G, ESC [ row d), a move by n to either side, up or
down (ESC [ n C, D, A, B; one step left as BS, one down as LF), CR to the row's start,
or writing the unchanged cells on the way where that is shorter. Each cell costs its
UTF-8 bytes, and a change of colours ESC [ fg ; bg m (8 bytes) only where they differ
from the last sent. A row whose changed cells run to its end as normal blanks may be
erased (ESC [ K), the rows below a point too (ESC [ J), the whole screen cleared
(ESC [ H ESC [ 2 J) and drawn from blank, and lines may be inserted or deleted
(ESC [ n L, ESC [ n M) to move the rows below them, whichever is least. The colours
at the start of a step are the normal ones, as every frame leaves them. At the end the
cursor is put where the step leaves it. The first frame starts from a terminal of
unknown colours, so it adds the normal colours and the clear before the cells that
are not blank.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROWS, COLUMNS = 25, 80
QUIET_SECONDS = 0.3  # no output and no change of the pane for this long: drawn
TIMEOUT_SECONDS = 10.0
NORMAL = (37, 40)
HIGHLIGHT = (30, 47)
COLOUR_CHANGE = len("\033[37;40m")
ERASE_LINE = len("\033[K")
ERASE_BELOW = len("\033[J")
CLEAR = len("\033[H\033[2J")

# The steps of a session: a label and the tmux keys of the step. The add dialog is
# 150 degrees, orb 5, name QUI, type 2, which the sample table takes as slot 7.
STEPS = [
    ("first frame (drive prompt)", None),
    ("main screen (Enter)", ["Enter"]),
    ("add: A", ["a"]),
    ("add: digit 1", ["1"]),
    ("add: digit 5", ["5"]),
    ("add: digit 0", ["0"]),
    ("add: Enter after the value", ["Enter"]),
    ("add: digit 5 of the orb", ["5"]),
    ("add: Enter after the orb", ["Enter"]),
    ("add: letter Q", ["Q"]),
    ("add: letter U", ["U"]),
    ("add: letter I", ["I"]),
    ("add: Enter after the name", ["Enter"]),
    ("add: digit 2 of the type", ["2"]),
    ("add: Enter, the main screen again", ["Enter"]),
    ("a key that does nothing (q)", ["q"]),
    ("Ctrl-L, the whole screen again", ["C-l"]),
    ("erase: E, the question", ["e"]),
    ("erase: N, the main screen again", ["n"]),
]


class Pane:
    def __init__(self, program, folder):
        self.socket = "frame-bytes-%d" % os.getpid()
        self.record = os.path.join(folder, "output")
        open(self.record, "wb").close()
        # The program starts a moment after the pane, once the recording is on.
        runner = os.path.join(folder, "run.sh")
        with open(runner, "w") as out:
            out.write('sleep 0.8\nexec "$1"\n')
        self.tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), "-c", folder,
                  "env", "-i", "PATH=/usr/bin:/bin", "TERM=xterm", "LANG=C.UTF-8",
                  "sh", runner, program)
        self.tmux("pipe-pane", "-o", "cat >>'%s'" % self.record)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True).stdout

    def recorded(self):
        return os.path.getsize(self.record)

    def state(self):
        cells = parse_capture(self.tmux("capture-pane", "-p", "-e", "-N").decode("utf-8"))
        x, y = self.tmux("display-message", "-p", "#{cursor_x} #{cursor_y}").split()
        return cells, (int(y), int(x))

    def settle(self, since, output_due=False):
        """Waits for the pane to stay quiet, once there is output after `since` bytes
        where output is due."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        last = None
        quiet_from = time.monotonic()
        while time.monotonic() < deadline:
            now = (self.recorded(), self.state())
            if now != last:
                last = now
                quiet_from = time.monotonic()
            elif time.monotonic() - quiet_from >= QUIET_SECONDS and (
                    now[0] > since or not output_due):
                return now[1]
            time.sleep(0.05)
        raise SystemExit("frame_bytes: the program did not settle")

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


SGR = re.compile(r"\033\[([0-9;]*)m")


def parse_capture(text):
    """The cells of capture-pane -e output, each (character, (fg, bg)); the
    attributes carry from cell to cell and row to row, as tmux writes only changes.
    Reverse video swaps the two colours; 39 and 49 are the terminal's defaults."""
    rows = []
    fg, bg, reverse = 39, 49, False
    for line in text.split("\n")[:ROWS]:
        row = []
        i = 0
        while i < len(line):
            match = SGR.match(line, i)
            if match:
                codes = [int(c) if c else 0 for c in match.group(1).split(";")]
                k = 0
                while k < len(codes):
                    c = codes[k]
                    if c == 0:
                        fg, bg, reverse = 39, 49, False
                    elif c == 7:
                        reverse = True
                    elif c == 27:
                        reverse = False
                    elif 30 <= c <= 37 or c == 39:
                        fg = c
                    elif 40 <= c <= 47 or c == 49:
                        bg = c
                    elif c in (38, 48):
                        value = codes[k + 2] if k + 2 < len(codes) else 0
                        if c == 38:
                            fg = 30 + value if value < 8 else 1000 + value
                        else:
                            bg = 40 + value if value < 8 else 1000 + value
                        k += 2
                    k += 1
                i = match.end()
                continue
            if line[i] == "\033":  # a character set change, as around line drawing
                i += 3
                continue
            if line[i] in "\x0e\x0f":
                i += 1
                continue
            colours = (bg - 10, fg + 10) if reverse else (fg, bg)
            if line[i] == " " and colours[1] in (40, 47):
                colours = NORMAL if colours[1] == 40 else HIGHLIGHT  # a blank has no ink
            row.append((line[i], colours))
            i += 1
        # tmux leaves out the blanks after the last character it holds on the row,
        # whatever their colours: colour_check of the tests looks after those.
        row += [(" ", NORMAL)] * (COLUMNS - len(row))
        rows.append(row[:COLUMNS])
    while len(rows) < ROWS:
        rows.append([(" ", NORMAL)] * COLUMNS)
    return rows


def cell_bytes(cell):
    return len(cell[0].encode("utf-8"))


def digits(n):
    return len(str(n))


def cup(row, column):
    return 4 + digits(row + 1) + digits(column + 1)


def vertical(start, row):
    """The least bytes from row `start` to `row`, the column kept."""
    if start == row:
        return 0
    steps = abs(row - start)
    ways = [3 + digits(row + 1), 3 + digits(steps)]  # VPA; CUU or CUD by n
    ways.append(steps if row > start else 3 * steps)  # LF each; CUU1 each
    return min(ways)


def horizontal(start, column, row_cells, colours):
    """The least bytes from column `start` to `column` on one row, and the colours in
    force after them."""
    if start == column:
        return 0, colours
    steps = abs(column - start)
    ways = [(3 + digits(column + 1), colours), (3 + digits(steps), colours)]  # HPA; CUF, CUB
    if column == 0:
        ways.append((1, colours))  # CR
    if column < start:
        ways.append((steps, colours))  # BS each
        ways.append((1 + (3 + digits(column) if column > 0 else 0), colours))  # CR, CUF
    else:
        ways.append((3 * steps, colours))  # CUF1 each
        if row_cells is not None:
            bridge, bridge_colours = 0, colours
            for cell in row_cells[start:column]:
                if cell[1] != bridge_colours:
                    bridge += COLOUR_CHANGE
                    bridge_colours = cell[1]
                bridge += cell_bytes(cell)
            ways.append((bridge, bridge_colours))
    return min(ways)


def move(cursor, target, old_row, colours):
    """The least bytes that take the cursor to target, with the colours in force
    after them. old_row: the cells of the target's row as the terminal shows them,
    which may be written over on the way where they are as wanted."""
    if cursor == target:
        return 0, colours
    best = (cup(*target), colours)
    if cursor[0] >= 0:
        up_down = vertical(cursor[0], target[0])
        along, after = horizontal(cursor[1], target[1], old_row, colours)
        best = min(best, (up_down + along, after))
    elif target[1] == 0:
        best = min(best, (1 + 3 + digits(target[0] + 1), colours))  # CR, VPA
    return best


def row_update(old, new, r, cursor, colours):
    """The least bytes that draw row r's changes, from the cursor; the cursor and the
    colours after them."""
    total = 0
    changed = [c for c in range(COLUMNS) if old[c] != new[c]]
    if not changed:
        return 0, cursor, colours
    last = max(changed)
    blank_from = COLUMNS
    while blank_from > 0 and new[blank_from - 1] == (" ", NORMAL):
        blank_from -= 1
    shown = list(old)
    c = 0
    while c <= last:
        if shown[c] == new[c]:
            c += 1
            continue
        # Over the cells already as wanted on the way, where they may be written.
        bridge_row = [shown[k] if shown[k] == new[k] else None for k in range(COLUMNS)]
        usable = None
        if 0 <= cursor[1] < c and None not in bridge_row[cursor[1]:c]:
            usable = bridge_row
        cost, colours = move(cursor, (r, c), usable, colours)
        total += cost
        if c >= blank_from:
            recolour = 0 if colours == NORMAL else COLOUR_CHANGE
            if ERASE_LINE + recolour < sum(1 for k in range(c, last + 1) if shown[k] != new[k]):
                total += recolour + ERASE_LINE
                return total, (r, c), NORMAL
        while c < COLUMNS and shown[c] != new[c]:
            if new[c][1] != colours:
                total += COLOUR_CHANGE
                colours = new[c][1]
            total += cell_bytes(new[c])
            shown[c] = new[c]
            c += 1
        # After the last column the cursor waits to wrap: its place is not known.
        cursor = (r, c) if c < COLUMNS else (-1, -1)
    return total, cursor, colours


def plain_update(before, after, cursor, colours, first_row=0):
    """Rows from first_row on drawn one by one, the rows below a point erased in one
    where that is less; the total, the cursor and the colours after."""
    blank = [(" ", NORMAL)] * COLUMNS
    blank_below = ROWS
    while blank_below > first_row and after[blank_below - 1] == blank:
        blank_below -= 1
    best = None
    for erase_at in sorted({blank_below, ROWS}):
        total, cur, col = 0, cursor, colours
        for r in range(first_row, erase_at):
            cost, cur, col = row_update(before[r], after[r], r, cur, col)
            total += cost
        if erase_at < ROWS and any(before[r] != blank for r in range(erase_at, ROWS)):
            cost, col = move(cur, (erase_at, 0), None, col)
            total += cost + (0 if col == NORMAL else COLOUR_CHANGE) + ERASE_BELOW
            cur, col = (erase_at, 0), NORMAL
        if best is None or total < best[0]:
            best = (total, cur, col)
    return best


def least_update(before, after, cursor_before, cursor_after):
    """The least bytes that turn the cells `before` into `after` and leave the cursor
    at cursor_after, as the module's text tells."""
    blank = [(" ", NORMAL)] * COLUMNS
    ways = []
    # At the end every cell is as wanted: the cursor may pass over those of its row.
    def to_end(cursor, colours):
        return move(cursor, cursor_after, after[cursor_after[0]], colours)[0]

    total, cursor, colours = plain_update(before, after, cursor_before, NORMAL)
    ways.append(total + to_end(cursor, colours))
    # The whole screen cleared and drawn from blank.
    total, cursor, colours = plain_update([blank] * ROWS, after, (0, 0), NORMAL)
    ways.append(CLEAR + total + to_end(cursor, colours))
    # Lines inserted or deleted at a row, moving the rows below it.
    for r in range(ROWS):
        for n in (1, 2, 3):
            inserted = before[:r] + [blank] * n + before[r:ROWS - n]
            deleted = before[:r] + before[r + n:] + [blank] * n
            for shifted in (inserted, deleted):
                if shifted == before:
                    continue
                cost, _ = move(cursor_before, (r, 0), None, NORMAL)
                code = 3 if n == 1 else 3 + digits(n)
                total, cursor, colours = plain_update(shifted, after, (r, 0), NORMAL)
                ways.append(cost + code + total + to_end(cursor, colours))
    return min(ways)


def first_frame_floor(after, cursor_after):
    blank = [[(" ", NORMAL)] * COLUMNS for _ in range(ROWS)]
    return COLOUR_CHANGE + CLEAR + least_update(blank, after, (0, 0), cursor_after)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    folder = tempfile.mkdtemp()
    shutil.copy(data, os.path.join(folder, "DATA1.SEQ"))
    pane = Pane(program, folder)
    try:
        state = pane.settle(0, output_due=True)
        print("step=%s bytes=%d floor=%d" % (STEPS[0][0], pane.recorded(),
                                              first_frame_floor(*state)))
        for label, keys in STEPS[1:]:
            mark = pane.recorded()
            pane.tmux("send-keys", *keys)
            after = pane.settle(mark)
            floor = least_update(state[0], after[0], state[1], after[1])
            if label.startswith("Ctrl-L"):
                floor = first_frame_floor(*after)  # drawn whole, as at the start
            print("step=%s bytes=%d floor=%d" % (label, pane.recorded() - mark, floor))
            state = after
    finally:
        pane.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
