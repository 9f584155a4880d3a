#!/usr/bin/env python3
# Runs a program on a pseudo-terminal of 80x25 and measures it from the outside:
# time to a text on the screen, peak memory, bytes written to the terminal, CPU used
# while it waits. Standard library only. Prints key=value lines for tools/bench.sh.
"""Usage:
  pty_run.py startup PROGRAM DIR     time to "Drive? B"; CPU and VmHWM at that screen
  pty_run.py idle PROGRAM DIR        CPU used in two seconds at the drive prompt
  pty_run.py session PROGRAM DIR     aspects only: bytes of the main screen, of a
                                     redraw, of keys that change nothing; idle CPU
  pty_run.py main PROGRAM DIR        aspects only: time from the start to the main
                                     screen, Enter sent at the drive prompt; CPU and
                                     VmHWM at that screen
  pty_run.py nano PROGRAM DIR        nano -I on DIR/DATA1.SEQ: time to its first
                                     screen (the file's last line and the help bar
                                     drawn); CPU and VmHWM at that screen
  pty_run.py save PROGRAM DIR        aspects only: VmHWM at the main screen, once
                                     DIR/DATA1.SEQ is loaded, and again after S saved it
  pty_run.py padding PROGRAM DIR     aspects only: a session to the main screen and out
                                     again on terminals whose descriptions ask for
                                     padding: the pad bytes and padding marks sent
  pty_run.py blocked PROGRAM DIR     aspects only, on a terminal left non-blocking:
                                     Ctrl-L sent many times while nothing is read;
                                     how many of the repaints then arrive whole
"""

import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

ROWS, COLUMNS = 25, 80
PROMPT = b"Drive? B"
QUIET_SECONDS = 0.3  # no output for this long: the screen is finished
TIMEOUT_SECONDS = 10.0
IDLE_SECONDS = 2.0
KEY_GAP_SECONDS = 0.02
UP_ARROW = b"\x1bOA"  # cursor up as xterm sends it in keypad mode, which curses sets
# The main screen's last row of text, after its highlighted E.
MAIN_SCREEN = b"RASE CURRENT ASPECTS"
# nano's first screen: the last line of examples/DATA1.SEQ and the help bar.
NANO_SCREEN = (b"COLOR MONO", b"Help")
CTRL_X = b"\x18"


class Run:
    """One program on its own pseudo-terminal; everything it writes is counted."""

    def __init__(self, program, folder, args=(), non_blocking=False, term="xterm"):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        if non_blocking:
            # As another program sharing the terminal may leave it.
            fcntl.fcntl(slave, fcntl.F_SETFL, fcntl.fcntl(slave, fcntl.F_GETFL) | os.O_NONBLOCK)
        env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("TMUX", None)
        self.started = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(master)
                os.login_tty(slave)
                os.chdir(folder)
                os.execve(program, [program, *args], env)
            finally:
                os._exit(127)
        os.close(slave)
        self.pid = pid
        self.master = master
        self.output = bytearray()

    def read_some(self, timeout):
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return b""
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return b""
        self.output += data
        return data

    def wait_for(self, text, start=0):
        """Reads until text has appeared after position start; returns the time then."""
        deadline = time.perf_counter() + TIMEOUT_SECONDS
        while self.output.find(text, start) < 0:
            if time.perf_counter() > deadline:
                raise SystemExit("pty_run: %r never appeared; got %r" % (text, bytes(self.output[-300:])))
            self.read_some(deadline - time.perf_counter())
        return time.perf_counter()

    def wait_for_all(self, texts):
        """Reads until every one of texts has appeared; returns the time then."""
        return max(self.wait_for(text) for text in texts)

    def drain(self, quiet=QUIET_SECONDS):
        """Reads until the program has been silent for `quiet` seconds."""
        while self.read_some(quiet):
            pass

    def send(self, keys):
        os.write(self.master, keys)

    def status_field(self, name):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
        return -1

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def cpu_nanoseconds(self):
        try:
            with open("/proc/%d/schedstat" % self.pid) as schedstat:
                return int(schedstat.read().split()[0])
        except OSError:
            return -1

    def finish(self, keys=None):
        """Ends the program, by keys when given, else by SIGTERM; returns its status."""
        if keys is not None:
            self.send(keys)
        else:
            os.kill(self.pid, signal.SIGTERM)
        deadline = time.perf_counter() + TIMEOUT_SECONDS
        while time.perf_counter() < deadline:
            self.read_some(0.05)
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                os.close(self.master)
                return os.waitstatus_to_exitcode(status)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.master)
        raise SystemExit("pty_run: the program did not end")


