"""Boots the image and checks the start-up transcript, the echo of serial input and
that only a test boot runs self-tests."""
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

# Booted as a user's machine boots, the self-tests are not a command.
with Qemu(selftests=False) as q:
    q.boot()
    assert q.command("selftest ticks") == "unknown command: selftest ticks\n"
print("1 passed, 0 failed")
