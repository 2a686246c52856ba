"""At the idle prompt the image waits for interrupts: core 0 sits in wfi, and the QEMU
process (one emulation thread) stays within one host core."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

WFI = 0xD503207F


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def core0_in_wfi(q):
    """Whether the instruction before core 0's PC is a wfi (a halted core's PC is past it)."""
    q.monitor("cpu 0")
    pc = int(re.search(r"PC=([0-9a-f]+)", q.monitor("info registers")).group(1), 16)
    word = re.search(r":\s*(0x[0-9a-f]+)", q.monitor(f"xp /1wx {pc - 4:#x}")).group(1)
    return int(word, 16) == WFI


def idle_window(q):
    """One look at the idle image: (host cores used over 4 s, looks of 20 that found core 0 in wfi)."""
    used, start = cpu_seconds(q.proc.pid), time.monotonic()
    time.sleep(4)
    share = (cpu_seconds(q.proc.pid) - used) / (time.monotonic() - start)
    return share, sum(core0_in_wfi(q) for _ in range(20))


with Qemu(selftests=False) as q:
    q.boot()
    time.sleep(1)
    # The parked cores' wfe is a yield to the emulator, so one core's worth is the most
    # an idle image may cost; busy polling on four threads cost four. A loaded host can
    # stretch the tick's work over one window, so up to three windows are looked at.
    windows = []
    for _ in range(3):
        share, asleep = idle_window(q)
        windows.append((round(share, 2), asleep))
        if share < 1.3 and asleep >= 16:
            break
    else:
        raise AssertionError(f"no idle window (host cores used, looks of 20 in wfi): {windows}")
    # Still awake for input.
    assert q.command("echo still here") == "still here\n"
print("1 passed, 0 failed")
