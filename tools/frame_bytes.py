#!/usr/bin/env python3
# The bytes the program sends to the terminal for each step of a session, beside the
# least that draws the same change, on an 80x25 tmux pane (TERM=xterm, C.UTF-8). The
# pane's cells and cursor are read after each step (capture-pane -e), and what the
# program wrote is recorded from the start (pipe-pane). Standard library and tmux
# only. Prints one key=value line a step for tools/bench.sh:
#   step=LABEL bytes=N floor=N
"""Usage: frame_bytes.py PROGRAM DATA1.SEQ

The least that draws a step, from the cells and cursor before it to those after:
every run of changed cells on a row is reached by a cursor position (ESC [ row ; col
H) unless the cursor already stands there, or by writing the unchanged cells between
it and the run before, where that is shorter; each cell costs its UTF-8 bytes, and a
change of colours ESC [ fg ; bg m (8 bytes) where they differ from the last sent. A
row whose changed cells run to its end as normal blanks may be erased (ESC [ K). The
colours at the start of a step are the normal ones, as every frame leaves them. At the
end the cursor is put where the step leaves it. The first frame starts from a
terminal of unknown colours, so it adds the normal colours and the clear (ESC [ 2 J)
before the cells that are not blank.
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
CLEAR = len("\033[2J")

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


def cup(row, column):
    return len("\033[%d;%dH" % (row + 1, column + 1))


def cell_bytes(cell):
    return len(cell[0].encode("utf-8"))


def move(cursor, target, row, colours):
    """The least bytes that take the cursor to target: nothing where it stands there,
    else a cursor position, or on the same row writing the cells of `row` on the way
    where that is shorter; with the colours in force after it."""
    if cursor == target:
        return 0, colours
    jump = cup(*target)
    if cursor[0] == target[0] and 0 <= cursor[1] < target[1]:
        bridge = 0
        bridge_colours = colours
        for cell in row[cursor[1]:target[1]]:
            if cell[1] != bridge_colours:
                bridge += COLOUR_CHANGE
                bridge_colours = cell[1]
            bridge += cell_bytes(cell)
        if bridge < jump:
            return bridge, bridge_colours
    return jump, colours


def least_update(before, after, cursor_before, cursor_after):
    """The least bytes that turn the cells `before` into `after` and leave the cursor
    at cursor_after, as the module's text tells."""
    total = 0
    cursor = cursor_before
    colours = NORMAL
    for r in range(ROWS):
        old, new = before[r], after[r]
        changed = [c for c in range(COLUMNS) if old[c] != new[c]]
        c = 0
        while changed and c < COLUMNS:
            if old[c] == new[c]:
                c += 1
                continue
            cost, colours = move(cursor, (r, c), new, colours)
            total += cost
            # The rest of the row blank and normal: erased in one, where that is less.
            last = max(changed)
            if all(cell == (" ", NORMAL) for cell in new[c:]):
                recolour = 0 if colours == NORMAL else COLOUR_CHANGE
                spaces = sum(1 for cell in new[c:last + 1])
                if ERASE_LINE < spaces:
                    total += recolour + ERASE_LINE
                    colours = NORMAL
                    cursor = (r, c)
                    break
            while c < COLUMNS and old[c] != new[c]:
                if new[c][1] != colours:
                    total += COLOUR_CHANGE
                    colours = new[c][1]
                total += cell_bytes(new[c])
                c += 1
            # After the last column the cursor waits to wrap: its place is not known.
            cursor = (r, c) if c < COLUMNS else (-1, -1)
    cost, colours = move(cursor, cursor_after, after[cursor_after[0]], colours)
    return total + cost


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
