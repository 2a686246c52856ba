"""On the USB test board the serial port is polled. A console run that looks at its
input only every second or so: bytes typed on one source, then Ctrl-C on the other,
both while it is busy, so the bytes still wait in the serial port or the USB
controller when the Ctrl-C is noted. They go with everything typed before it: the
line typed at the prompt afterwards runs whole."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

# Each str_replace over the 128 KiB string takes a few milliseconds, and the run looks
# at its input every 256 calls: whatever is typed just after "busy" waits for the look.
BUSY = ('vesk eval bind main = do { bind s="x" while len(s)<99999 {bind s=s+s} print("busy") '
        'while true {bind t=str_replace(s,"y","")} }')
assert len(BUSY) <= 128, len(BUSY)  # a console line's length

# (what is typed first, how; Ctrl-C, how)
CASES = [
    ("serial bytes, then a USB Ctrl-C", lambda q: q.send("ssssssss"), lambda q: q.monitor("sendkey ctrl-c")),
    ("a USB key, then a serial Ctrl-C", lambda q: q.monitor("sendkey u"), lambda q: q.send(b"\x03")),
]

with Qemu(["-device", "usb-kbd"], board="versal") as q:
    q.boot(60)
    out = q.command("usb", 60)
    assert "  -> USB KEYBOARD READY\n" in out, out
    for name, type_first, ctrl_c in CASES:
        start = len(q.text())
        q.send(BUSY + "\r")
        q.read_until_after(start, "\nbusy\n", 60)
        type_first(q)
        ctrl_c(q)
        q.read_until_after(start, "\nvesk: interrupted\nveskos$ ", 60)
        out = q.command("echo def")
        assert out == "def\n", (name, q.text()[start:])
    assert "KERNEL PANIC" not in q.text()
print(f"{len(CASES)} passed, 0 failed")
