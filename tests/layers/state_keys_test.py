#!/usr/bin/env python3
"""Every state key of rt/, modes/ and editor/ is a typed constant written once.

Fails, naming file and line, on a raw key text in a store call (rt::get("x", 0)
reads its default in silence when the text is misspelt), on one key text
defined in two places, and on a key's text in a row of an editor table
({"ed_pitch", 0.42, 0.3} hides which number is the key's default). The checker first shows itself failing on a small planted
tree, then runs on the real one.
"""
import os
import re
import sys
import tempfile

from source_tree import tree_files

FOLDERS = ["rt", "modes", "editor"]
# Landed beside this check and not yet brought under it: the platformer still defines
# "sy_cam_x" (rt/rt_game_keys.h's) and "gs_time" (the shooter's) a second time.
NOT_YET = []
SOURCE = re.compile(r"\.(cpp|h)$")
# Tables of key texts are looked for here, outside the headers that define the keys.
TABLE_FOLDER = "editor/"
KEY_HEADER = re.compile(r"_keys\.h$")
STRING = re.compile(r'"((?:\\.|[^"\\\n])*)"')
NUMBER = re.compile(r"(?<![\w.])-?\d")

# The store's calls and the editor's thin wrappers over them; a member call
# (json.get("x"), it->has("y")) is some other object's and is left alone.
STORE_CALL = re.compile(
    r'(?<![\w.>])(?:\w+::)*'
    r'(get|put|get_text|put_text|get_value|get_num|put_num|get_flag|toggle|has|flag|list_\w+)'
    r'\s*\(\s*"')
# One declaration of typed keys, which may name several: `NumKey a{"a", 0}, b{"b", 1};`.
KEY_DECL = re.compile(r"\bconstexpr\s+(?:rt::)?(?:NumKey|TextKey|ListKey)\b([^;]*);")
KEY_TEXT = re.compile(r'(\w+)\s*\{\s*"([^"]*)"')
# Comments and string literals, blanked (newlines kept) before the calls are looked for.
BLANK = re.compile(r"""//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.S)


def blank_comments(text):
    """The text with comments gone and raw strings emptied, line numbers kept; plain
    strings stay, since a key literal is what the calls are checked for."""
    def keep_lines(m):
        s = m.group(0)
        if s[0] in "\"'":
            return s
        return "".join(c if c == "\n" else " " for c in s)
    return BLANK.sub(keep_lines, text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def sources(root):
    for folder in FOLDERS:
        yield from tree_files(root, folder, SOURCE, NOT_YET)


def table_rows(code):
    """(offset, text) of each string literal that is an item of a braced row holding a
    number: a table row such as {"ed_tx", "camx", 0, 0}, not a call's argument."""
    for m in STRING.finditer(code):
        before = code[:m.start()].rstrip()[-1:]
        after = code[m.end():].lstrip()[:1]
        if before not in ("{", ",") or after not in (",", "}"):
            continue
        opening, depth = m.start() - 1, 0
        while opening >= 0:
            c = code[opening]
            if c in ")]}":
                depth += 1
            elif c in "([{":
                if depth == 0:
                    break
                depth -= 1
            opening -= 1
        if opening < 0 or code[opening] != "{":
            continue
        closing = code.find("}", m.end())
        row = STRING.sub("", code[opening:closing])
        if NUMBER.search(row):
            yield m.start(), m.group(1)


def check(root):
    """The failures of the tree at root, as "file:line: why" texts."""
    failures = []
    first_definition = {}
    table_texts = []
    for rel, text in sources(root):
        code = blank_comments(text)
        for m in STORE_CALL.finditer(code):
            failures.append(f"{rel}:{line_of(code, m.end() - 1)}: raw key text in {m.group(1)}(); "
                            "name a typed key from the module's keys header")
        for decl in KEY_DECL.finditer(code):
            for key in KEY_TEXT.finditer(decl.group(1)):
                where = f"{rel}:{line_of(code, decl.start(1) + key.start())}"
                text_of_key = key.group(2)
                if text_of_key in first_definition:
                    failures.append(f'{where}: key "{text_of_key}" is already defined at '
                                    f"{first_definition[text_of_key]}; use that one")
                else:
                    first_definition[text_of_key] = where
        if rel.startswith(TABLE_FOLDER) and not KEY_HEADER.search(rel):
            table_texts += [(rel, line_of(code, at), s) for at, s in table_rows(code)]
    for rel, line, s in table_texts:
        if s in first_definition:
            failures.append(f'{rel}:{line}: key text "{s}" in a table row; name the typed key '
                            "(its default is the key's, any other number gets a name)")
    return failures


FIXTURE = {
    "rt/speed_keys.h": 'namespace rt::keys {\ninline constexpr NumKey speed{"speed", 1},\n'
                       '    lives{"lives", 3};\ninline constexpr TextKey name{"name"};\n}\n',
    "modes/toy/toy_keys.h": '// a second "speed": the planted definition\n'
                            'inline constexpr rt::NumKey fast{"speed", 2};\n',
    "editor/clean.cpp": '// rt::get("in_a_comment", 0) is no call\n'
                        'double a = rt::get(keys::speed);\n'
                        'auto b = doc.get("member_call");\n'
                        'auto c = u_button("widget id", 0, 0);\n',
    "editor/raw.cpp": 'void f() {\n  rt::put(keys::lives, 2.0);\n  rt::put("raw_key", 1.0);\n'
                      '  auto n = rt::list_len(\n      "sel_ids");\n}\n',
    "editor/table.cpp": 'constexpr Row kRows[] = {\n    {"move", keys::speed, 2},\n'
                        '    {"jump", "lives", 1, 0.5},\n};\n'
                        'constexpr Kind kKinds[] = {{"speed", {"ttf", "otf"}}};\n'
                        'auto w = u_field("speed", 0, 0);\n',
}
FIXTURE_FAILURES = [
    "editor/raw.cpp:3: raw key text in put()",
    "editor/raw.cpp:5: raw key text in list_len()",
    'editor/table.cpp:3: key text "lives" in a table row',
    'modes/toy/toy_keys.h:2: key "speed" is already defined at rt/speed_keys.h:2',
]


def check_fixture():
    """The checker finds exactly the planted faults; a clean tree passes."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in FIXTURE.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = check(root)
        ok = len(found) == len(FIXTURE_FAILURES) and all(
            f.startswith(want) for f, want in zip(sorted(found), FIXTURE_FAILURES))
        for rel in ["modes/toy/toy_keys.h", "editor/raw.cpp", "editor/table.cpp"]:
            os.remove(os.path.join(root, rel))
        if check(root):
            ok = False
        if not ok:
            print("the checker missed its planted faults:\n  " + "\n  ".join(found))
        return ok


def main():
    root = os.environ.get("VESK_SOURCE") or os.path.join(os.path.dirname(__file__), "..", "..")
    if not check_fixture():
        sys.exit(1)
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f"{len(failures)} faults")
        sys.exit(1)
    print("every state key is a typed constant defined once")


main()
