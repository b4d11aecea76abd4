#!/usr/bin/env python3
"""Times each workload in okbasic, CPython 3, Lua 5.4 and C, and prints the ratios.

Usage: bench/run.py [OKBASIC_BINARY] [--runs N] [--decoded-off]

Every workload in bench/workloads is a BASIC program NAME.bas written in the shape classic
programs have, with counterparts in Python (NAME.py), Lua (NAME.lua) and C (NAME.c, built here
with the system compiler at -O2) that do the same work. The counterparts are written as a
programmer of each language writes them, not transliterated: in Python the work sits inside a
function on local variables, with the loops and library calls (range, slices, join, replace,
format) a Python programmer would choose; in Lua the same with locals; in C plain loops over
fixed buffers, with `volatile` only where the compiler would otherwise delete the work. The
numbers each version prints are compared, so a counterpart that does other work shows up.

Each runs in a scratch folder; the figure is the median wall time of several runs, whole
process including start-up, the languages taking turns run by run. The machine is shared, so
the ratios matter more than the times.
ok/py, ok/lua and ok/C are okbasic's time over the other's (below 1: okbasic is faster). Each
workload runs long enough that start-up, printed at the end for each language, is a small part;
"net" is ok/py with each side's start-up taken off. CPython is the system's /usr/bin/python3 where
there is one (else the Python running this script).
Start-up time to "Ok" and the peak resident memory of the interpreter are measured too.
With --decoded-off okbasic also runs each workload with its decoded statement path turned off
(OKBASIC_DECODED=0, every statement read from its tokens), taking its turn with the others, and
the two are compared at the end.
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
WORKLOADS = os.path.join(HERE, "workloads")
ORDER = ["sieve", "gotosieve", "ahl", "rugg", "gosub", "strings", "instr", "matrix", "numfile",
         "using", "vars"]
WITHIN_20X_OF_C = {"sieve", "rugg", "matrix"}
# Passes of Ahl's benchmark in ahl.bas; the 1981 machine took 24 s a pass, the target is
# 100,000 times faster.
AHL_PASSES = 150
AHL_PASS_TARGET = 0.24e-3
# Ahl's benchmark prints how far its random numbers and its rounding drift: the figures differ
# by design between languages.
UNCHECKED = {"ahl"}
# The system's CPython, as a user of the distribution runs it: a Python of pyenv or a virtual
# environment may run the same loops but start several times slower (site packages imported at
# start-up), which would flatter every whole-process ratio.
PYTHON = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable
LUA = shutil.which("lua5.4")


GNU_TIME = shutil.which("time") if os.path.exists("/usr/bin/time") else None


# okbasic as the user gets it (decoded statements on), and with every statement read from its
# tokens.
DECODED_ON = {key: value for key, value in os.environ.items() if key != "OKBASIC_DECODED"}
DECODED_OFF = dict(DECODED_ON, OKBASIC_DECODED="0")


def run_once(command, folder, stdin=b"", environment=DECODED_ON):
    """Returns (seconds, peak resident KiB, stdout) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=environment)
    process.stdin.write(stdin)
    process.stdin.close()
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    elapsed = time.perf_counter() - start
    return elapsed, usage.ru_maxrss, output


def peak_memory(command, folder, stdin=b""):
    """Peak resident KiB of the program itself. The rusage of a child forked from this script
    counts the script's own pages from before the exec, so GNU time measures it when present."""
    if GNU_TIME is None:
        return run_once(command, folder, stdin)[1]
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, cwd=folder, input=stdin,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=DECODED_ON)
    return int(result.stderr.decode().strip().splitlines()[-1])


def median_run(command, folder, runs, stdin=b""):
    samples = [run_once(command, folder, stdin) for _ in range(runs)]
    return (statistics.median(s[0] for s in samples), max(s[1] for s in samples),
            samples[-1][2])


def interleaved_medians(commands, folder, runs):
    """Median seconds and last output of each command, the commands taking turns run by run so
    that each sees the same swings of a shared machine's load. A command is an argument list,
    or a pair of an argument list and its environment."""
    samples = {language: [] for language in commands}
    outputs = {}
    for _ in range(runs):
        for language, command in commands.items():
            arguments, environment = command if isinstance(command, tuple) else (command,
                                                                                  DECODED_ON)
            seconds, _, outputs[language] = run_once(arguments, folder, b"", environment)
            samples[language].append(seconds)
    return {language: statistics.median(s) for language, s in samples.items()}, outputs


def numbers_in(output):
    """The numbers a workload printed, whatever each language's number format."""
    numbers = []
    for word in output.decode(errors="replace").split():
        try:
            numbers.append(float(word.replace("D", "E")))
        except ValueError:
            pass
    return numbers


