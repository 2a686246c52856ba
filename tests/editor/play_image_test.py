"""The image started with "--play" on a still project in its file table shows the
frame the host editor renders for the same project at the same size; only what moves
with time alone is left out (the fading status message, the frame times). Esc stops
the run and Ctrl+Q leaves the editor. Driven by the drive project's play.args, the
image's frame 60 is the host's frame 60 (--shot 60 with the same options): a driven
frame is a step of 1/60 s on both, so nothing is left out of that comparison. The
breakout project, autoplayed by its play.args, shows the host's frame 150 of its first
stage (the ball in play, a score popup), and the shooter fixture, walked by its script,
its paused status screen at frame 410."""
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

    # Driven runs: the image's held frame is the host's frame, nothing left out. The
    # shooter's script is played by tests/modes/shooter/shooter_play_test.py too.
    for name, frame in (("drive", 60), ("breakout", 150), ("shooter", 410)):
        want = host_screen(w, h, f"playfix/{name}", frame, play_args(name))
        mark = len(q.text())
        q.send(f"selftest play {name} {frame}\r")
        q.read_until_after(mark, "selftest play: frame held\n", timeout=240)
        bad = window_differences(q, want, lambda x, y, w, h: False)
        assert not bad, f"the {name} frame {frame} differs from the host's: {bad}"
        q.send(b" ")
        q.read_until_after(mark, "selftest play done\n", timeout=240)
        passed += 1
print(f"{passed} passed, 0 failed")
