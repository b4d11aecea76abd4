#!/usr/bin/env python3
"""Drives okbasic's terminal front end through tmux as a person would: keys in, screen out.

Usage: terminal_test.py OKBASIC_BINARY. Exits 0 when every check passes, 77 when tmux is not
installed (the test is skipped), 1 otherwise.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SESSION = f"okbasic-terminal-test-{os.getpid()}"
# How long the screen may take to show what the keys did. Generous: under a loaded test run
# (the sanitizer build, many tests at once) the interpreter can be starved for seconds.
PATIENCE = 30.0


def tmux(*args):
    return subprocess.run(["tmux", *args], check=True, capture_output=True, text=True).stdout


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


def last_text_row(shown):
    rows = [row.rstrip() for row in shown.splitlines()[:24]]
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
    literal("CLS")
    enter_and_wait_for_ok()


def edit_listed_line():
    for line in ('10 PRINT "ONE"', '20 PRINT "TWO"', '30 PRINT "THREE"'):
        literal(line)
        keys("Enter")
    clear_screen()
    literal("LIST")
    enter_and_wait_for_ok()
    rows = screen().splitlines()
    line20 = next(i for i, row in enumerate(rows) if row.startswith('20 PRINT "TWO"'))
    cursor_row = next(i for i, row in enumerate(rows) if i > line20 and row.rstrip() == "Ok") + 1
    keys(*(["Up"] * (cursor_row - line20)))
    keys(*(["Right"] * 11))  # onto the W of TWO
    literal("O")
    keys("Enter", "Down", "Down")  # the line is stored; the cursor leaves the listing
    clear_screen()
    literal("LIST")
    enter_and_wait_for_ok()
    shown = wait_for('20 PRINT "TOO"')
    assert '20 PRINT "TWO"' not in shown, shown


def long_line_runs():
    literal("NEW")
    enter_and_wait_for_ok()
    clear_screen()
    text = "X" * 86
    line = f'PRINT "{text}";"END"'  # 100 characters across two rows
    assert len(line) == 100
    literal(line)
    enter_and_wait_for_ok()
    shown = screen()
    assert (text + "END")[:80] in shown and "XEND" in shown, shown


def function_key_runs():
    literal('10 PRINT "RAN BY F2"')
    keys("Enter")
    keys("F2")
    wait_for("RAN BY F2")


def break_stops_input():
    literal("NEW")
    enter_and_wait_for_ok()
    literal('10 INPUT "NAME";N$')
    keys("Enter")
    literal("RUN")
    keys("Enter")
    wait_for("NAME?")
    keys("C-c")
    wait_for("Break in 10")


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipped")
        return 77
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        tmux("new-session", "-d", "-s", SESSION, "-x", "80", "-y", "25", "-c", folder,
             f"{binary} --ui=tty")
        try:
            wait_for("Ok")
            for check in (edit_listed_line, long_line_runs, function_key_runs,
                          break_stops_input):
                check()
                print(f"{check.__name__}: ok")
        except AssertionError as failure:
            print(f"FAILED: {failure}")
            return 1
        finally:
            subprocess.run(["tmux", "kill-session", "-t", SESSION], capture_output=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
