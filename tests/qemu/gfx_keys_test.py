"""Key bytes typed on the image's serial port go through the key-byte machine inside
present: escape sequences, letters, Backspace and Enter become events and typed text."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest gfxkeys\r")
    q.read_until("gfxkeys ready\n")
    q.send(b"\x1b[Aa\x1bxB\x7f\x1b[D \r")
    out = q.read_until("selftest gfxkeys done\n")
    assert "gfxkeys events up,a,escape,x,b,backspace,left,space,enter" in out, out
    assert "gfxkeys text axB\\b \\n" in out, out
print("1 passed, 0 failed")
