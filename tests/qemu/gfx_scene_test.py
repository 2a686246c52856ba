"""The image draws the test scene of every primitive; its pixels must equal the host's
rendering of the same scene: the hash of a fixed canvas, the hash of the window canvas,
and the QEMU screen dump, pixel for pixel. An image without a framebuffer fails: the
pixels on the screen are the point of the test. So must the hashes of the blend scene's
parts (anti-aliased line batches, glyph rows, blended rectangles), which the image draws
with its own vector unit."""
import atexit
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ.get("VESK_SOURCE", "."), "build", "host")
tool = os.path.join(build, "gfx_scene")
blend_tool = os.path.join(build, "blend_scene")
for t in (tool, blend_tool):
    if not os.access(t, os.X_OK):
        sys.exit(f"{t} is missing: run scripts/build.sh")


def host_scene(w, h, path=None):
    args = [tool, str(w), str(h)] + ([path] if path else [])
    return int(subprocess.run(args, check=True, capture_output=True, text=True).stdout.strip(), 16)


passed = 0
with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest gfx\r")
    out = q.read_until("selftest gfx done\n")
    m = re.search(r"gfx scene 320x200 0x([0-9a-f]{16})", out, re.I)
    assert m, out
    assert int(m.group(1), 16) == host_scene(320, 200), "320x200 scene differs from the host"
    passed += 1
    host_parts = subprocess.run([blend_tool, "320", "200"], check=True, capture_output=True, text=True).stdout
    parts = dict(line.split() for line in host_parts.splitlines())
    assert set(parts) == {"lines", "glyph-rows", "rects"}, host_parts
    for part, want in parts.items():
        m = re.search(rf"gfx blend {part} 0x([0-9a-f]{{16}})", out, re.I)
        assert m, out
        assert int(m.group(1), 16) == int(want, 16), f"blend scene's {part} differ from the host"
        passed += 1
    m = re.search(r"gfx window (\d+)x(\d+) 0x([0-9a-f]{16})", out, re.I)
    assert m, out
    w, h = int(m.group(1)), int(m.group(2))
    scratch = tempfile.mkdtemp(prefix="vesk-gfx-")
    atexit.register(shutil.rmtree, scratch, ignore_errors=True)
    raw = os.path.join(scratch, "scene.raw")
    assert int(m.group(3), 16) == host_scene(w, h, raw), f"{w}x{h} window canvas differs from the host"
    passed += 1
    assert "gfx framebuffer none" not in out, "the image found no framebuffer: no screen to compare"
    sw, sh, pixel = q.screendump()
    mx, my = (sw - w) // 2, (sh - h) // 2
    words = struct.unpack(f"<{w * h}I", open(raw, "rb").read())
    bad = []
    for y in range(sh):
        for x in range(sw):
            inside = mx <= x < mx + w and my <= y < my + h
            v = words[(y - my) * w + (x - mx)] if inside else 0
            want = ((v >> 16) & 255, (v >> 8) & 255, v & 255)
            if pixel(x, y) != want:
                bad.append((x, y, pixel(x, y), want))
                if len(bad) > 5:
                    break
        if len(bad) > 5:
            break
    assert not bad, f"screen differs from the host rendering: {bad}"
    passed += 1
print(f"{passed} passed, 0 failed")
