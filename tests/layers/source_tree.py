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
