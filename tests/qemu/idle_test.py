"""At the idle prompt the image waits for interrupts: core 0 sits in wfi, cores 1-3 sleep
in the image's own wfi loop, and the QEMU process uses a small share of one host core."""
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


def in_wfi(q, core=0):
    """Whether the instruction before the core's PC is a wfi (a halted core's PC is past it)."""
    q.monitor(f"cpu {core}")
    pc = int(re.search(r"PC=([0-9a-f]+)", q.monitor("info registers")).group(1), 16)
    word = re.search(r":\s*(0x[0-9a-f]+)", q.monitor(f"xp /1wx {pc - 4:#x}")).group(1)
    return int(word, 16) == WFI


def idle_window(q):
    """One look at the idle image: (host cores used over 4 s, looks of 20 that found core 0 in wfi)."""
    used, start = cpu_seconds(q.proc.pid), time.monotonic()
    time.sleep(4)
    share = (cpu_seconds(q.proc.pid) - used) / (time.monotonic() - start)
    return share, sum(in_wfi(q) for _ in range(20))


with Qemu(selftests=False) as q:
    q.boot()
    time.sleep(1)
    # The parked cores left the firmware's wfe loop (a yield to the emulator) for ours.
    parked = [in_wfi(q, core) for core in (1, 2, 3)]
    assert all(parked), f"cores 1-3 in wfi: {parked}"
    # Asleep, the image costs the 100 Hz tick: a tenth of a host core is ample (one
    # core spinning cost a whole one). A loaded host can stretch the tick's work over
    # one window, so up to three windows are looked at.
    windows = []
    for _ in range(3):
        share, asleep = idle_window(q)
        windows.append((round(share, 2), asleep))
        if share < 0.1 and asleep >= 16:
            break
    else:
        raise AssertionError(f"no idle window (host cores used, looks of 20 in wfi): {windows}")
    # Still awake for input.
    assert q.command("echo still here") == "still here\n"
print(f"idle windows (host cores used, looks of 20 in wfi): {windows}")
print("1 passed, 0 failed")
