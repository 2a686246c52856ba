#!/usr/bin/env python3
"""Every #include of the source tree points down or sideways in the layer order, never up.

base < board < kernel < drivers < fs, gfx, net, crypto < runtime < lang
     < rt < modes < desktop, editor, daw < host

And rt/ reaches a game mode only through its registry row: outside the registry
itself, rt/ code names no mode's node tag and no state key a mode defines. The modes
lean on no other mode: a mode folder includes from its own folder and modes/common/
only, and modes/common/ from no mode folder. Both rules first show themselves
failing on a small planted tree, then run on the real one.
"""
import os
import re
import sys
import tempfile

from source_tree import tag_definitions, tree_files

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


def subsystem_folders(root):
    text = open(os.path.join(root, "cmake", "sources.cmake")).read()
    return re.search(r"set\(VESK_SUBSYSTEM_DIRS ([^)]*)\)", text).group(1).split()


def upward_includes(root):
    """(file, line number, included path, its layer) for every include that points up."""
    found = []
    for folder in RANK:
        for rel, text in tree_files(root, folder):
            for number, line in enumerate(text.split("\n"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1).split("/")[0]
                if target in RANK and RANK[target] > RANK[folder]:
                    found.append((rel, number, m.group(1), target))
    return found


# The registry names the modes and their flag keys: that is its job.
REGISTRY = {"rt/rt_mode.h", "rt/rt_mode.cpp"}
KEY_DECL = re.compile(r"\bconstexpr\s+(?:rt::)?(?:NumKey|TextKey|ListKey)\b([^;]*);")
KEY_TEXT = re.compile(r'\w+\s*\{\s*"([^"]*)"')
STRING = re.compile(r'"((?:\\.|[^"\\\n])*)"')
COMMENT = re.compile(r"//[^\n]*")


def mode_names_in_rt(root):
    """(file, line number, text, what it is) for each mode tag or mode key that rt/ code names."""
    mode_tags = {tag for _, _, _, tag in tag_definitions(root)}
    mode_keys = set()
    for _, text in tree_files(root, "modes"):
        for decl in KEY_DECL.finditer(text):
            mode_keys.update(k.group(1) for k in KEY_TEXT.finditer(decl.group(1)))
    found = []
    for rel, text in tree_files(root, "rt"):
        if rel in REGISTRY:
            continue
        for number, line in enumerate(text.split("\n"), 1):
            for m in STRING.finditer(COMMENT.sub("", line)):
                if m.group(1) in mode_tags:
                    found.append((rel, number, m.group(1), "a mode's node tag"))
                elif m.group(1) in mode_keys:
                    found.append((rel, number, m.group(1), "a mode's state key"))
    return found


# What two or more modes use lives here; it belongs to no mode.
MODES_COMMON = "common"


def cross_mode_includes(root):
    """(file, line number, included path) for each include of another mode's folder."""
    found = []
    for rel, text in tree_files(root, "modes"):
        own = rel.split("/")[1] if rel.count("/") > 1 else None
        for number, line in enumerate(text.split("\n"), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            parts = m.group(1).split("/")
            if len(parts) > 2 and parts[0] == "modes" and parts[1] not in (own, MODES_COMMON):
                found.append((rel, number, m.group(1)))
    return found


CROSS_FIXTURE = {
    "modes/toy/toy_run.cpp": '#include "modes/toy/toy.h"\n#include "modes/common/rt_lists.h"\n'
                             '#include "modes/other/other_keys.h"\n',
    "modes/other/other_keys.h": '#include "modes/common/rt_lists.h"\n#include "rt/store.h"\n',
    "modes/common/rt_lists.h": '#include "rt/store.h"\n#include "modes/toy/toy.h"\n',
}
CROSS_FIXTURE_FOUND = [
    ("modes/common/rt_lists.h", 2, "modes/toy/toy.h"),
    ("modes/toy/toy_run.cpp", 3, "modes/other/other_keys.h"),
]


FIXTURE = {
    "modes/toy/toy_keys.h": 'inline constexpr rt::NumKey toy_on{"toy_on", 0},\n    toy_x{"toy_x", 0};\n',
    "modes/toy/toy_tags.h": 'inline constexpr std::string_view egg = "eggblock";\n',
    "rt/clean.cpp": '// the "brick" of a comment is no use\nbool f() { return kind_is(tag, "solid"); }\n',
    "rt/rt_mode.cpp": 'constexpr const char* kFlag = "toy_on";\n',
    "rt/peek.cpp": 'bool a = kind_is(tag, "eggblock");\ndouble x = get("toy_x");\n',
}
FIXTURE_FOUND = [
    ("rt/peek.cpp", 1, "eggblock", "a mode's node tag"),
    ("rt/peek.cpp", 2, "toy_x", "a mode's state key"),
]


def proves_itself(rule, files, expected, what):
    """The rule finds exactly the expected faults in the planted tree, and nothing once
    the files holding them are gone."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = rule(root)
        for rel in {fault[0] for fault in expected}:
            os.remove(os.path.join(root, rel))
        ok = found == expected and not rule(root)
        if not ok:
            print(f"the {what} rule missed its planted faults:", found)
        return ok


def main():
    root = os.environ.get("VESK_SOURCE") or os.path.join(os.path.dirname(__file__), "..", "..")
    if not (proves_itself(mode_names_in_rt, FIXTURE, FIXTURE_FOUND, "mode-name")
            and proves_itself(cross_mode_includes, CROSS_FIXTURE, CROSS_FIXTURE_FOUND, "cross-mode")):
        sys.exit(1)
    failures = []
    for folder in subsystem_folders(root) + ["host"]:
        if folder not in RANK:
            failures.append(f"{folder}/ has no place in the layer table of {__file__}")
    for rel, number, target, layer in upward_includes(root):
        failures.append(f"{rel}:{number}: includes {target}, a higher layer ({layer}); "
                        "register a function or table row at start-up instead")
    for rel, number, name, what in mode_names_in_rt(root):
        failures.append(f'{rel}:{number}: names "{name}", {what}; ask the mode\'s registry row instead')
    for rel, number, target in cross_mode_includes(root):
        failures.append(f"{rel}:{number}: includes {target}, another mode's folder; "
                        "move what two modes use into modes/common/")
    for line in failures:
        print(line)
    if failures:
        sys.exit(1)
    print("every include points down or sideways; rt/ names no mode tag or mode key; "
          "no mode includes another")


main()
