"""build/host/demo_projects on a disk that fills up: a small tmpfs in a mount namespace of
the test's own (root). Whatever the size, the tool exits 1 and names a file it could not
write, and every project it still reports as built is byte for byte the one it makes on a
roomy disk at the same path."""
import os
import subprocess
import sys
import tempfile

if os.environ.get("VESK_IN_MOUNTNS") != "1":
    if os.geteuid() != 0:
        print("FAIL: a tmpfs of the test's own needs root (run the tests as root)")
        sys.exit(1)
    r = subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable] + sys.argv,
                       env=dict(os.environ, VESK_IN_MOUNTNS="1"))
    sys.exit(r.returncode)

BUILD = os.environ.get("VESK_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build", "host"))
TOOL = os.path.join(BUILD, "demo_projects")


def files_under(top):
    out = {}
    for root, _, names in os.walk(top):
        for n in names:
            p = os.path.join(root, n)
            with open(p, "rb") as f:
                out[os.path.relpath(p, top)] = f.read()
    return out


def run_on(size):
    """The tool's answer, and what it left, on a tmpfs of size bytes mounted at `disk`."""
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", disk], check=True)
    try:
        r = subprocess.run([TOOL, disk], capture_output=True, text=True, timeout=300)
        return r, files_under(disk)
    finally:
        subprocess.run(["umount", disk], check=True)


with tempfile.TemporaryDirectory(prefix="vesk-full-") as disk:
    roomy, made = run_on(256 << 20)
    assert roomy.returncode == 0 and roomy.stdout.count("Built ") == 4, roomy
    total = sum(len(b) for b in made.values())
    passed = 0
    # Full before the first file, a few files in, and about halfway through.
    for size in (4096, 64 << 10, total // 2):
        r, left = run_on(size)
        assert r.returncode == 1, (size, r)
        failed = [line for line in r.stderr.splitlines() if "not built: cannot write " in line]
        assert failed and all(line.endswith(": No space left on device") for line in failed), (size, r.stderr)
        assert f" {disk}/projects/" in failed[0], (size, failed)
        built = [line.split(": ")[1].rsplit("/", 1)[1] for line in r.stdout.splitlines() if ": Built " in line]
        assert len(built) + len(failed) == 4, (size, r)
        for name in built:
            mine = {k: v for k, v in left.items() if k.startswith(f"projects/{name}/")}
            want = {k: v for k, v in made.items() if k.startswith(f"projects/{name}/")}
            assert mine == want, (size, name, "reported built but differs")
        passed += 1
print(f"{passed} passed, 0 failed")
