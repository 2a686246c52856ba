"""The image reads the emulated hardware generator: eight words come, and they differ."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

with Qemu() as q:
    q.boot()
    out = q.selftest("rng")
assert "rng: 8 words, 8 distinct" in out, out
print(out.strip())
