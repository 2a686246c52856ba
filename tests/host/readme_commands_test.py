"""The README's host commands run as written from the top of the tree, build/host being
the build: the demos line (headless, ended by --shot), the `vesk eval` example with
the output the README gives for it."""
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile

build = os.path.realpath(os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host"))
top = os.path.dirname(os.path.dirname(build))
if not os.path.isdir(os.path.join(top, "build", "host")) or not os.path.samefile(os.path.join(top, "build", "host"), build):
    sys.exit(f"the build {build} is not build/host of a tree, as the README's commands name it")
for tool in ("veskdev", "vesk"):
    if not os.access(os.path.join(build, tool), os.X_OK):
        sys.exit(f"{build}/{tool} is missing: run scripts/build.sh")
readme = open(os.path.join(os.environ["VESK_SOURCE"], "README.md"), encoding="utf-8").read()
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(command, *more):
    return subprocess.run([*shlex.split(command), *more], cwd=top, env=env, capture_output=True, timeout=300)


passed = 0
with tempfile.TemporaryDirectory(prefix="vesk-readme-") as out:
    demos = re.findall(r"^ {4}(build/host/veskdev --project build/host/projects/\w+ --play)$", readme, re.M)
    assert len(demos) == 1, demos
    shot = os.path.join(out, "demo")
    r = run(demos[0], "--shot", "30", "--name", shot)
    assert (r.returncode, r.stderr) == (0, b""), r
    with open(shot + ".png", "rb") as f:
        assert struct.unpack(">II", f.read(24)[16:24]) == (1360, 820)
    passed += 1

examples = re.findall(r"`(build/host/vesk eval '[^`]*')` prints (\w+)", readme)
assert examples, "no vesk eval example"
for command, printed in examples:
    r = run(command)
    assert (r.returncode, r.stdout.decode(), r.stderr) == (0, printed + "\n", b""), (command, r)
    passed += 1
print(f"{passed} passed, 0 failed")
