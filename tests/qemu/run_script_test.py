"""scripts/run.sh as the README gives it, on the image already built (VESK_IMAGE), with
no display: its arguments reach the image as the tests' boots pass them (the Pi 3 model
reads -append's words only from a device tree), so `-append vesk.selftests` boots into
the console with its self-tests, a plain run into the editor; Ctrl-A X quits QEMU."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu, image_path, require_tools  # noqa: E402

src = os.environ["VESK_SOURCE"]


class RunScript(Qemu):
    """run.sh in place of a bare QEMU: the serial line on its stdin and stdout, as on a
    terminal (the monitor shares it: Ctrl-A C, Ctrl-A X)."""

    def __init__(self, args):
        require_tools()
        self.dir = tempfile.mkdtemp(prefix="vesk-run-")
        self.selftests = "vesk.selftests" in args
        self.board = "raspi3b"
        self.mon = None
        self.out = b""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["VESK_IMAGE"] = os.path.abspath(image_path())
        # run.sh ends in exec: the pid becomes QEMU's, whose CPU time the waits count.
        self.proc = subprocess.Popen(["bash", os.path.join(src, "scripts", "run.sh"), *args], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


readme = open(os.path.join(src, "README.md")).read()
lines = re.findall(r"`(bash scripts/run\.sh[^`]*)`", readme) + re.findall(r"^ +(bash scripts/run\.sh)\b", readme, re.M)
passed = 0
# (the README's command, what the selftest command answers on the console)
CASES = [
    ("bash scripts/run.sh -append vesk.selftests", "selftest: no such test\nselftest nothing done\n"),
    ("bash scripts/run.sh", "unknown command: selftest nothing\n"),
]
for line, answer in CASES:
    assert line in lines, (line, lines)
    with RunScript(line.split()[2:]) as q:
        # A self-test boot starts at the console; a user's boot leaves the editor first.
        q.boot()
        assert q.command("selftest nothing") == answer, q.text()
        q.send(b"\x01x")
        assert q.proc.wait(timeout=60) == 0, q.text()
    passed += 1
print(f"{passed} passed, 0 failed")
