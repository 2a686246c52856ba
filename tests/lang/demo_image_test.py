"""Boots the image, runs the built-in Vesk demo there and compares its serial output
with the host's expected transcript of `vesk demo`."""
import os
import pathlib
import sys

SOURCE = pathlib.Path(os.environ.get("VESK_SOURCE", pathlib.Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(SOURCE / "tests" / "qemu"))
from qemu import Qemu  # noqa: E402

expected = (SOURCE / "tests" / "lang" / "programs" / "demo.out").read_text(encoding="utf-8")
with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest vesk-demo\r")
    out = q.read_until("selftest vesk-demo done\n", timeout=120)
    start = out.index("selftest vesk-demo\n") + len("selftest vesk-demo\n")
    got = out[start:out.index("selftest vesk-demo done\n")]
    assert got == expected, f"image transcript:\n{got}\nexpected:\n{expected}"
print("1 passed, 0 failed")
