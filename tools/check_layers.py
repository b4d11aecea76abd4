#!/usr/bin/env python3
"""Checks that every folder of src/ includes only headers of its own floor or the floors below.

The floor order below is the one place it is written; README's Layout table describes it.
"""
import pathlib
import re
import sys

# Floors from the bottom up. Folders on one floor sit side by side and do not include each other.
FLOORS = [
    ["base"],  # data area, word access, fixed variables, errors, Interp, the two interfaces
    ["screen"],  # console output path, screen model and its commands, key label line
    ["number"],  # numeric formats, arithmetic, number text
    ["program"],  # tokens, tokenizer, line store, lister
    ["expr"],  # evaluator, variables, string space, functions
    ["files"],  # file layer and program files
    ["console"],  # output path, input, screen editor
    ["sound_events"],  # sound, music and event trapping; the command strings of PLAY and DRAW
    ["graphics"],  # graphics modes and statements
    ["core"],  # execution: statement loop, dispatch tables, control flow, start-up
    ["loader"],  # tools that drive the execution floor
]

# The edge: the emulated PC implements base's machine-layer interface and the host implements
# the DOS services and the front ends. Each may use base and what is listed here.
EDGE = {
    "machine": {"base", "machine"},
    "host": {"base", "machine", "host"},
}
# Files that assemble the program from every floor and the edge.
ASSEMBLERS = {"main.cpp", "host/front_end_factory.cpp", "host/front_end_factory.h"}

# Back edges still to be removed; each entry is "from-file -> included-header". The list only
# shrinks: an edge that is gone must leave it.
KNOWN_BACK_EDGES = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/([^"]+)"', re.M)


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def problems(src, known_back_edges):
    found = []
    seen = set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        if relative in ASSEMBLERS or "/" not in relative:
            continue
        folder = relative.split("/", 1)[0]
        for included_folder, header in INCLUDE.findall(path.read_text(errors="replace")):
            edge = f"{relative} -> {included_folder}/{header}"
            seen.add(edge)
            if folder in EDGE:
                ok = included_folder in EDGE[folder]
            elif included_folder in EDGE:
                ok = False
            else:
                mine, theirs = floor_of(folder), floor_of(included_folder)
                if mine is None:
                    found.append(f"{relative}: folder {folder} has no floor")
                    break
                if theirs is None:
                    found.append(f"{edge}: folder {included_folder} has no floor")
                    continue
                ok = theirs < mine or included_folder == folder
            if not ok and edge not in known_back_edges:
                found.append(edge)
            if ok and edge in known_back_edges:
                found.append(f"{edge}: listed as a back edge but allowed; drop it from the list")
    for edge in sorted(known_back_edges - seen):
        found.append(f"{edge}: listed as a back edge but gone; drop it from the list")
    return found


def main():
    own_root = pathlib.Path(__file__).resolve().parent.parent
    root = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else own_root
    # The list of known back edges belongs to this tree, not to others checked with the script.
    found = problems(root / "src", KNOWN_BACK_EDGES if root == own_root else set())
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the floor order in tools/check_layers.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
