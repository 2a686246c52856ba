"""`vesk run` writes inside the program's folder as the image writes on its card: a file
written is read back and listed, folders are made on the way, a link that stays inside
is followed; a link that leads out of the folder is refused, for a new file, for a
folder and for an existing file, which keeps its bytes."""
import atexit
import os
import pathlib
import shutil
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
    assert (prog / "sub" / "deep" / "two.txt").read_text() == "two"
    assert (prog / "sub" / "three.txt").read_text() == "three"
    assert (prog / "made").is_dir()
    assert sorted(p.name for p in outside.iterdir()) == ["secret.txt"], start
    assert (outside / "secret.txt").read_text() == "kept"
    assert sorted(p.name for p in root.iterdir()) == ["outside", "prog"], start
    shutil.rmtree(root)
print("2 passed, 0 failed")
