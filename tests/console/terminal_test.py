#!/usr/bin/env python3
"""Drives okbasic's terminal front end through tmux as a person would: keys in, screen out,
on terminals of 25, 24 and 23 lines.

Usage: terminal_test.py OKBASIC_BINARY. Exits 0 when every check passes, 77 when tmux is not
installed (the test is skipped), 1 otherwise.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SESSION_PREFIX = f"okbasic-terminal-test-{os.getpid()}"
SESSION = SESSION_PREFIX
# A tmux server of the test's own for each session: a server exits with its last session, and a
# client that reaches it while it goes reports "server exited unexpectedly"; other tests' servers
# and configs cannot touch these either.
SERVER = []
# Terminal lines above the function-key line: 24 on an 80x25 terminal, 23 on an 80x24 one.
text_rows = 24
# How long the screen may take to show what the keys did. Generous: under a loaded test run
# (the sanitizer build, many tests at once) the interpreter can be starved for seconds.
PATIENCE = 60.0


def tmux(*args):
    done = subprocess.run([*SERVER, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"tmux {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def screen():
    return tmux("capture-pane", "-t", SESSION, "-p")


def wait_for(text, timeout=PATIENCE):
    """Waits until `text` is on the screen; returns the screen."""
    deadline = time.monotonic() + timeout
    while True:
        shown = screen()
        if text in shown:
            return shown
        if time.monotonic() > deadline:
            raise AssertionError(f"{text!r} never appeared; the screen shows:\n{shown}")
        time.sleep(0.05)


def keys(*names):
    tmux("send-keys", "-t", SESSION, *names)


def literal(text):
    tmux("send-keys", "-t", SESSION, "-l", text)


def echoed(text):
    """Waits until `text`, typed at the start of an empty row, is echoed there: then the
    interpreter has taken every key sent before, so whatever it did with them is on screen."""
    tail = text[(len(text) - 1) // 80 * 80:]
    deadline = time.monotonic() + PATIENCE
    while True:
        shown = screen()
        if last_text_row(shown) == tail and text in "".join(shown.splitlines()[:text_rows]):
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"{text!r} was typed but never echoed; the screen shows:\n{shown}")
        time.sleep(0.05)


def typed(text):
    literal(text)
    echoed(text)


def last_text_row(shown):
    rows = [row.rstrip() for row in shown.splitlines()[:text_rows]]
    filled = [row for row in rows if row]
    return filled[-1] if filled else ""


def enter_and_wait_for_ok():
    """Presses Enter and waits until the screen changed and ends with a fresh "Ok"."""
    before = screen()
    keys("Enter")
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        shown = screen()
        if shown != before and last_text_row(shown) == "Ok":
            return
        time.sleep(0.05)
    raise AssertionError(f"no Ok after Enter; the screen shows:\n{screen()}")


def clear_screen():
    typed("CLS")
    enter_and_wait_for_ok()


def edit_listed_line():
    for line in ('10 PRINT "ONE"', '20 PRINT "TWO"', '30 PRINT "THREE"'):
        typed(line)
        keys("Enter")
    clear_screen()
    typed("LIST")
    enter_and_wait_for_ok()
    rows = screen().splitlines()
    line20 = next(i for i, row in enumerate(rows) if row.startswith('20 PRINT "TWO"'))
    cursor_row = next(i for i, row in enumerate(rows) if i > line20 and row.rstrip() == "Ok") + 1
    keys(*(["Up"] * (cursor_row - line20)))
    keys(*(["Right"] * 11))  # onto the W of TWO
    literal("O")
    keys("Enter", "Down", "Down")  # the line is stored; the cursor leaves the listing
    clear_screen()
    typed("LIST")
    enter_and_wait_for_ok()
    shown = wait_for('20 PRINT "TOO"')
    assert '20 PRINT "TWO"' not in shown, shown


def long_line_runs():
    typed("NEW")
    enter_and_wait_for_ok()
    clear_screen()
    text = "X" * 86
    line = f'PRINT "{text}";"END"'  # 100 characters across two rows
    assert len(line) == 100
    typed(line)
    enter_and_wait_for_ok()
    shown = screen()
    assert (text + "END")[:80] in shown and "XEND" in shown, shown


def function_key_runs():
    typed('10 PRINT "RAN BY F2"')
    keys("Enter")
    keys("F2")
    wait_for("\nRAN BY F2\n")  # the program's output, not the line typed


def break_stops_input():
    typed("NEW")
    enter_and_wait_for_ok()
    typed('10 INPUT "NAME";N$')
    keys("Enter")
    typed("RUN")
    keys("Enter")
    wait_for("NAME?")
    keys("C-c")
    wait_for("Break in 10")


def short_terminal_keeps_key_line_and_cursor_row():
    """On 24 lines the 25-row screen scrolls its text past the key line, which stays in view."""
    typed("FOR I=1 TO 30:PRINT I:NEXT")
    enter_and_wait_for_ok()
    for line in ('10 FOR N=1 TO 2', '20 PRINT "TWO";N', '30 NEXT'):
        typed(line)
        keys("Enter")
    typed("LIST")
    enter_and_wait_for_ok()
    shown = screen()
    rows = shown.splitlines()
    assert len(rows) == 24 and rows[23].startswith("1LIST"), shown
    line20 = max(i for i, row in enumerate(rows) if row.startswith('20 PRINT "TWO";N'))
    assert rows[line20 + 2].rstrip() == "Ok", shown
    keys("Up", "Up", "Up")
    keys(*(["Right"] * 11))  # onto the W of TWO
    literal("O")
    keys("Enter", "Down")
    typed("RUN")
    enter_and_wait_for_ok()
    shown = wait_for("TOO 2")
    assert "TOO 1" in shown and screen().splitlines()[23].startswith("1LIST"), shown
    typed("LIST 20")
    enter_and_wait_for_ok()
    wait_for('20 PRINT "TOO";N')


def pasted_glyphs_list_back():
    """UTF-8 text of the PC's characters, pasted, is stored as those characters."""
    typed("NEW")
    enter_and_wait_for_ok()
    line = '10 PRINT "\u263a\u2665\u2190\u2591\u2550\u00e9" \' \u25a0\u00c7\u2564\u00a7'
    tmux("set-buffer", "-b", SESSION, line)
    tmux("paste-buffer", "-d", "-b", SESSION, "-t", SESSION)
    echoed(line)
    keys("Enter")
    clear_screen()
    typed("LIST")
    enter_and_wait_for_ok()
    rows = screen().splitlines()
    assert rows[rows.index("LIST") + 1] == line, "\n".join(rows)
    typed("RUN")
    enter_and_wait_for_ok()
    wait_for("\u263a\u2665\u2190\u2591\u2550\u00e9\n")


