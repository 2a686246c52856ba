"""The USB drivers against QEMU's xHCI on the test board (xlnx-versal-virt, a DWC3 core):
enumeration of a keyboard and a mouse, keys and mouse reports through the monitor,
hot-plug with both slots taken, removal, and a full-speed device. One boot for all."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

# The controller as QEMU 7.2 builds it; two slots make the third device wait.
IDENTITY = """usb0 @ phys=0x00fe200000
  caplength=0x40
  hciversion=0x0100
  max_slots=0x02
  max_ports=0x08
  dwc3_gsnpsid=0x5533330a
  -> DesignWare USB3 (DWC3) core confirmed
usb0 xHCI init:
  max_scratchpad_bufs=0x00
  xhci: running (rings up, DCBAA set)
"""
# The pointer starts at the centre of the visible area: 1280 x 720 less margins of
# width / 48 and height / 48 on each side.
CENTRE_X = (1280 - 2 * (1280 // 48)) // 2
CENTRE_Y = (720 - 2 * (720 // 48)) // 2
NO_SLOT = "  enable_slot: completion code=0x09\n"

passed = 0


def port_speed(out, port):
    m = re.search(rf"  port {port} after reset PORTSC=0x([0-9a-f]{{8}})\n", out)
    assert m, out
    return (int(m.group(1), 16) >> 10) & 0xF


def selftest_after(q, name):
    """Runs a self-test typed while hot-plug lines may arrive; returns its lines."""
    at = len(q.text())
    q.send(f"selftest {name}\r")
    q.read_until_after(at, f"selftest {name} done\n", 30)
    out = q.text()[at:]
    return out[out.index(f"selftest {name}\n"):out.rindex(f"selftest {name} done\n")]


def wait_for(q, start, text, times=1):
    """Waits until `text` appears `times` times after character `start`."""
    q.read_until_after(start, text, 30)
    while q.text()[start:].count(text) < times:
        q.read_until_after(len(q.text()) - len(text) + 1, text, 30)


with Qemu(["-device", "usb-kbd,id=kbd", "-device", "usb-mouse,id=mouse"], board="versal") as q:
    q.boot(60)
    assert q.command("board") == "QEMU xlnx-versal-virt (USB test board)\n"

    # Both devices on USB 2 ports 1 and 2 at high speed, each with its READY line; no
    # RP1 window is looked for.
    out = q.command("usb", 60)
    assert out.startswith("USB test board (xlnx-versal-virt)\n" + IDENTITY), out
    assert out.endswith("probe done.\n") and "RP1" not in out, out
    assert out.count("  -> USB KEYBOARD READY\n") == 1 and out.count("  -> USB MOUSE READY\n") == 1, out
    assert out.index("USB KEYBOARD") < out.index("  port 2 after reset") < out.index("USB MOUSE"), out
    assert port_speed(out, 1) == 3 and port_speed(out, 2) == 3, out
    state = q.command("selftest usb-state")
    assert "usb0 device port=1 speed=3 slot=1\nusb0 keyboard port=1 dci=3 interval=6 length=8 active\n" in state
    assert "usb0 device port=2 speed=3 slot=2\nusb0 mouse port=2 dci=3 interval=6 length=4 active\n" in state
    assert "attached keyboard=1 mouse=1\n" in state, state
    passed += 1

    # Keys and the mouse from the monitor reach what the console reads: bytes as typed,
    # the arrow as its escape sequence; the pointer moves from the centre, presses and
    # scrolls.
    start = len(q.text())
    q.send("selftest usb-input\r")
    q.read_until_after(start, "usb-input ready\n", 30)
    for key in ("a", "shift-1", "ctrl-c", "up"):
        q.monitor(f"sendkey {key}")
    wait_for(q, start, "key 0x41\n")
    q.monitor("mouse_move 10 -5")
    wait_for(q, start, "pointer ")
    q.monitor("mouse_button 1")
    wait_for(q, start, "buttons=1")
    q.monitor("mouse_move 0 0 1")
    wait_for(q, start, "wheel=1")
    q.send(".")
    q.read_until_after(start, "selftest usb-input done\n", 30)
    out = q.text()[start:]
    x, y = CENTRE_X + 10, CENTRE_Y - 5
    assert out[out.index("usb-input ready\n"):] == (
        "usb-input ready\n"
        "key 0x61\nkey 0x21\nkey 0x03\nkey 0x1b\nkey 0x5b\nkey 0x41\n"
        f"pointer x={x} y={y} buttons=0 wheel=0\n"
        f"pointer x={x} y={y} buttons=1 wheel=0\n"
        f"pointer x={x} y={y} buttons=1 wheel=1\n"
        "selftest usb-input done\n"), out
    passed += 1

    # Hot-plug with both slots taken: the tablet on port 3 gets no slot at each scan
    # (one a second) and nothing is kept for it. Removing the mouse frees its slot for
    # the tablet, which has no boot interface (interface protocol 0) and is left idle.
    start = len(q.text())
    q.monitor("device_add usb-tablet,id=tablet")
    wait_for(q, start, NO_SLOT, times=2)
    assert q.text()[start:].count("usb0: device plugged into port 3\n") >= 2, q.text()[start:]
    q.monitor("device_del mouse")
    wait_for(q, start, "usb0: device on port 2 removed\n")
    wait_for(q, start, "  no boot keyboard/mouse interface (device left idle)\n")
    after = q.text()[q.text().index("usb0: device on port 2 removed\n", start):]
    assert "  slot assigned: 2\n" in after, after
    state = selftest_after(q, "usb-state")
    assert "usb0 device port=3 speed=3 slot=2\nattached keyboard=1 mouse=0\n" in state, state
    assert "port=2" not in state, state
    passed += 1

    # A USB 1 mouse on port 3 (in place of the tablet): full speed, and its bInterval of
    # 10 frames becomes the context's interval 6 (2^6 x 125 us = 8 ms).
    start = len(q.text())
    q.monitor("device_del tablet")
    wait_for(q, start, "usb0: device on port 3 removed\n")
    q.monitor("device_add usb-mouse,usb_version=1,port=3,id=fs")
    wait_for(q, start, "  -> USB MOUSE READY\n")
    assert port_speed(q.text()[start:], 3) == 1, q.text()[start:]
    state = selftest_after(q, "usb-state")
    assert "usb0 device port=3 speed=1 slot=2\nusb0 mouse port=3 dci=3 interval=6 length=4 active\n" in state
    assert "attached keyboard=1 mouse=1\n" in state, state
    passed += 1
print(f"{passed} passed, 0 failed")
