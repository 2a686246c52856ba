"""The editor on the test board with a USB keyboard and mouse: started afresh after the
console's "usb", it shows the host editor's frame; keys typed on the USB keyboard and a
click on the File menu with the USB mouse give the frames the host editor renders for
the same keys and --drive clicks. The image draws the pointer arrow, the host does not:
those pixels are left out, and with them what moves with time alone."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu, read_png, wait_for_window  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")

# The window is the 1280 x 720 screen less margins of width / 48 and height / 48; the
# USB pointer starts at its centre.
W, H = 1280 - 2 * (1280 // 48), 720 - 2 * (720 // 48)
CX, CY = W // 2, H // 2
FILE_MENU = (40, 10)


def host_screen(keys, drive, frame):
    folder = tempfile.mkdtemp(prefix="vesk-usb-editor-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    subprocess.run([veskdev, "--size", f"{W}x{H}", "--drive", drive, "--shot", str(frame), "--name", "screen"],
                   cwd=folder, input=keys, check=True, env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return read_png(os.path.join(folder, "screen.png"))


def left_out(px, py):
    """The arrow (11 x 16 from the pointer), the toolbar's fading status message and the
    status line's frame time."""
    def skip(x, y, w, h):
        return ((px <= x < px + 11 and py <= y < py + 16) or (x >= 806 and 24 + 28 <= y < 24 + 28 + 34)
                or (x >= w - 280 and y >= h - 22))
    return skip


passed = 0
with Qemu(["-device", "usb-kbd", "-device", "usb-mouse"], board="versal", selftests=False) as q:
    q.read_until("veskos ready\n", 60)
    mark = len(q.text())
    q.send(b"\x11")  # Ctrl+Q over the serial line: the console
    q.read_until_after(mark, "veskos$ ", 60)
    out = q.command("usb", 60)
    assert "  -> USB KEYBOARD READY\n" in out and "  -> USB MOUSE READY\n" in out, out
    q.send("exit\r")
    centre = f"1,{CX},{CY},0"
    bad = wait_for_window(q, host_screen(b"", centre, 3), left_out(CX, CY), timeout=60)
    assert not bad, f"the editor's start differs from the host's: {bad}"
    passed += 1

    for key in ("g", "z", "e"):
        q.monitor(f"sendkey {key}")
    bad = wait_for_window(q, host_screen(b"gze", centre, 3), left_out(CX, CY), timeout=60)
    assert not bad, f"the editor after USB keys g, z, e differs from the host's: {bad}"
    passed += 1

    # Each step of the click is waited for on the screen, so that a slow frame cannot
    # fold the press and the release into one: the pointer on the menu title, pressed,
    # then let go with the menu open.
    x, y = FILE_MENU
    on_title = f"{centre};3,{x},{y},0"
    steps = ((f"mouse_move {x - CX} {y - CY}", on_title, 5),
             ("mouse_button 1", f"{on_title};6,{x},{y},1", 8),
             ("mouse_button 0", f"{on_title};6,{x},{y},1;9,{x},{y},0", 12))
    for command, drive, frame in steps:
        q.monitor(command)
        bad = wait_for_window(q, host_screen(b"gze", drive, frame), left_out(x, y), timeout=60)
        assert not bad, f"the editor after {command} on the File menu differs from the host's: {bad}"
        passed += 1
print(f"{passed} passed, 0 failed")
