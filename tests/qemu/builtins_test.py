"""Runs the builtins self-test on the image; its transcript must equal the host's
(the expected file, which the host unit tests check as well)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

expected_path = os.path.join(os.environ.get("VESK_SOURCE", os.path.join(os.path.dirname(__file__), "..", "..")),
                             "tests", "runtime", "builtins_selftest.expected")
with open(expected_path, encoding="utf-8") as f:
    expected = f.read()

with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest builtins\r")
    out = q.read_until("selftest builtins done\n")
    text = out.split("selftest builtins\n", 1)[-1].split("selftest builtins done\n", 1)[0]
    if text != expected:
        sys.exit("image transcript differs from the host's:\n" + text)
print("1 passed, 0 failed")
