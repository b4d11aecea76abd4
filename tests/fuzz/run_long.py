#!/usr/bin/env python3
"""Runs every fuzz target of a fuzz build for a while, all at once on a few cores.

Usage: run_long.py BUILD SECONDS CORES [FOUND]

All targets run side by side for SECONDS, each in libFuzzer's fork mode (so it goes on after
a finding), at the lowest priority and bound to CORES of the processors this process may use,
so that together they never take more than CORES cores. Each grows its corpus in
BUILD/corpus/NAME (seeded from tests/fuzz/corpus/NAME) and writes each input that fails into
FOUND/NAME (tests/fuzz/found, where ctest runs them, unless FOUND names another folder). Prints
the executions each target ran; exits 1 when any target found something.
"""
import os
import pathlib
import re
import subprocess
import sys


def start(target, seconds, source, found_root, cores):
    name = target.name[: -len("_fuzzer")]
    corpus = target.parent.parent.parent / "corpus" / name
    corpus.mkdir(parents=True, exist_ok=True)
    found = found_root / name
    found.mkdir(parents=True, exist_ok=True)
    before = set(found.iterdir())
    log = target.parent / f"{name}.fuzz.log"

    def lowest_priority_on_cores():
        os.nice(19)
        os.sched_setaffinity(0, cores)

    process = subprocess.Popen(
        [str(target), f"-max_total_time={seconds}", "-timeout=20", "-max_len=4096",
         "-fork=1", "-ignore_crashes=1", "-ignore_timeouts=1", "-ignore_ooms=1",
         "-print_funcs=0", f"-artifact_prefix={found}/",
         str(corpus), str(source / "corpus" / name)],
        stdout=open(log, "w"), stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
        preexec_fn=lowest_priority_on_cores)
    return name, process, log, found, before


def executions(log):
    runs = re.findall(r"^#(\d+):", log.read_text(errors="replace"), re.MULTILINE)
    return int(runs[-1]) if runs else 0


def main():
    # Absolute paths: the targets work in a scratch folder of their own.
    build, seconds, count = pathlib.Path(sys.argv[1]).resolve(), int(sys.argv[2]), int(sys.argv[3])
    source = pathlib.Path(__file__).resolve().parent
    found_root = pathlib.Path(sys.argv[4]).resolve() if len(sys.argv) > 4 else source / "found"
    cores = sorted(os.sched_getaffinity(0))[:count]
    targets = sorted((build / "tests" / "fuzz").glob("*_fuzzer"))
    running = [start(t, seconds, source, found_root, cores) for t in targets]
    failed = False
    for name, process, log, found, before in running:
        code = process.wait()
        new = sorted(set(found.iterdir()) - before)
        verdict = "clean" if code == 0 and not new else f"FOUND SOMETHING (see {log})"
        print(f"{name}: {executions(log)} executions, {verdict}")
        failed |= verdict != "clean"
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
