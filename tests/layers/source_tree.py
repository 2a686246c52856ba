"""The walk over the source tree that the layer checks share."""
import os
import re

SOURCE = re.compile(r"\.(cpp|c|h|S|inc)$")


def tree_files(root, folder, source=SOURCE, skip=()):
    """(path from root, text) of each source file under root/folder, in a fixed order;
    folders named in skip (paths from root) are left out."""
    for dirpath, dirs, names in os.walk(os.path.join(root, folder)):
        dirs[:] = sorted(d for d in dirs if os.path.relpath(os.path.join(dirpath, d), root) not in skip)
        for name in sorted(names):
            if source.search(name):
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root), f.read()


# A mode's node tags: string_view constants in its tag header, modes/.../*_tags.h.
TAG_HEADER = re.compile(r"_tags\.h$")
TAG_DECL = re.compile(r"\bconstexpr\s+(?:std::)?string_view\b([^;]*);")
TAG_TEXT = re.compile(r'(\w+)\s*=\s*"([^"]*)"')


def tag_definitions(root):
    """(header, line number, constant's name, tag text) of each tag constant of the
    modes' tag headers, in a fixed order."""
    for rel, text in tree_files(root, "modes"):
        if not TAG_HEADER.search(rel):
            continue
        for decl in TAG_DECL.finditer(text):
            for tag in TAG_TEXT.finditer(decl.group(1)):
                yield rel, text.count("\n", 0, decl.start(1) + tag.start()) + 1, tag.group(1), tag.group(2)
