"""build/host/demo_projects on a folder where links were left that lead out of it: to a
file, to a folder, to nothing. The tool writes nothing outside the folder: each link it
meets is replaced, what the link led to stays as it was, and the projects come out byte
for byte as in a clean folder at the same path."""
import os
import shutil
import subprocess
import tempfile

BUILD = os.environ.get("VESK_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build", "host"))
TOOL = os.path.join(BUILD, "demo_projects")


def tree(top):
    """Every path under top, links not followed: a folder's None, a link's target, a file's bytes."""
    seen = {}
    for root, dirs, names in os.walk(top):
        for n in dirs + names:
            p = os.path.join(root, n)
            rel = os.path.relpath(p, top)
            if os.path.islink(p):
                seen[rel] = ("link", os.readlink(p))
            elif os.path.isdir(p):
                seen[rel] = None
            else:
                with open(p, "rb") as f:
                    seen[rel] = f.read()
    return seen


def make(folder):
    r = subprocess.run([TOOL, folder], capture_output=True, text=True, timeout=300)
    assert r.returncode == 0 and r.stdout.count("Built ") == 4, r
    return tree(folder)


# (where the link is left under the folder, what it leads to outside, made as a folder)
LINKS = [
    ("projects/VeskBreaker/veskdev.toml", "project.toml", False),
    ("projects/PobiStory", "story", True),
    ("projects/VeskAgent/scenes/title.vscene", "missing.vscene", None),  # leads to nothing
    ("projects", "all", True),
]

passed = 0
with tempfile.TemporaryDirectory(prefix="vesk-links-") as top:
    folder, outside = os.path.join(top, "dir"), os.path.join(top, "outside")
    clean = make(folder)
    for where, target, is_folder in LINKS:
        shutil.rmtree(folder)
        os.makedirs(outside)
        to = os.path.join(outside, target)
        if is_folder:
            os.makedirs(to)
            with open(os.path.join(to, "mine.txt"), "wb") as f:
                f.write(b"not the tool's")
        elif is_folder is False:
            with open(to, "wb") as f:
                f.write(b"not the tool's")
        link = os.path.join(folder, where)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(to, link)
        before = tree(outside)
        made = make(folder)
        assert tree(outside) == before, (where, "wrote through the link")
        assert made == clean, (where, sorted(k for k in set(made) | set(clean) if made.get(k) != clean.get(k))[:5])
        shutil.rmtree(outside)
        passed += 1
print(f"{passed} passed, 0 failed")
