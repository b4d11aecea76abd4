#!/usr/bin/env python3
"""What drawing the screen costs a program: a tight PSET loop timed headless, in the SDL window
under a private Xvfb, and in the terminal's half-block view under tmux.

Usage: bench/window_bench.py [OKBASIC_BINARY] [--runs N] [--passes P]

The program sets every pixel of SCREEN 1 P times over and times the loop itself with TIMER, so
start-up (opening the window, the terminal) is not counted. The front ends redraw from a copy of
video memory at their own pace on their own thread, so the loop should run as fast with a
picture on the screen as without one: the goal is a window costing at most 5% of the loop's
speed. The front ends take turns run by run. On a shared machine single runs swing by half or
more, so the figure compared is each front end's fastest run (the one least disturbed by other
work); the medians are printed beside them.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GOAL = 0.05
PROGRAM = """10 SCREEN 1: T!=TIMER
20 FOR P%=1 TO {passes}: FOR Y%=0 TO 199: FOR X%=0 TO 319
30 PSET (X%,Y%),(X%+Y%+P%) AND 3
40 NEXT: NEXT: NEXT
50 T!=TIMER-T!: IF T!<0 THEN T!=T!+86400
60 OPEN "O",#1,"SECONDS.TXT": PRINT #1,T!: CLOSE #1: SYSTEM
"""


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb cannot start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def loop_seconds(folder):
    path = os.path.join(folder, "SECONDS.TXT")
    with open(path, "rb") as result:
        seconds = float(result.read().split()[0])  # the file ends in DOS's Ctrl+Z
    os.remove(path)
    return seconds


def headless(binary, folder):
    subprocess.run([binary, "--ui=stdio", "BENCH.BAS"], cwd=folder, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, check=True, timeout=600)
    return loop_seconds(folder)


def window(binary, folder, display):
    environment = dict(os.environ, DISPLAY=display)
    subprocess.run([binary, "--ui=window", "BENCH.BAS"], cwd=folder, env=environment,
                   stdout=subprocess.DEVNULL, check=True, timeout=600)
    return loop_seconds(folder)


def terminal(binary, folder, run):
    # A server of its own each run: a server just told to exit may still hold its name.
    server = ["tmux", "-L", f"okbasic-window-bench-{os.getpid()}-{run}", "-f", "/dev/null"]
    subprocess.run([*server, "new-session", "-d", "-x", "80", "-y", "25", "-c", folder,
                    f"env COLORTERM=truecolor LC_ALL=C.UTF-8 {binary} --ui=tty BENCH.BAS"],
                   check=True)
    try:
        deadline = time.monotonic() + 600
        while not os.path.exists(os.path.join(folder, "SECONDS.TXT")):
            if time.monotonic() > deadline:
                raise RuntimeError("the terminal run never finished")
            time.sleep(0.1)
        time.sleep(0.2)  # the file is closed right after it appears
    finally:
        subprocess.run([*server, "kill-server"], capture_output=True)
    return loop_seconds(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("okbasic", nargs="?", default=os.path.join(HERE, "..", "build", "okbasic"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--passes", type=int, default=40)
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.okbasic)
    if not shutil.which("Xvfb"):
        print("window_bench: Xvfb is not installed; skipped")
        return 0
    with_terminal = shutil.which("tmux") is not None
    pixels = 320 * 200 * arguments.passes
    server, display = start_xvfb()
    times = {"headless": [], "window": [], "terminal": []}
    try:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "BENCH.BAS"), "w") as program:
                program.write(PROGRAM.format(passes=arguments.passes).replace("\n", "\r\n"))
            for run in range(arguments.runs):
                times["headless"].append(headless(binary, folder))
                times["window"].append(window(binary, folder, display))
                if with_terminal:
                    times["terminal"].append(terminal(binary, folder, run))
    finally:
        server.terminate()
        server.wait()
    base = min(times["headless"])
    print(f"PSET loop, {pixels:,} pixels, fastest (median) of {arguments.runs} runs:")
    costs = {}
    for name in ("headless", "window", "terminal"):
        if not times[name]:
            continue
        fastest, median = min(times[name]), statistics.median(times[name])
        costs[name] = fastest / base - 1
        line = f"  {name:9} {fastest:6.3f} s ({median:6.3f} s)  {pixels / fastest / 1e6:5.2f} M PSET/s"
        if name != "headless":
            line += f"  ratio {fastest / base:.3f}  cost {costs[name]:+.1%}"
        print(line)
    met = costs["window"] <= GOAL
    print(f"window's cost within {GOAL:.0%} of the loop's speed: {'yes' if met else 'no'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
