"""`vesk run` writes inside the program's folder as the image writes on its card: a file
written is read back and listed, folders are made on the way, a link that stays inside
is followed; a link that leads out of the folder is refused, for a new file, for a
folder and for an existing file, which keeps its bytes. A write the disk cannot take (a
file-size limit stands in for a full disk) leaves the old file whole and nothing new
in the folder, and says why as the image does."""
import atexit
import os
import pathlib
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

VESK = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve() / "vesk"
PROGRAM = """bind main = do {
    println(write_file("out.txt", "one"))
    println(read_file("out.txt"))
    println(write_file("sub/deep/two.txt", "two"))
    println(read_file("sub/deep/two.txt"))
    println(fs_mkdir("made"))
    println(write_file("inlink/three.txt", "three"))
    println(fs_list("."))
    println(write_file("away/x.txt", "x"))
    println(fs_mkdir("away/d"))
    println(write_file("leak.txt", "x"))
}
"""
WANT = """true
one
true
two
1
true
[inlink, 1, 0, made, 1, 0, sub, 1, 0, out.txt, 0, 3, p.vesk, 0, {size}]
false
0
false
"""


if not VESK.exists():
    sys.exit(f"missing {VESK}: build first (bash scripts/build.sh)")
# From the program's folder, and from above it (the card's root is then outside it).
for start, typed in ((".", "p.vesk"), ("..", "prog/p.vesk")):
    root = pathlib.Path(tempfile.mkdtemp(prefix="vesk-writes-"))
    atexit.register(shutil.rmtree, root, ignore_errors=True)
    prog, outside = root / "prog", root / "outside"
    prog.mkdir()
    outside.mkdir()
    (prog / "p.vesk").write_text(PROGRAM)
    # Rewritten, it keeps who may read it.
    (prog / "out.txt").write_text("zero")
    (prog / "out.txt").chmod(0o600)
    (outside / "secret.txt").write_text("kept")
    (prog / "away").symlink_to(outside)
    (prog / "leak.txt").symlink_to(outside / "secret.txt")
    (prog / "sub").mkdir()
    (prog / "inlink").symlink_to(prog / "sub")
    r = subprocess.run([str(VESK), "--headless", "run", typed], cwd=prog / start,
                       capture_output=True, text=True, timeout=60)
    # The links that lead out are not listed, as for reads.
    assert (r.returncode, r.stdout, r.stderr) == (0, WANT.format(size=len(PROGRAM)), ""), (start, r)
    assert (prog / "out.txt").read_text() == "one"
    assert (prog / "out.txt").stat().st_mode & 0o777 == 0o600, start
    assert (prog / "sub" / "deep" / "two.txt").read_text() == "two"
    assert (prog / "sub" / "three.txt").read_text() == "three"
    assert (prog / "made").is_dir()
    assert sorted(p.name for p in outside.iterdir()) == ["secret.txt"], start
    assert (outside / "secret.txt").read_text() == "kept"
    assert sorted(p.name for p in root.iterdir()) == ["outside", "prog"], start
    shutil.rmtree(root)

LIMIT = 16 << 10
FULL = """bind main = do {
    println(write_file("old.txt", read_file("src.txt")))
    println(write_file("new/made.txt", read_file("src.txt")))
    println(write_file("inlink.txt", read_file("src.txt")))
    println(write_file("small.txt", "fits"))
}
"""


def tree(top):
    """Every name under top (hidden ones too): a link's target, a file's bytes, or None."""
    out = {}
    for here, dirs, names in os.walk(top):
        for n in dirs + names:
            p = os.path.join(here, n)
            out[os.path.relpath(p, top)] = (os.readlink(p) if os.path.islink(p) else
                                            None if os.path.isdir(p) else pathlib.Path(p).read_bytes())
    return out


def limited():
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


root = pathlib.Path(tempfile.mkdtemp(prefix="vesk-full-"))
atexit.register(shutil.rmtree, root, ignore_errors=True)
(root / "p.vesk").write_text(FULL)
(root / "src.txt").write_text("new text\n" * (LIMIT // 9 + 100))
(root / "old.txt").write_text("the old text\n" * 500)
(root / "sub").mkdir()
(root / "sub" / "real.txt").write_text("behind a link")
(root / "inlink.txt").symlink_to("sub/real.txt")
before = tree(root)
r = subprocess.run([str(VESK), "--headless", "run", "p.vesk"], cwd=root, capture_output=True, text=True,
                   timeout=60, preexec_fn=limited)
why = " -- card full: no room left on the disk\nfalse\n"
want = "not written: old.txt" + why + "not written: new/made.txt" + why + "not written: inlink.txt" + why + "true\n"
assert (r.returncode, r.stdout, r.stderr) == (0, want, ""), r
# The folder made on the way stays, as on the image; nothing else is new or changed.
after = tree(root)
assert after.pop("small.txt") == b"fits", after
assert after.pop("new") is None, after
assert after == before, sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k))
print("3 passed, 0 failed")