def outputs_agree(expected, actual):
    return len(expected) == len(actual) and all(
        abs(x - y) <= 1e-5 * max(abs(x), abs(y), 1.0) for x, y in zip(expected, actual))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(HERE, "..", "build", "okbasic"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--decoded-off", action="store_true",
                        help="also time okbasic with its decoded statement path off")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    compiler = shutil.which("cc") or shutil.which("gcc")
    with tempfile.TemporaryDirectory() as scratch:
        startup, _, _ = median_run([binary], scratch, max(args.runs, 9), stdin=b"SYSTEM\n")
        startup_peak = peak_memory([binary], scratch, stdin=b"SYSTEM\n")
        others = [("python3", [PYTHON, "-c", "pass"])]
        if LUA:
            others.append(("lua5.4", [LUA, "-e", ""]))
        starts = {language: median_run(command, scratch, max(args.runs, 9))[0]
                  for language, command in others}
        print(f"{'workload':10} {'okbasic':>10} {'python3':>10} {'lua5.4':>10} {'C -O2':>10} "
              f"{'ok/py':>7} {'net':>6} {'ok/lua':>7} {'ok/C':>7}  target")
        peak = startup_peak
        disagreements = []
        decoded_off = []
        for name in ORDER:
            folder = os.path.join(scratch, name)
            os.makedirs(folder)
            for ext in (".bas", ".py", ".lua", ".c"):
                shutil.copy(os.path.join(WORKLOADS, name + ext), folder)
            subprocess.run([compiler, "-O2", "-o", "native", name + ".c", "-lm"], cwd=folder,
                           check=True)
            commands = {"okbasic": [binary, name + ".bas"],
                        "python": [PYTHON, name + ".py"], "C": ["./native"]}
            if LUA:
                commands["lua"] = [LUA, name + ".lua"]
            if args.decoded_off:
                commands["token walk"] = ([binary, name + ".bas"], DECODED_OFF)
            times, outputs = interleaved_medians(commands, folder, args.runs)
            if args.decoded_off:
                decoded_off.append((name, times["token walk"], times["okbasic"]))
            basic, python, native = times["okbasic"], times["python"], times["C"]
            basic_out = outputs.pop("okbasic")
            if args.decoded_off and outputs.pop("token walk") != basic_out:
                disagreements.append(f"{name}: okbasic printed other bytes with the decoded "
                                     "path off")
            basic_peak = peak_memory(commands["okbasic"], folder)
            lua = times.get("lua")
            lua_text = f"{lua * 1000:8.1f}ms" if lua else "-"
            if name not in UNCHECKED:
                for language, output in outputs.items():
                    if not outputs_agree(numbers_in(basic_out), numbers_in(output)):
                        disagreements.append(f"{name}: {language} printed {output!r}, "
                                             f"okbasic {basic_out!r}")
            peak = max(peak, basic_peak)
            ok_py = basic / python
            net_py = (basic - startup) / (python - starts["python3"])
            ok_c = basic / native
            ok_lua = f"{basic / lua:6.2f}x" if lua else "      -"
            met = ok_py < 1 and (name not in WITHIN_20X_OF_C or ok_c <= 20)
            goal = "faster than python" + (", within 20x of C" if name in WITHIN_20X_OF_C else "")
            level = f"; level with lua: {'met' if lua and basic <= lua else 'NOT met'}"
            print(f"{name:10} {basic * 1000:8.1f}ms {python * 1000:8.1f}ms {lua_text:>10} "
                  f"{native * 1000:8.1f}ms {ok_py:6.2f}x {net_py:5.2f}x {ok_lua} {ok_c:6.1f}x  "
                  f"{goal}: {'met' if met else 'NOT met'}{level}")
            if name == "ahl":
                ahl_pass = (basic - startup) / AHL_PASSES
        ahl_met = "met" if ahl_pass < AHL_PASS_TARGET else "NOT met"
        print(f"Ahl's benchmark: {ahl_pass * 1000:.3f} ms a pass, start-up taken off (target "
              f"under {AHL_PASS_TARGET * 1000:.2f} ms): {ahl_met}")
        print(f"start to Ok: {startup * 1000:.1f} ms (target under 20 ms)")
        for language, empty in starts.items():
            print(f"{language} start-up, counted in its times above: {empty * 1000:.1f} ms")
        print(f"peak memory: {peak / 1024:.1f} MiB (target under 16 MiB)")
        if decoded_off:
            print("okbasic with the decoded path off (OKBASIC_DECODED=0) and on:")
            for name, off, on in decoded_off:
                print(f"{name:10} off {off * 1000:8.1f}ms  on {on * 1000:8.1f}ms  "
                      f"off/on {off / on:5.2f}x")
        if not LUA:
            print("lua5.4 not found: `make bench-deps` installs it")
        for line in disagreements:
            print("OUTPUTS DIFFER:", line)
        if disagreements:
            sys.exit(1)


if __name__ == "__main__":
    main()
