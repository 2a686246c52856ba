"""Boots the image and reads the splash and the first console line back from a screen dump."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402
from screen import read_text, rgb  # noqa: E402

with Qemu() as q:
    q.read_until("veskos ready\n")
    w, h, pixel = q.screendump()
    assert (w, h) == (1280, 720), (w, h)
    mx, my = w // 48, h // 48
    assert pixel(mx, my) == rgb(0x6C3AFF), pixel(mx, my)
    assert pixel(w - 1, my + 63) == rgb(0x6C3AFF)
    assert pixel(mx, my + 64) == rgb(0x141420)
    checks = [
        (28, 20, "VeskOS", 0xFFFFFF, 3),
        (28, 104, "Welcome -- first boot", 0xFFFFFF, 2),
        (28, 176, "Raspberry Pi 3 (BCM2837, Cortex-A53)", 0x66CCFF, 1),
        (28, 200, "display: 1280 x 720  (auto-detected)", 0xC8C8D8, 1),
        # the text console mirrors the serial lines under the splash
        (8, 224, "vesk-kernel initialized", 0xC8D0E0, 1),
    ]
    for x, y, text, fg, scale in checks:
        got = read_text(pixel, mx + x, my + y, len(text), rgb(fg), scale)
        assert got == text, (got, text)
print("1 passed, 0 failed")
