#!/usr/bin/env python3
"""Times each workload in okbasic, CPython 3 and C, and prints the ratios.

Usage: bench/run.py [OKBASIC_BINARY] [--runs N]

Every workload in bench/workloads is a BASIC program NAME.bas with its Python (NAME.py) and C
(NAME.c, built here with the system compiler at -O2) equivalents. Each runs in a scratch
folder; the figure is the median wall time of several runs. The machine is shared, so the
ratios matter more than the times. Start-up time to "Ok" and the peak resident memory of the
interpreter are measured too.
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
ORDER = ["sieve", "ahl", "rugg", "strings", "matrix", "numfile", "vars"]
WITHIN_20X_OF_C = {"sieve", "rugg", "matrix"}


GNU_TIME = shutil.which("time") if os.path.exists("/usr/bin/time") else None


def run_once(command, folder, stdin=b""):
    """Returns (seconds, peak resident KiB, stdout) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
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
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return int(result.stderr.decode().strip().splitlines()[-1])


def median_run(command, folder, runs, stdin=b""):
    samples = [run_once(command, folder, stdin) for _ in range(runs)]
    return (statistics.median(s[0] for s in samples), max(s[1] for s in samples),
            samples[-1][2])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(HERE, "..", "build", "okbasic"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    compiler = shutil.which("cc") or shutil.which("gcc")
    with tempfile.TemporaryDirectory() as scratch:
        print(f"{'workload':10} {'okbasic':>10} {'python3':>10} {'C -O2':>10} "
              f"{'vs python':>10} {'vs C':>8}  target")
        peak = 0
        for name in ORDER:
            folder = os.path.join(scratch, name)
            os.makedirs(folder)
            for ext in (".bas", ".py", ".c"):
                shutil.copy(os.path.join(WORKLOADS, name + ext), folder)
            subprocess.run([compiler, "-O2", "-o", "native", name + ".c", "-lm"], cwd=folder,
                           check=True)
            basic, _, _ = median_run([binary, name + ".bas"], folder, args.runs)
            basic_peak = peak_memory([binary, name + ".bas"], folder)
            python, _, _ = median_run([sys.executable, name + ".py"], folder, args.runs)
            native, _, _ = median_run(["./native"], folder, args.runs)
            peak = max(peak, basic_peak)
            vs_python = python / basic
            vs_c = basic / native
            met = vs_python > 1 and (name not in WITHIN_20X_OF_C or vs_c <= 20)
            goal = "faster than python" + (", within 20x of C" if name in WITHIN_20X_OF_C else "")
            print(f"{name:10} {basic * 1000:9.1f}ms {python * 1000:9.1f}ms "
                  f"{native * 1000:9.1f}ms {vs_python:9.2f}x {vs_c:7.1f}x  "
                  f"{goal}: {'met' if met else 'NOT met'}")
        startup, _, _ = median_run([binary], scratch, max(args.runs, 9), stdin=b"SYSTEM\n")
        startup_peak = peak_memory([binary], scratch, stdin=b"SYSTEM\n")
        peak = max(peak, startup_peak)
        print(f"start to Ok: {startup * 1000:.1f} ms (target under 20 ms)")
        print(f"peak memory: {peak / 1024:.1f} MiB (target under 16 MiB)")


if __name__ == "__main__":
    main()
