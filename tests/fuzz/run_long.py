#!/usr/bin/env python3
"""Runs every fuzz target of a fuzz build for a while, a few at a time.

Each target runs in libFuzzer's fork mode, so it goes on after a finding: it grows its corpus
in BUILD/corpus/NAME (seeded from tests/fuzz/corpus/NAME) and writes each input that fails
into FOUND/NAME (tests/fuzz/found, where ctest runs them, unless a third argument names
another folder). Prints the executions each target ran; exits 1 when any target found
something.
"""
import concurrent.futures
import pathlib
import re
import subprocess
import sys


def run(target, seconds, source, found_root):
    name = target.name[: -len("_fuzzer")]
    corpus = target.parent / "corpus" / name
    corpus.mkdir(parents=True, exist_ok=True)
    found = found_root / name
    found.mkdir(parents=True, exist_ok=True)
    before = set(found.iterdir())
    log = target.parent / f"{name}.fuzz.log"
    with open(log, "w") as out:
        result = subprocess.run(
            [str(target), f"-max_total_time={seconds}", "-timeout=20", "-max_len=4096",
             "-fork=1", "-ignore_crashes=1", "-ignore_timeouts=1", "-ignore_ooms=1",
             "-print_funcs=0", f"-artifact_prefix={found}/",
             str(corpus), str(source / "corpus" / name)],
            stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    text = log.read_text(errors="replace")
    runs = re.findall(r"^#(\d+):", text, re.MULTILINE)
    new = sorted(set(found.iterdir()) - before)
    return name, result.returncode if not new else 1, int(runs[-1]) if runs else 0, log


def main():
    # Absolute paths: the targets work in a scratch folder of their own.
    build, seconds, cores = pathlib.Path(sys.argv[1]).resolve(), int(sys.argv[2]), int(sys.argv[3])
    source = pathlib.Path(__file__).resolve().parent
    found_root = pathlib.Path(sys.argv[4]).resolve() if len(sys.argv) > 4 else source / "found"
    targets = sorted((build / "tests" / "fuzz").glob("*_fuzzer"))
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=cores) as pool:
        for name, code, runs, log in pool.map(lambda t: run(t, seconds, source, found_root), targets):
            verdict = "clean" if code == 0 else f"FOUND SOMETHING (see {log})"
            print(f"{name}: {runs} executions, {verdict}")
            failed |= code != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
