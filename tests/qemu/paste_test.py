"""A pasted burst of lines over the serial port is answered completely and in order,
and a line over the 128-character limit is cut without running into the next."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

# More than the ring holds, so the port holds the rest back until there is room.
lines = [f"echo L{i:03d} pasted" for i in range(300)]
lines.insert(150, "echo " + "x" * 150)

with Qemu(selftests=False) as q:
    q.boot()
    start = len(q.text())
    q.send("".join(line + "\r" for line in lines))
    q.read_until_after(start, "L299 pasted\nveskos$ ", timeout=300)
    # Each line is echoed as typed (up to the limit), answered, and the prompt follows.
    want = "".join(f"{line[:128]}\n{line[5:128]}\nveskos$ " for line in lines)
    got = q.text()[start:]
    got_lines, want_lines = got.split("\n"), want.split("\n")
    for i, (g, w) in enumerate(zip(got_lines, want_lines)):
        assert g == w, f"line {i}: got {g!r}, want {w!r}"
    assert got == want, (len(got), len(want))
print("1 passed, 0 failed")
