"""The editor on the USB test board against the host editor: the window's size, the
host's frame for the same keys and --drive entries, the pixels left out of the
comparison, and the way into an editor that has a USB keyboard and mouse."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

from fixture_frames import typed_ahead
from qemu import read_png, wait_for_window

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")

# The window is the 1280 x 720 screen less margins of width / 48 and height / 48; the
# USB pointer starts at its centre.
W, H = 1280 - 2 * (1280 // 48), 720 - 2 * (720 // 48)
CX, CY = W // 2, H // 2
CENTRE = f"1,{CX},{CY},0"


def host_screen(keys, drive, frame):
    folder = tempfile.mkdtemp(prefix="vesk-usb-editor-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    with typed_ahead(keys) as typed:
        subprocess.run([veskdev, "--size", f"{W}x{H}", "--drive", drive, "--shot", str(frame), "--name", "screen"],
                       cwd=folder, stdin=typed, check=True, env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return read_png(os.path.join(folder, "screen.png"))


def left_out(px, py):
    """The arrow (11 x 16 from the pointer), the toolbar's fading status message and the
    status line's frame time."""
    def skip(x, y, w, h):
        return ((px <= x < px + 11 and py <= y < py + 16) or (x >= 806 and 24 + 28 <= y < 24 + 28 + 34)
                or (x >= w - 280 and y >= h - 22))
    return skip


def start_editor(q):
    """From the boot's editor to the console, "usb", and back: an editor started afresh
    with the devices attached, showing the host's start frame; gives what "usb" said."""
    q.read_until("veskos ready\n", 60)
    mark = len(q.text())
    q.send(b"\x11")  # Ctrl+Q over the serial line: the console
    q.read_until_after(mark, "veskos$ ", 60)
    out = q.command("usb", 60)
    assert "  -> USB KEYBOARD READY\n" in out, out
    q.send("exit\r")
    bad = wait_for_window(q, host_screen(b"", CENTRE, 3), left_out(CX, CY), timeout=60)
    assert not bad, f"the editor's start differs from the host's: {bad}"
    return out
