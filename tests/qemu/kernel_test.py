"""The tick, a breakpoint at EL1 and the system calls of processes at EL0, in the image."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402


def selftest(q, name):
    return q.selftest(name)


with Qemu() as q:
    q.read_until("veskos ready\n")

    # The tick advances between two readings (polled: no test sleeps).
    first = int(re.search(r"ticks (\d+)", selftest(q, "ticks")).group(1))
    for _ in range(100000):
        now = int(re.search(r"ticks (\d+)", selftest(q, "ticks")).group(1))
        if now != first:
            break
    assert now > first, (first, now)

    out = selftest(q, "brk")
    assert re.fullmatch(r"\n!!! Breakpoint \(brk\)\n  elr=0x[0-9a-f]{16}\nafter brk\n", out), out

    out = selftest(q, "syscalls")
    want = {
        0: 3,      # getpid: the slot
        1: 9,      # write to 1
        2: -9,     # descriptor 3
        3: -14,    # length 4097
        4: 0,      # length 0, any address
        5: 4,      # ends at the last byte of a mapped page
        6: -14,    # one byte into an unmapped page
        7: -22, 8: -22,  # path lengths 0 and 256
        9: -38,    # valid path: not provided
        10: -14,   # bad UTF-8
        11: -38, 12: -38,  # unknown numbers
        13: 0, 14: 0,      # yields
        15: -22, 16: -22,  # wait for slot 8, for a free slot
        17: 0,     # sleep
        18: -1, 19: -1,    # wait for the exited slot, twice
    }
    got = {int(m.group(1)): int(m.group(2)) for m in re.finditer(r"syscall (\d+) = (-?\d+)", out)}
    assert got == want, got
    assert out.startswith("user: hi\nend\n"), out
    assert "slot 3 state 4 exit 42\n" in out and "slot 5 state 4 exit -1\n" in out, out
    assert "sleep waited\n" in out, out
print("1 passed, 0 failed")
