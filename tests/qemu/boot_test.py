"""Boots the image and checks the start-up transcript and the echo of serial input."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

with Qemu() as q:
    out = q.read_until("veskos ready\n")
    lines = out.splitlines()
    assert lines[0] == "vesk-kernel initialized", lines
    assert lines[1] == "interrupts enabled (VBAR_EL1+intc, 100Hz heartbeat)", lines
    assert re.fullmatch(r"mm: [1-9][0-9]* KiB free \(frame allocator\)", lines[2]), lines
    assert lines[3] == "mmu: identity map on (caches enabled)", lines
    assert lines[4] == "veskos ready", lines
    q.send("hello\r")
    q.read_until("hello\n")
    q.send("selftest nothing\r")
    out = q.read_until("selftest nothing done\n")
    assert "selftest: no such test" in out
print("1 passed, 0 failed")
