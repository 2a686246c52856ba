"""The image draws the drawing fixture (game pass, then editing pass) on its screen;
each screen dump equals the host's rendering of the same pass at the same size, pixel
for pixel, and so does the canvas hash the image prints."""
import atexit
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu  # noqa: E402

tool = os.path.join(os.environ["VESK_BUILD"], "draw_scene")
if not os.access(tool, os.X_OK):
    sys.exit(f"{tool} is missing: run scripts/build.sh")
scratch = tempfile.mkdtemp(prefix="vesk-draw-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)

passed = 0
with Qemu() as q:
    q.read_until("veskos ready\n")
    for name in ("game", "edit"):
        out = q.selftest(f"draw-{name}", timeout=300)
        m = re.search(rf"draw {name} (\d+)x(\d+) 0x([0-9a-f]{{16}})", out, re.I)
        assert m, out
        w, h, image_hash = int(m.group(1)), int(m.group(2)), int(m.group(3), 16)
        raw = os.path.join(scratch, f"{name}.raw")
        host = subprocess.run([tool, name, str(w), str(h), raw], check=True, capture_output=True, text=True)
        assert int(host.stdout.strip(), 16) == image_hash, f"{name}: the image's canvas differs from the host's"
        sw, sh, pixel = q.screendump()
        mx, my = (sw - w) // 2, (sh - h) // 2
        words = struct.unpack(f"<{w * h}I", open(raw, "rb").read())
        bad = []
        for y in range(h):
            for x in range(w):
                v = words[y * w + x]
                want = ((v >> 16) & 255, (v >> 8) & 255, v & 255)
                if pixel(x + mx, y + my) != want:
                    bad.append((x, y, pixel(x + mx, y + my), want))
                    if len(bad) > 5:
                        break
            if len(bad) > 5:
                break
        assert not bad, f"{name}: screen differs from the host rendering: {bad}"
        passed += 1
print(f"{passed} passed, 0 failed")
