"""Fatal exceptions print the register report and halt: a data abort at EL1 and an
undefined instruction at EL0."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

HEX = r"0x[0-9a-f]{16}"


def report(name, label, far=HEX):
    with Qemu() as q:
        q.read_until("veskos ready\n")
        q.send(f"selftest {name}\r")
        out = q.read_until("!!! kernel halted\n")
        lines = out[out.rindex("!!! CPU EXCEPTION"):].splitlines()
        assert lines[0] == f"!!! CPU EXCEPTION: {label}", lines
        fields = ["esr_el1", "far_el1", "elr_el1", "spsr_el1", "sp_el0", r"x30\(lr\)"]
        for line, field in zip(lines[1:7], fields):
            assert re.fullmatch(f"  {field}=" + (far if field == "far_el1" else HEX), line), line
        assert lines[7] == "!!! kernel halted", lines
        return lines


report("fault", "Synchronous Exception", far="0x0000010000000000")
lines = report("user_fault", "Process Exception")
assert lines[1] == "  esr_el1=0x0000000002000000", lines  # undefined instruction
print("1 passed, 0 failed")
