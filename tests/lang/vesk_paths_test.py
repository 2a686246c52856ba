"""`vesk run` takes the shell's paths: relative ones with "..", absolute ones, a program
bigger than 4 MiB, a folder with a symbolic-link loop; messages show the path as typed
and the exit status says how the run went."""
import atexit
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

VESK = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve() / "vesk"
HELLO = 'bind main = do {\n    println("hi from " + read_file("data.txt"))\n}\n'


def main():
    if not VESK.exists():
        print(f"missing {VESK}: build first (bash scripts/build.sh)")
        return 1
    root = pathlib.Path(tempfile.mkdtemp(prefix="vesk-paths-"))
    atexit.register(shutil.rmtree, root, ignore_errors=True)
    (root / "prog").mkdir()
    (root / "prog" / "x.vesk").write_text(HELLO)
    (root / "prog" / "data.txt").write_text("data")
    (root / "prog" / "loop").symlink_to(root / "prog")
    (root / "elsewhere").mkdir()
    big = root / "big"
    big.mkdir()
    (big / "x.vesk").write_text("// " + "x" * (5 << 20) + "\n" + HELLO)
    (big / "data.txt").write_text("big")
    cases = [
        # (working folder, words, exit status, stdout, stderr)
        (root / "elsewhere", ["run", "../prog/x.vesk"], 0, "hi from data\n", ""),
        (root / "prog", ["run", "x.vesk"], 0, "hi from data\n", ""),
        (root / "prog", ["run", "./x.vesk"], 0, "hi from data\n", ""),
        (root / "elsewhere", ["run", str(root / "prog" / "x.vesk")], 0, "hi from data\n", ""),
        (root / "elsewhere", ["run", "../big/x.vesk"], 0, "hi from big\n", ""),
        (root / "elsewhere", ["run", "../prog/missing.vesk"], 1, "",
         "vesk run: cannot find '../prog/missing.vesk'\n"),
        (root / "elsewhere", ["run"], 2, "", None),
        (root / "elsewhere", ["--help"], 0, None, ""),
    ]
    passed = failed = 0
    for cwd, words, status, out, err in cases:
        r = subprocess.run([str(VESK), "--headless", *words] if words[0] == "run" else [str(VESK), *words],
                           cwd=cwd, capture_output=True, timeout=60)
        got = (r.returncode, r.stdout.decode(), r.stderr.decode())
        want_out = got[1] if out is None else out
        want_err = got[2] if err is None else err
        if got == (status, want_out, want_err):
            passed += 1
        else:
            failed += 1
            print(f"FAIL {words} in {cwd}: {got!r}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


sys.exit(main())
