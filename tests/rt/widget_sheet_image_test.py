"""The image draws the toolkit's review sheet for "selftest widgets"; its screen equals
the host's PNG of the same sheet, pixel for pixel."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu, differing_pixels, read_png  # noqa: E402

tool = os.path.join(os.environ["VESK_BUILD"], "widget_sheet")
if not os.access(tool, os.X_OK):
    sys.exit(f"{tool} is missing: run scripts/build.sh")
scratch = tempfile.mkdtemp(prefix="vesk-sheet-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)
host_png = os.path.join(scratch, "widget_sheet.png")
subprocess.run([tool, host_png], check=True)

with Qemu() as q:
    q.read_until("veskos ready\n")
    out = q.selftest("widgets", timeout=300)
    assert re.search(r"widget sheet \d+x\d+", out), f"the image drew no sheet: {out!r}"
    screen = q.screendump()
bad = differing_pixels(screen, read_png(host_png))
assert not bad, f"the image's sheet differs from the host's at {bad}"
print("image sheet equals the host's")
