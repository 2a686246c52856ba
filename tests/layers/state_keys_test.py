#!/usr/bin/env python3
"""Every state key and every mode's node tag in rt/, modes/ and editor/ is a typed
constant written once.

Fails, naming file and line, on a raw key text in a store call (rt::get("x", 0)
reads its default in silence when the text is misspelt), on one key text
defined in two places, and on a key's text in a row of an editor table
({"ed_pitch", 0.42, 0.3} hides which number is the key's default). Likewise a
mode's node tags live in its tag header (modes/.../*_tags.h), which its row and
the demo generators share: a tag text defined twice, or written as a string
anywhere else, fails. The checker first shows itself failing on a small planted
tree, then runs on the real one.
"""
import os
import re
import sys
import tempfile

from source_tree import TAG_HEADER, tag_definitions, tree_files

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
# A string literal (its text in group 1) or a character literal, so that '"' opens no string.
LITERAL = re.compile(r""""((?:\\.|[^"\\\n])*)"|'(?:\\.|[^'\\\n])*'""")
# The same word as a mode's tag, meaning something else, with how many times each file
# writes it: a sound, a guard's look, an option, the mode's own name in the registry.
OTHER_MEANING = {
    ("rt/rt_mode.cpp", "brick"): 1,                         # the mode's name
    ("modes/breakout/rt_brick_physics.cpp", "paddle"): 1,   # its sound
    ("modes/breakout/rt_brick_tables.cpp", "paddle"): 1,    # the sound table
    ("modes/platformer/rt_story_hero.cpp", "spring"): 1,    # its sound
    ("modes/platformer/rt_story_page.cpp", "spring"): 1,    # the sound table
    ("modes/shooter/rt_guard_figure.cpp", "guard"): 1,      # a look
    ("editor/demos/agent_stages.cpp", "guard"): 6,          # looks
    ("modes/orvane/rt_orva_keys.h", "level"): 2,            # an option and a screen
}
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


def tag_failures(root, other_meaning):
    """Tag texts defined twice, or written outside the tag headers more often than
    other_meaning allows, as "file:line: why" texts."""
    failures = []
    defined = {}
    for rel, line, name, tag in tag_definitions(root):
        if tag in defined:
            header, at, _ = defined[tag]
            failures.append(f'{rel}:{line}: tag "{tag}" is already defined at {header}:{at}; use that one')
        else:
            defined[tag] = (rel, line, name)
    written = {}
    for rel, text in sources(root):
        if rel.startswith("modes/") and TAG_HEADER.search(rel):
            continue
        code = blank_comments(text)
        for m in LITERAL.finditer(code):
            if m.group(1) in defined:
                written.setdefault((rel, m.group(1)), []).append(line_of(code, m.start()))
    for (rel, tag), lines in written.items():
        allowed = other_meaning.get((rel, tag), 0)
        if len(lines) <= allowed:
            continue
        header, _, name = defined[tag]
        for line in lines:
            failures.append(f'{rel}:{line}: the node tag "{tag}" written as text; name tags::{name} from {header}')
    for (rel, tag), allowed in other_meaning.items():
        count = len(written.get((rel, tag), []))
        if count < allowed:
            failures.append(f'{rel}: writes "{tag}" {count} times, not the {allowed} that {__file__} '
                            "lets mean something else; correct the count there")
    return failures


def check(root, other_meaning=OTHER_MEANING):
    """The failures of the tree at root, as "file:line: why" texts."""
    failures = tag_failures(root, other_meaning)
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
    "modes/toy/toy_tags.h": 'inline constexpr std::string_view crate = "crate",\n    lamp = "lamp";\n',
    "modes/toy/toy_sound.cpp": 'void f() { play("lamp"); }\n',
    "modes/zoo/zoo_tags.h": 'inline constexpr std::string_view box = "crate";\n',
    "editor/demo_tags.cpp": '// a "lamp" of a comment\nauto a = ag_box(tags::crate);\nchar q = \'"\';\n'
                            'auto b = ag_box("lamp");\nauto c = text("lampshade");\n',
    "rt/peek_tag.cpp": 'bool p = is_text(tag, "crate");\n',
}
# The toy mode's sound of the same name as its tag.
FIXTURE_OTHER_MEANING = {("modes/toy/toy_sound.cpp", "lamp"): 1}
FIXTURE_FAILURES = [
    'editor/demo_tags.cpp:4: the node tag "lamp" written as text',
    "editor/raw.cpp:3: raw key text in put()",
    "editor/raw.cpp:5: raw key text in list_len()",
    'editor/table.cpp:3: key text "lives" in a table row',
    'modes/toy/toy_keys.h:2: key "speed" is already defined at rt/speed_keys.h:2',
    'modes/zoo/zoo_tags.h:1: tag "crate" is already defined at modes/toy/toy_tags.h:1',
    'rt/peek_tag.cpp:1: the node tag "crate" written as text',
]


def check_fixture():
    """The checker finds exactly the planted faults; a clean tree passes."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in FIXTURE.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = check(root, FIXTURE_OTHER_MEANING)
        ok = len(found) == len(FIXTURE_FAILURES) and all(
            f.startswith(want) for f, want in zip(sorted(found), FIXTURE_FAILURES))
        for rel in ["modes/toy/toy_keys.h", "editor/raw.cpp", "editor/table.cpp", "modes/zoo/zoo_tags.h",
                    "editor/demo_tags.cpp", "rt/peek_tag.cpp"]:
            os.remove(os.path.join(root, rel))
        if check(root, FIXTURE_OTHER_MEANING):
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
    print("every state key and mode tag is a typed constant defined once")


main()
