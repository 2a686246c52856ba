"""Boots the image and checks the start-up transcript and the echo of serial input."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

with Qemu() as q:
    out = q.read_until("veskos ready\n")
    lines = out.splitlines()
    assert lines[0] == "vesk-kernel initialized", lines
    assert any(l.startswith("mm: ") and l.endswith(" KiB free (frame allocator)") for l in lines), lines
    q.send("hello\r")
    q.read_until("hello\n")
    q.send("selftest nothing\r")
    out = q.read_until("selftest nothing done\n")
    assert "selftest: no such test" in out
print("1 passed, 0 failed")
