"""The image draws the Orvane title screen (self-test "orva-title"); its screen dump
equals the host's rendering of the same frame at the same size, pixel for pixel, and
so does the canvas hash the image prints."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu, read_png, window_differences  # noqa: E402

tool = os.path.join(os.environ["VESK_BUILD"], "orva_title")
if not os.access(tool, os.X_OK):
    sys.exit(f"{tool} is missing: run scripts/build.sh")
scratch = tempfile.mkdtemp(prefix="vesk-orva-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)

with Qemu() as q:
    q.read_until("veskos ready\n")
    out = q.selftest("orva-title", timeout=300)
    m = re.search(r"orva title (\d+)x(\d+) 0x([0-9a-f]{16})", out, re.I)
    assert m, out
    w, h, image_hash = int(m.group(1)), int(m.group(2)), int(m.group(3), 16)
    raw, png = os.path.join(scratch, "title.raw"), os.path.join(scratch, "title.png")
    host = subprocess.run([tool, str(w), str(h), raw, png], check=True, capture_output=True, text=True)
    assert int(host.stdout.strip(), 16) == image_hash, "the image's title canvas differs from the host's"
    bad = window_differences(q, read_png(png), lambda x, y, w, h: False)
    assert not bad, f"the title screen differs from the host rendering: {bad}"
print("1 passed, 0 failed")
