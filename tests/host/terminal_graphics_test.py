#!/usr/bin/env python3
"""Graphics modes in the terminal front end, driven through tmux: a diagonal LINE in SCREEN 2 seen
as 24-bit half blocks along the diagonal, the text screen back after SCREEN 0, and without 24-bit
colour a one-line notice while the interpreter carries on.

Usage: terminal_graphics_test.py OKBASIC_BINARY. Exits 0 when every check passes, 77 when tmux
is not installed (the test is skipped), 1 otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SESSION = "okbasic"
# Each session on a tmux server of its own, so no other session's end or settings touch it.
SERVER_PREFIX = f"okbasic-terminal-graphics-test-{os.getpid()}"
SERVER = []
# Generous: under a loaded test run the interpreter can be starved for seconds.
PATIENCE = 60.0
UPPER_HALF = "\u2580"
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def tmux(*args):
    done = subprocess.run([*SERVER, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"tmux {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def screen(colours=False):
    return tmux("capture-pane", "-t", SESSION, "-p", *(["-e"] if colours else []))


def wait_until(what, check):
    deadline = time.monotonic() + PATIENCE
    while True:
        shown = screen(colours=True)
        if check(shown):
            return shown
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} never happened; the screen shows:\n{screen()}")
        time.sleep(0.1)


def type_line(text, echoed=True):
    tmux("send-keys", "-t", SESSION, "-l", text)
    if echoed:
        wait_until(f"the echo of {text!r}", lambda shown: text in screen())
    tmux("send-keys", "-t", SESSION, "Enter")


def cells(shown):
    """The captured screen as rows of (character, foreground, background); a colour is an RGB
    triple, a colour number of the terminal's own, or None for the default."""
    rows = []
    foreground = background = None
    for line in shown.split("\n"):
        row, position = [], 0
        for match in SGR.finditer(line + "\x1b[m"):
            row += [(ch, foreground, background) for ch in line[position:match.start()]]
            position = match.end()
            numbers = [int(n) if n else 0 for n in match.group(1).split(";")]
            while numbers:
                n = numbers.pop(0)
                if n == 0:
                    foreground = background = None
                elif n in (38, 48) and numbers[:1] == [2]:
                    colour = tuple(numbers[1:4])
                    del numbers[:4]
                    if n == 38:
                        foreground = colour
                    else:
                        background = colour
                elif n in (38, 48) and numbers[:1] == [5]:
                    del numbers[:2]
                elif 30 <= n <= 37 or n == 39:
                    foreground = None if n == 39 else n
                elif 40 <= n <= 47 or n == 49:
                    background = None if n == 49 else n
        rows.append(row)
    return rows


def lit(cell):
    """Whether a cell shows any picture pixel that is not black."""
    character, foreground, background = cell
    def bright(colour):
        return isinstance(colour, tuple) and any(colour)
    return bright(background) or (character == UPPER_HALF and bright(foreground))


def diagonal_in_half_blocks():
    type_line("KEY OFF")
    wait_until("the Ok after KEY OFF", lambda shown: screen().count("Ok") >= 2)
    type_line("SCREEN 2: LINE (0,0)-(639,199)")
    # The line is drawn from its top end, and the picture written from its top line: once the
    # bottom right is lit, all of it is there.
    shown = wait_until("the diagonal", lambda shown: any(
        lit(cell) for row in cells(shown)[23:] for cell in row[60:]))
    grid = cells(shown)
    points = [(column, line) for line, row in enumerate(grid)
              for column, cell in enumerate(row) if lit(cell)]
    last_column = max(column for column, _ in points)
    last_line = max(line for _, line in points)
    assert last_column >= 60 and last_line >= 23, (last_column, last_line)
    assert len({column for column, _ in points}) > last_column * 9 // 10, points
    assert shown.count(UPPER_HALF) >= last_column, shown
    for column, line in points:
        # "Ok" and the cursor below it are drawn in the top left corner.
        in_corner = column < 3 and line < 3
        along = abs(line - column * last_line / last_column) <= 2
        assert in_corner or along, f"a lit cell at column {column}, line {line}:\n{shown}"


def text_screen_returns():
    type_line("SCREEN 0", echoed=False)
    wait_until("the text screen", lambda shown: UPPER_HALF not in shown and "Ok" in shown)
    type_line('PRINT "BACK"')
    expected = ["Ok", 'PRINT "BACK"', "BACK", "Ok"]
    shown = wait_until("BACK", lambda shown: screen().splitlines()[:4] == expected)
    assert "38;2;" not in shown and "48;2;" not in shown, repr(shown)
    rows = [row.rstrip() for row in screen().splitlines()]
    assert rows[:4] == expected and not any(rows[4:]), rows


def notice_without_true_colour():
    type_line("SCREEN 2: LINE (0,0)-(639,199)")
    notice = "SCREEN 2 not shown: it needs 24-bit colour (COLORTERM=truecolor) or --ui=window"
    wait_until("the notice", lambda shown: notice in screen())
    rows = [row.rstrip() for row in screen().splitlines()]
    assert rows[0] == notice and not any(rows[1:]), rows
    type_line('SCREEN 0: PRINT "STILL HERE"', echoed=False)
    wait_until("STILL HERE", lambda shown: "STILL HERE" in screen().splitlines())


def run_session(name, binary, folder, environment, checks):
    global SERVER
    SERVER = ["tmux", "-L", f"{SERVER_PREFIX}-{name}", "-f", "/dev/null"]
    tmux("new-session", "-d", "-s", SESSION, "-x", "80", "-y", "25", "-c", folder,
         f"env {environment} LC_ALL=C.UTF-8 {binary} --ui=tty")
    try:
        wait_until("the Ok prompt", lambda shown: "Ok" in screen())
        for check in checks:
            check()
            print(f"{name}: {check.__name__}: ok")
    finally:
        subprocess.run([*SERVER, "kill-server"], capture_output=True)


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipped")
        return 77
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        try:
            run_session("truecolor", binary, folder, "COLORTERM=truecolor",
                        (diagonal_in_half_blocks, text_screen_returns))
            run_session("no-truecolor", binary, folder, "-u COLORTERM",
                        (notice_without_true_colour,))
        except AssertionError as failure:
            print(f"FAILED: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
