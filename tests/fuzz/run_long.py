#!/usr/bin/env python3
"""Runs every fuzz target of a fuzz build for a while, all at once on a few cores.

Usage: run_long.py BUILD SECONDS CORES [FOUND] [--only NAME,...] [--jobs NAME=N,...]

All targets (or those --only names) run side by side for SECONDS, each in libFuzzer's fork
mode (so it goes on after a finding) with one job, or N with --jobs, at the lowest priority and
bound to CORES of the processors this process may use, so that together they never take more
than CORES cores. The processors are shared out by jobs: a target whose every input runs a
whole program gets more jobs to run as many inputs as a fast one. Each grows its corpus in
BUILD/corpus/NAME (seeded from tests/fuzz/corpus/NAME) and writes each input that fails into
FOUND/NAME (tests/fuzz/found, where ctest runs them, unless FOUND names another folder). Prints
the executions each target ran; exits 1 when any target found something.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys


def start(target, seconds, source, found_root, cores, jobs):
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
         f"-fork={jobs}", "-ignore_crashes=1", "-ignore_timeouts=1", "-ignore_ooms=1",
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
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("seconds", type=int)
    parser.add_argument("cores", type=int)
    parser.add_argument("found", type=pathlib.Path, nargs="?")
    parser.add_argument("--only", default="")
    parser.add_argument("--jobs", default="")
    args = parser.parse_args()
    build = args.build.resolve()
    source = pathlib.Path(__file__).resolve().parent
    found_root = args.found.resolve() if args.found else source / "found"
    cores = sorted(os.sched_getaffinity(0))[: args.cores]
    only = {name for name in args.only.split(",") if name}
    jobs = {name: int(n) for name, n in (pair.split("=") for pair in args.jobs.split(",") if pair)}
    targets = [t for t in sorted((build / "tests" / "fuzz").glob("*_fuzzer"))
               if not only or t.name[: -len("_fuzzer")] in only]
    running = [start(t, args.seconds, source, found_root, cores,
                     jobs.get(t.name[: -len("_fuzzer")], 1)) for t in targets]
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
