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


with Qemu(selftests=False) as q:
    q.boot()
    time.sleep(1)
    used, start = cpu_seconds(q.proc.pid), time.monotonic()
    time.sleep(4)
    share = (cpu_seconds(q.proc.pid) - used) / (time.monotonic() - start)
    # The parked cores' wfe is a yield to the emulator, so one core's worth is the most
    # an idle image may cost; busy polling on four threads cost four.
    assert share < 1.3, f"idle image used {share:.2f} host cores"
    asleep = sum(core0_in_wfi(q) for _ in range(20))
    assert asleep >= 16, f"core 0 was in wfi in {asleep} of 20 looks"
    # Still awake for input.
    assert q.command("echo still here") == "still here\n"
print("1 passed, 0 failed")
