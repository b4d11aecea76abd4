#!/usr/bin/env python3
"""Runs check_layers.py on small trees: it passes a tree that keeps the floor order and names
each include that breaks it."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, "src", name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


GOOD = {
    "base/interp.h": '#include <cstdint>\n',
    "expr/evaluator.cpp": '#include "base/interp.h"\n#include "number/arithmetic.h"\n',
    "core/statement_loop.cpp": '#include "expr/evaluator.h"\n#include "console/output.h"\n',
    "machine/machine.cpp": '#include "base/machine_layer.h"\n',
    "host/dos.cpp": '#include "machine/machine.h"\n#include "base/dos_services.h"\n',
    "main.cpp": '#include "host/dos.h"\n#include "core/startup.h"\n',
}
CASES = [
    ("number/power.cpp", '#include "expr/evaluator.h"\n', "number/power.cpp -> expr/evaluator.h"),
    ("base/errors.h", '#include "core/error_trap.h"\n', "base/errors.h -> core/error_trap.h"),
    ("console/key.cpp", '#include "sound_events/trap.h"\n', "console/key.cpp -> sound_events/trap.h"),
    ("files/disk.cpp", '#include "host/posix_dos.h"\n', "files/disk.cpp -> host/posix_dos.h"),
    ("core/run.cpp", '#  include "machine/machine.h"\n', "core/run.cpp -> machine/machine.h"),
    ("machine/pc.cpp", '#include "console/output.h"\n', "machine/pc.cpp -> console/output.h"),
    ("widgets/w.cpp", '#include "base/interp.h"\n', "folder widgets has no floor"),
]


def main():
    failures = []
    code, out = run(GOOD)
    if code != 0:
        failures.append(f"a tree in floor order fails:\n{out}")
    for name, text, expected in CASES:
        code, out = run({**GOOD, name: text})
        if code == 0 or expected not in out:
            failures.append(f"{name} with {text.strip()!r}: expected {expected!r}, got:\n{out}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