def idle_cpu(run):
    ticks, nanos = run.cpu_ticks(), run.cpu_nanoseconds()
    run.drain(IDLE_SECONDS)
    print("idle_ticks=%d" % (run.cpu_ticks() - ticks))
    if nanos >= 0:
        print("idle_cpu_us=%d" % ((run.cpu_nanoseconds() - nanos) // 1000))


def screen_figures(run, seen):
    """The time to a screen; once the program has gone quiet, its CPU time and peak
    memory up to that screen."""
    print("ms=%.3f" % ((seen - run.started) * 1000))
    run.drain(0.05)
    print("cpu_ms=%.3f" % (run.cpu_nanoseconds() / 1e6))
    print("vmhwm_kb=%d" % run.status_field("VmHWM"))


def startup(program, folder):
    run = Run(program, folder)
    screen_figures(run, run.wait_for(PROMPT))
    print("prompt_bytes=%d" % len(run.output))
    run.finish()


def main_screen(program, folder):
    run = Run(program, folder)
    run.wait_for(PROMPT)
    run.send(b"\r")
    screen_figures(run, run.wait_for(MAIN_SCREEN))
    run.finish()


def nano(program, folder):
    # No user or system nanorc (-I): the editor as it comes.
    run = Run(program, folder, ("-I", "DATA1.SEQ"))
    screen_figures(run, run.wait_for_all(NANO_SCREEN))
    run.finish(CTRL_X)


def idle(program, folder):
    run = Run(program, folder)
    run.wait_for(PROMPT)
    run.drain()
    idle_cpu(run)
    run.finish()


def bytes_after(run, keys, text=None):
    """Bytes the program writes in answer to keys, up to silence."""
    mark = len(run.output)
    if isinstance(keys, list):
        for key in keys:
            run.send(key)
            run.read_some(KEY_GAP_SECONDS)
    else:
        run.send(keys)
    if text is not None:
        run.wait_for(text, mark)
    run.drain()
    return len(run.output) - mark


def session(program, folder):
    run = Run(program, folder)
    run.wait_for(PROMPT)
    run.drain()
    print("first_screen_bytes=%d" % bytes_after(run, b"\r", b"CURRENT ASPECTS ARE:"))
    print("main_vmhwm_kb=%d" % run.status_field("VmHWM"))
    idle_cpu(run)
    print("idle_q_bytes=%d" % bytes_after(run, [b"q"] * 30))
    print("idle_arrow_bytes=%d" % bytes_after(run, [UP_ARROW] * 30))
    print("erase_question_bytes=%d" % bytes_after(run, b"e", b"CLEAR ALL ASPECTS"))
    print("redraw_bytes=%d" % bytes_after(run, b"n", b"CURRENT ASPECTS ARE:"))
    # Nothing was changed, so X goes straight to the exit menu and D ends with 0.
    bytes_after(run, b"x", b"Exit to")
    print("exit_status=%d" % run.finish(b"d"))


def save(program, folder):
    run = Run(program, folder)
    run.wait_for(PROMPT)
    run.send(b"\r")
    run.wait_for(MAIN_SCREEN)
    run.drain()
    print("load_vmhwm_kb=%d" % run.status_field("VmHWM"))
    bytes_after(run, b"s")
    print("save_vmhwm_kb=%d" % run.status_field("VmHWM"))
    run.finish()


# Descriptions with padding in the strings the program sends ($<2> in vt100's sgr0,
# $<5> in its cup); a pseudo-terminal's speed makes tputs give pad bytes for them.
PADDED_TERMS = ("vt100", "vt220", "xterm", "linux", "screen", "ansi")


def padding(program, folder):
    for term in PADDED_TERMS:
        for ending in (b"xd", None):  # the exit menu's D, and SIGTERM
            run = Run(program, folder, term=term)
            run.wait_for(PROMPT)
            run.send(b"\r")
            run.wait_for(MAIN_SCREEN)
            run.drain()
            if ending is not None:
                bytes_after(run, ending[:1], b"Exit to")
                run.finish(ending[1:])
            else:
                run.finish()
            how = "keys" if ending else "signal"
            print("term=%s end=%s pad_bytes=%d padding_marks=%d"
                  % (term, how, run.output.count(b"\0"), run.output.count(b"$<")))


REPAINTS = 200  # far more than the terminal's buffer holds unread


def blocked(program, folder):
    run = Run(program, folder, non_blocking=True)
    run.wait_for(PROMPT)
    run.send(b"\r")
    run.wait_for(MAIN_SCREEN)
    run.drain()
    mark = len(run.output)
    run.send(b"\x0c" * REPAINTS)
    time.sleep(1.0)
    run.drain()
    print("repaints_sent=%d" % REPAINTS)
    print("repaints_whole=%d" % run.output.count(MAIN_SCREEN, mark))
    print("exit_status=%d" % run.finish())


def main():
    modes = {"startup": startup, "idle": idle, "session": session, "main": main_screen,
             "nano": nano, "save": save, "blocked": blocked, "padding": padding}
    if len(sys.argv) != 4 or sys.argv[1] not in modes:
        sys.exit(__doc__)
    mode, program, folder = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    modes[mode](program, folder)


if __name__ == "__main__":
    main()
