"""The idle editor's cost under QEMU: the image booted as a user's machine (the editor
first), left alone until its start-up message has faded, then the share of a host core
the QEMU process uses over 5 s. `editor_idle.py [IMAGE ...]` measures each image in turn
(default build/rpi/kernel8.img); the console's share (the same after Ctrl+Q) is printed
beside it for scale."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "qemu"))
from qemu import Qemu, image_path  # noqa: E402

SETTLE = 14  # seconds after the editor starts: the welcome message fades out by 11 s
WINDOW = 5


def share(q, seconds):
    used, start = q.cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    return (q.cpu_seconds() - used) / (time.monotonic() - start)


def measure(image):
    with Qemu(image=image, selftests=False) as q:
        q.read_until("veskos ready\n")
        time.sleep(SETTLE)
        editor = share(q, WINDOW)
        q.send(b"\x11")
        q.read_until("veskos$ ")
        time.sleep(1)
        console = share(q, WINDOW)
    return editor, console


for image in sys.argv[1:] or [image_path()]:
    editor, console = measure(image)
    print(f"{image}: idle editor {editor * 100:.1f}% of a host core over {WINDOW} s, console {console * 100:.1f}%")
