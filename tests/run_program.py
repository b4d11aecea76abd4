#!/usr/bin/env python3
"""Runs one BASIC fixture program and compares its standard output byte for byte.

Usage: run_program.py OKBASIC_BINARY PROGRAM.bas [--token-walk]

The program runs in a scratch copy of its folder (which is drive C:), with NAME.in as its
standard input (or an empty input), so fixtures may write files freely. NAME.args, when
present, replaces the command line "NAME.bas" (it is split as a shell would split it).
NAME.err, when present, is the expected standard error. The data-area checks run after
every statement and a broken invariant fails the fixture.

Every statement normally runs from its decoded form. With --token-walk the program runs with
the decoded path turned off (OKBASIC_DECODED=0), every statement read from its tokens, and must
give the same bytes; the data-area checks are left to the decoded run there, which halves the
cost of the second run under the sanitizers.
"""
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def main() -> int:
    binary, program = sys.argv[1], sys.argv[2]
    token_walk = sys.argv[3:] == ["--token-walk"]
    if sys.argv[3:] and not token_walk:
        print(__doc__)
        return 2
    folder = os.path.dirname(os.path.abspath(program))
    name = os.path.splitext(os.path.basename(program))[0]
    expected = open(os.path.join(folder, name + ".out"), "rb").read()
    input_path = os.path.join(folder, name + ".in")
    stdin = open(input_path, "rb").read() if os.path.exists(input_path) else b""
    args_path = os.path.join(folder, name + ".args")
    arguments = (shlex.split(open(args_path).read()) if os.path.exists(args_path)
                 else [os.path.basename(program)])
    with tempfile.TemporaryDirectory() as scratch:
        drive = os.path.join(scratch, "c")
        shutil.copytree(folder, drive)
        environment = dict(os.environ)
        environment.pop("OKBASIC_DECODED", None)
        if token_walk:
            environment.pop("OKBASIC_CHECK_DATA_AREA", None)
            environment["OKBASIC_DECODED"] = "0"
        else:
            environment["OKBASIC_CHECK_DATA_AREA"] = "1"
        # The data-area check after every statement makes the million-statement fixtures slow
        # under the sanitizers; the limit only catches a hang, so it is generous for a loaded
        # two-core machine.
        result = subprocess.run([binary] + arguments, input=stdin, cwd=drive,
                                capture_output=True, timeout=300, env=environment)
    mode = " with the decoded path off" if token_walk else ""
    if b"data area broken" in result.stderr:
        print(f"{name}:", result.stderr.decode("latin-1"))
        return 1
    err_path = os.path.join(folder, name + ".err")
    if os.path.exists(err_path) and result.stderr != open(err_path, "rb").read():
        print(f"{name}{mode}: standard error differs (exit code {result.returncode}):",
              result.stderr.decode("latin-1"))
        return 1
    if result.stdout == expected:
        return 0
    print(f"{name}{mode}: output differs (exit code {result.returncode})")
    diff = difflib.unified_diff(expected.decode("latin-1").splitlines(keepends=True),
                                result.stdout.decode("latin-1").splitlines(keepends=True),
                                "expected", "actual")
    sys.stdout.writelines(line if line.endswith("\n") else line + "\n" for line in diff)
    if result.stderr:
        print("stderr:", result.stderr.decode("latin-1"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
