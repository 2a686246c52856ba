"""The image boots into the editor: its screen equals the host editor's rendering of
the same start-up and keys, Ctrl+Q (the serial byte 17) leaves it for the console, a
line typed right behind it reaches the console whole, and the console's "exit" brings
the editor back."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import typed_ahead  # noqa: E402
from qemu import Qemu, read_png, wait_for_window  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")


def host_screen(w, h, keys):
    folder = tempfile.mkdtemp(prefix="vesk-editor-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    with typed_ahead(keys) as typed:
        subprocess.run([veskdev, "--size", f"{w}x{h}", "--shot", "3", "--name", "screen"], cwd=folder,
                       stdin=typed, check=True, env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return read_png(os.path.join(folder, "screen.png"))


def moving(x, y, w, h):
    """Pixels that change with time alone: the toolbar's status message, which fades,
    and the status line's right end with the frame time."""
    return (x >= 806 and 24 + 28 <= y < 24 + 28 + 34) or (x >= w - 280 and y >= h - 22)


passed = 0
with Qemu(selftests=False) as q:
    q.read_until("veskos ready\n")
    # The window is the screen less its margins, centred; find it from a first dump.
    sw, sh, _ = q.screendump()
    w, h = sw - 2 * (sw // 48), sh - 2 * (sh // 48)
    start = host_screen(w, h, b"")
    bad = wait_for_window(q, start, moving)
    assert not bad, f"the start-up screen differs from the host editor's: {bad}"
    passed += 1
    for key in (b"g", b"z", b"e"):
        q.send(key)
        time.sleep(0.3)
    keyed = host_screen(w, h, b"gze")
    bad = wait_for_window(q, keyed, moving)
    assert not bad, f"the screen after g, z, e differs from the host editor's: {bad}"
    passed += 1
    # A line typed within 50 ms of Ctrl+Q, while the editor hands over to the console,
    # reaches the console whole.
    mark = len(q.text())
    q.send(b"\x11")
    time.sleep(0.03)
    q.send(b"echo console\r")
    q.read_until_after(mark, "console\nveskos$ ")
    assert "veskos$ echo console\nconsole\nveskos$ " in q.text()[mark:], q.text()[mark:]
    passed += 1
    q.send("exit\r")
    bad = wait_for_window(q, start, moving)
    assert not bad, f"exit did not bring the editor back: {bad}"
    # The same with the line in the very write that carries Ctrl+Q.
    mark = len(q.text())
    q.send(b"\x11echo behind\r")
    q.read_until_after(mark, "behind\nveskos$ ")
    assert "veskos$ echo behind\nbehind\nveskos$ " in q.text()[mark:], q.text()[mark:]
    passed += 1
print(f"{passed} passed, 0 failed")
