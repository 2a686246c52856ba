"""Keys tapped on the test board's USB keyboard for 100 ms, shorter than a frame there
can take, each do their one thing every time: F1 opens the Shortcuts page (Esc closes
it), F5 starts play and F5 again stops it, Ctrl+S asks where to save the new scene.
Each outcome is the frame the host editor draws for the same key."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu, wait_for_window, wait_for_window_change  # noqa: E402
from usb_editor import CENTRE, CX, CY, host_screen, left_out, start_editor  # noqa: E402


def tapped(*keys):
    """The host's frame after each of `keys` (drive names) went down in its own frame."""
    entries = [CENTRE]
    for i, key in enumerate(keys):
        entries += [f"{2 + 2 * i},{CX},{CY},0,{key}", f"{3 + 2 * i},{CX},{CY},0,"]
    return host_screen(b"", ";".join(entries), 3 + 2 * len(keys))


def expect(q, want, what, skip=left_out(CX, CY)):
    bad = wait_for_window(q, want, skip, timeout=30)
    assert not bad, f"{what} differs from the host's: {bad}"


def save_dialog_frame(x, y, w, h):
    """The Save dialog's folder and list show the machine's own files, and the name
    field's caret blinks with the clock: those are left out."""
    return left_out(CX, CY)(x, y, w, h) or (246 <= x < 982 and (94 <= y < 530 or 537 <= y < 563))


passed = 0
with Qemu(["-device", "usb-kbd", "-device", "usb-mouse"], board="versal", selftests=False) as q:
    start_editor(q)
    start = host_screen(b"", CENTRE, 3)
    shortcuts = tapped("f1")
    for attempt in range(3):
        q.monitor("sendkey f1 100")
        expect(q, shortcuts, f"F1 tap {attempt + 1}")
        q.monitor("sendkey esc 100")
        expect(q, start, f"Esc after F1 tap {attempt + 1}")
    passed += 1

    # Play moves with time on the image, so its start is seen as a change; the stop
    # brings back the frame the host shows after the same two taps.
    q.monitor("sendkey f5 100")
    assert wait_for_window_change(q, start, left_out(CX, CY), timeout=30), "F5 did not start play"
    q.monitor("sendkey f5 100")
    expect(q, tapped("f5", "f5"), "F5, F5")
    passed += 1

    q.monitor("sendkey ctrl-s 100")
    expect(q, tapped("f5", "f5", "s+lctrl"), "Ctrl+S", save_dialog_frame)
    passed += 1
print(f"{passed} passed, 0 failed")
