"""The image boots into the editor: its screen equals the host editor's rendering of
the same start-up and keys, Ctrl+Q (the serial byte 17) leaves it for the console, and
the console's "exit" brings it back."""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")


def read_png(path):
    """(width, height, bytes of RGB rows) of an 8-bit RGB PNG whose rows use filter 0."""
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = 3 * w + 1
    assert all(raw[y * stride] == 0 for y in range(h)), "unexpected PNG filter"
    return w, h, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(h))


def host_screen(w, h, keys):
    folder = tempfile.mkdtemp(prefix="vesk-editor-")
    subprocess.run([veskdev, "--size", f"{w}x{h}", "--shot", "3", "--name", "screen"], cwd=folder,
                   input=keys, check=True, env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return read_png(os.path.join(folder, "screen.png"))


def moving(x, y, w, h):
    """Pixels that change with time alone: the toolbar's status message, which fades,
    and the status line's right end with the frame time."""
    return (x >= 806 and 24 + 28 <= y < 24 + 28 + 34) or (x >= w - 280 and y >= h - 22)


def differences(q, want):
    """Pixels of the editor's window on the QEMU screen that differ from `want`."""
    w, h, rgb = want
    sw, sh, pixel = q.screendump()
    mx, my = (sw - w) // 2, (sh - h) // 2
    bad = []
    for y in range(0, h):
        for x in range(0, w):
            if moving(x, y, w, h):
                continue
            i = 3 * (y * w + x)
            if pixel(mx + x, my + y) != tuple(rgb[i:i + 3]):
                bad.append((x, y, pixel(mx + x, my + y), tuple(rgb[i:i + 3])))
                if len(bad) > 5:
                    return bad
    return bad


def wait_for_screen(q, want, timeout=180):
    deadline = time.monotonic() + timeout
    while True:
        bad = differences(q, want)
        if not bad or time.monotonic() > deadline:
            return bad
        time.sleep(2)


passed = 0
with Qemu(selftests=False) as q:
    q.read_until("veskos ready\n")
    # The window is the screen less its margins, centred; find it from a first dump.
    sw, sh, _ = q.screendump()
    w, h = sw - 2 * (sw // 48), sh - 2 * (sh // 48)
    start = host_screen(w, h, b"")
    bad = wait_for_screen(q, start)
    assert not bad, f"the start-up screen differs from the host editor's: {bad}"
    passed += 1
    for key in (b"g", b"z", b"e"):
        q.send(key)
        time.sleep(0.3)
    keyed = host_screen(w, h, b"gze")
    bad = wait_for_screen(q, keyed)
    assert not bad, f"the screen after g, z, e differs from the host editor's: {bad}"
    passed += 1
    mark = len(q.text())
    q.send(b"\x11")
    q.read_until_after(mark, "veskos$ ")
    assert q.command("echo console") == "console\n"
    passed += 1
    q.send("exit\r")
    bad = wait_for_screen(q, start)
    assert not bad, f"exit did not bring the editor back: {bad}"
    mark = len(q.text())
    q.send(b"\x11")
    q.read_until_after(mark, "veskos$ ")
    passed += 1
print(f"{passed} passed, 0 failed")