def too_small_terminal_says_so():
    wait_for("okbasic needs a terminal of 80x24; this one is 80x23.")


def run_session(binary, folder, height, checks):
    global SERVER, SESSION, text_rows
    SESSION = f"{SESSION_PREFIX}-{height}"
    SERVER = ["tmux", "-L", SESSION, "-f", "/dev/null"]
    text_rows = height - 1
    # The pane stays after the interpreter exits (the too-small terminal's message is its last
    # word), so a slow look at the screen does not find the server gone with its only session.
    tmux("start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
         "new-session", "-d", "-s", SESSION, "-x", "80", "-y", str(height), "-c", folder,
         f"env LC_ALL=C.UTF-8 {binary} --ui=tty")
    try:
        if height >= 24:
            wait_for("Ok")
        for check in checks:
            check()
            print(f"{height} lines, {check.__name__}: ok")
    finally:
        subprocess.run([*SERVER, "kill-session", "-t", SESSION], capture_output=True)


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipped")
        return 77
    binary = os.path.abspath(sys.argv[1])
    sessions = (
        (25, (edit_listed_line, long_line_runs, function_key_runs, break_stops_input)),
        (24, (short_terminal_keeps_key_line_and_cursor_row, pasted_glyphs_list_back)),
        (23, (too_small_terminal_says_so,)),
    )
    with tempfile.TemporaryDirectory() as folder:
        try:
            for height, checks in sessions:
                run_session(binary, folder, height, checks)
        except AssertionError as failure:
            print(f"FAILED: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
