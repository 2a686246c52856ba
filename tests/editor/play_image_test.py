"""The image started with "--play" on a still project in its file table shows the
frame the host editor renders for the same project at the same size; only what moves
with time alone is left out (the fading status message, the frame times). Esc stops
the run and Ctrl+Q leaves the editor. Driven by the drive project's play.args, the
image's frame 60 is the host's frame 60 (--shot 60 with the same options): a driven
frame is a step of 1/60 s on both, so nothing is left out of that comparison. The same holds for the shooter fixture
walked to its paused status screen."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu, read_png, wait_for_window, window_differences  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")
fixture = os.path.join(os.environ["VESK_SOURCE"], "tests", "editor", "play_fixture")
# The play area's top: the menu bar, panel bar and toolbar above it.
CONTENT_TOP = 24 + 28 + 34


def host_screen(w, h, project="playfix", frame=3, options=()):
    folder = tempfile.mkdtemp(prefix="vesk-play-")
    shutil.copytree(fixture, os.path.join(folder, "playfix"))
    subprocess.run([veskdev, "--size", f"{w}x{h}", "--project", project, "--play", *options,
                    "--shot", str(frame), "--name", "screen"], cwd=folder, stdin=subprocess.DEVNULL,
                   check=True, env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return read_png(os.path.join(folder, "screen.png"))


def play_args(name):
    with open(os.path.join(fixture, name, "play.args")) as f:
        return f.read().split()


def moving(x, y, w, h):
    """The toolbar's fading status message, the status line's frame time and the play
    badge's frame time."""
    return ((x >= 806 and 24 + 28 <= y < CONTENT_TOP) or (x >= w - 280 and y >= h - 22)
            or (150 <= x < 400 and CONTENT_TOP + 8 <= y < CONTENT_TOP + 26))


passed = 0
with Qemu() as q:
    q.read_until("veskos ready\n")
    q.read_until("veskos$ ")
    sw, sh, _ = q.screendump()
    w, h = sw - 2 * (sw // 48), sh - 2 * (sh // 48)
    want = host_screen(w, h)
    mark = len(q.text())
    q.send("selftest play\r")
    bad = wait_for_window(q, want, moving, timeout=240)
    assert not bad, f"the play frame differs from the host editor's: {bad}"
    passed += 1
    q.send(b"\x1b")
    time.sleep(3)
    q.send(b"\x11")
    q.read_until_after(mark, "selftest play done\n", timeout=240)
    passed += 1

    want = host_screen(w, h, "playfix/drive", 60, play_args("drive"))
    mark = len(q.text())
    q.send("selftest play drive 60\r")
    q.read_until_after(mark, "selftest play: frame held\n", timeout=240)
    bad = window_differences(q, want, lambda x, y, w, h: False)
    assert not bad, f"the driven frame 60 differs from the host's: {bad}"
    q.send(b" ")
    q.read_until_after(mark, "selftest play done\n", timeout=240)
    passed += 1

    # The shooter stage walked by its script and paused: the status screen at frame
    # 410 (tests/modes/shooter/shooter_play_test.py plays the same script).
    want = host_screen(w, h, "playfix/shooter", 410, play_args("shooter"))
    mark = len(q.text())
    q.send("selftest play shooter 410\r")
    q.read_until_after(mark, "selftest play: frame held\n", timeout=240)
    bad = window_differences(q, want, lambda x, y, w, h: False)
    assert not bad, f"the shooter's paused frame 410 differs from the host's: {bad}"
    q.send(b" ")
    q.read_until_after(mark, "selftest play done\n", timeout=240)
    passed += 1
print(f"{passed} passed, 0 failed")
