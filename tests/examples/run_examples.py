#!/usr/bin/env python3
"""Runs every program of examples/ headless with scripted keys and checks what it printed.

Usage: run_examples.py OKBASIC_BINARY. Each example runs in a scratch copy of the folder
(drive C:) with the input below as its standard input; the texts listed must appear in its
standard output in that order, and the run must end with exit status 0. An example without
an entry here fails the test, so each new example comes with its check.
"""
import os
import shutil
import subprocess
import sys
import tempfile

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")

# The shortest way out of the Minotaur's maze, and a way that walks into the Minotaur.
ESCAPE = ("ddddssaassddddddddssssddddssssddddddddddwwaaaaaaaawwwwaaaawwwwaaaaaawwddddddddssss"
          "ddddssssddwwwwwwaaaawwddddddddddddssssssssssssd")
CAUGHT = ("ddddssaassddddddddssssddddssssddddddddddwwaaaaaaaawwwwaaaawwwwaaaaaawwddddddddssssdd"
          "ddssssddwwwwwwddddddssssaa")

RUNS = {
    "minotaur.bas": [
        (ESCAPE, ["M I N O T A U R", "Moves: 128", "You escaped in 129 moves!\n"]),
        (CAUGHT.upper(), ["The Minotaur caught you after 110 moves.\n"]),
        ("  zq", ["Moves: 0", "You gave up after 0 moves.\n"]),
    ],
    "phonebook.bas": [
        ("2\n1\nAda Lovelace\n555-0101\n1\nCharles Babbage\n555-0199\n1\nGrace Hopper\n"
         "555-0142\n2\n3\nbab\n3\nZuse\n4\nAda Lovelace\n2\n5\n",
         ["The phone book is empty.",
          "Added Ada Lovelace",
          "  1. Ada Lovelace               555-0101\n"
          "  2. Charles Babbage            555-0199\n"
          "  3. Grace Hopper               555-0142\n"
          " 3 entries, 85 bytes in PHONES.DAT",
          "Find: bab\nCharles Babbage: 555-0199",
          'No one called "Zuse"',
          " 1 deleted",
          "  1. Charles Babbage            555-0199\n"
          "  2. Grace Hopper               555-0142\n"
          " 2 entries, 58 bytes in PHONES.DAT",
          "Goodbye."]),
    ],
    "report.bas": [
        ("", ["Region          Q1      Q2      Q3      Q4         Total  Share  Change",
              "North       12,450  13,980  15,200  17,325    $58,955.00  21.3%    +39%",
              "South       22,100  19,850  18,400  21,075    $81,425.00  29.5%     -5%",
              "Central      4,100   6,200   9,150  13,990    $33,440.00  12.1%   +241%",
              "All regions 62,180  64,390  69,455  80,255   $276,280.00",
              "Average per region                            $55,256.00",
              "The best quarter was Q4 with $80,255.00 in sales.",
              "Bonus of 0.5% of all sales: pay ***$1,381.40 to the team."]),
    ],
}


def check_run(binary, name, keys, expected):
    with tempfile.TemporaryDirectory() as scratch:
        drive = os.path.join(scratch, "c")
        shutil.copytree(EXAMPLES, drive)
        result = subprocess.run([binary, name], input=keys.encode("latin-1"), cwd=drive,
                                capture_output=True, timeout=60)
    output = result.stdout.decode("latin-1")
    problems = []
    if result.returncode != 0:
        problems.append(f"exit status {result.returncode}; stderr: {result.stderr!r}")
    position = 0
    for text in expected:
        found = output.find(text, position)
        if found < 0:
            problems.append(f"{text!r} missing (after offset {position})")
            break
        position = found + len(text)
    for problem in problems:
        print(f"{name} with input {keys[:30]!r}...: {problem}")
    if problems:
        print(f"its output ends:\n{output[-1500:]}")
    return not problems


def main():
    binary = os.path.abspath(sys.argv[1])
    programs = sorted(f for f in os.listdir(EXAMPLES) if f.lower().endswith(".bas"))
    ok = True
    for name in programs:
        if name not in RUNS:
            print(f"{name}: no scripted run in {__file__}")
            ok = False
            continue
        passed = all([check_run(binary, name, keys, expected) for keys, expected in RUNS[name]])
        print(f"{name}: {'ok' if passed else 'FAILED'}")
        ok = ok and passed
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
