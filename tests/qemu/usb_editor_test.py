"""The editor on the test board with a USB keyboard and mouse: started afresh after the
console's "usb", it shows the host editor's frame; keys typed on the USB keyboard and a
click on the File menu with the USB mouse give the frames the host editor renders for
the same keys and --drive clicks. The image draws the pointer arrow, the host does not:
those pixels are left out, and with them what moves with time alone."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu, wait_for_window  # noqa: E402
from usb_editor import CENTRE, CX, CY, host_screen, left_out, start_editor  # noqa: E402

FILE_MENU = (40, 10)


passed = 0
with Qemu(["-device", "usb-kbd", "-device", "usb-mouse"], board="versal", selftests=False) as q:
    out = start_editor(q)
    assert "  -> USB MOUSE READY\n" in out, out
    passed += 1

    for key in ("g", "z", "e"):
        q.monitor(f"sendkey {key}")
    bad = wait_for_window(q, host_screen(b"gze", CENTRE, 3), left_out(CX, CY), timeout=60)
    assert not bad, f"the editor after USB keys g, z, e differs from the host's: {bad}"
    passed += 1

    # Each step of the click is waited for on the screen, so that a slow frame cannot
    # fold the press and the release into one: the pointer on the menu title, pressed,
    # then let go with the menu open.
    x, y = FILE_MENU
    on_title = f"{CENTRE};3,{x},{y},0"
    steps = ((f"mouse_move {x - CX} {y - CY}", on_title, 5),
             ("mouse_button 1", f"{on_title};6,{x},{y},1", 8),
             ("mouse_button 0", f"{on_title};6,{x},{y},1;9,{x},{y},0", 12))
    for command, drive, frame in steps:
        q.monitor(command)
        bad = wait_for_window(q, host_screen(b"gze", drive, frame), left_out(x, y), timeout=60)
        assert not bad, f"the editor after {command} on the File menu differs from the host's: {bad}"
        passed += 1
print(f"{passed} passed, 0 failed")
