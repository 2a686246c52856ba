#!/usr/bin/env python3
"""Every #include of the source tree points down or sideways in the layer order, never up.

base < board < kernel < drivers < fs, gfx, net, crypto < runtime < lang
     < rt < modes < desktop, editor, daw < host
"""
import os
import re
import sys

LAYERS = [
    ["base"],
    ["board"],
    ["kernel"],
    ["drivers"],
    ["fs", "gfx", "net", "crypto"],
    ["runtime"],
    ["lang"],
    ["rt"],
    ["modes"],
    ["desktop", "editor", "daw"],
    ["host"],
]
RANK = {folder: rank for rank, group in enumerate(LAYERS) for folder in group}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE = re.compile(r"\.(cpp|c|h|S|inc)$")


def subsystem_folders(root):
    text = open(os.path.join(root, "cmake", "sources.cmake")).read()
    return re.search(r"set\(VESK_SUBSYSTEM_DIRS ([^)]*)\)", text).group(1).split()


def upward_includes(root):
    """(file, line number, included path, its layer) for every include that points up."""
    found = []
    for folder in RANK:
        top = os.path.join(root, folder)
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if not SOURCE.search(name):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split("/")[0]
                        if target in RANK and RANK[target] > RANK[folder]:
                            found.append((rel, number, m.group(1), target))
    return found


def main():
    root = os.environ.get("VESK_SOURCE") or os.path.join(os.path.dirname(__file__), "..", "..")
    failures = []
    for folder in subsystem_folders(root) + ["host"]:
        if folder not in RANK:
            failures.append(f"{folder}/ has no place in the layer table of {__file__}")
    for rel, number, target, layer in upward_includes(root):
        failures.append(f"{rel}:{number}: includes {target}, a higher layer ({layer}); "
                        "register a function or table row at start-up instead")
    for line in failures:
        print(line)
    if failures:
        sys.exit(1)
    print("every include points down or sideways")


main()
