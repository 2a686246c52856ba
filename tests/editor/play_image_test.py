"""The image started with "--play" on a still project in its file table shows the
frame the host editor renders for the same project at the same size; only what moves
with time alone is left out (the fading status message, the frame times). Esc stops
the run and Ctrl+Q leaves the editor. Driven by the drive project's play.args, the
image's frame 60 is the host's frame 60 (--shot 60 with the same options): a driven
frame is a step of 1/60 s on both, so nothing is left out of that comparison. The
breakout project, autoplayed by its play.args, shows the host's frame 150 of its first
stage (the ball in play, a score popup), and the shooter fixture, walked by its script,
its paused status screen at frame 410. The export project, run by "selftest edit" (the
editor without --play), is clicked through the Build tab's "Generate sources", the
Windows card's Build and the Console tab, whose frame 90 is the host's frame 90. The
typing project's script gets three lines sent in one burst with the "selftest edit"
command: they land as three lines, as in the host's frame. The
platformer's page (tests/modes/platformer/play_fixture, which the image holds as
playfix/platformer), autoplayed, shows the host's frame 300."""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import PLAY_FIXTURE, fixture_copy, play_args, require_veskdev, shot  # noqa: E402
from qemu import Qemu, read_png, wait_for_window, wait_for_window_change, window_differences  # noqa: E402

require_veskdev()
# The play area's top: the menu bar, panel bar and toolbar above it.
CONTENT_TOP = 24 + 28 + 34
# Without --play the editor shows the project's paths: that copy of the fixture lies
# where the image's self-test enters it, in its home folder.
played = fixture_copy(PLAY_FIXTURE, "playfix")
STORY_FIXTURE = os.path.join(os.environ["VESK_SOURCE"], "tests", "modes", "platformer", "play_fixture")
shutil.copytree(STORY_FIXTURE, os.path.join(played, "playfix", "platformer"))
edited = fixture_copy(PLAY_FIXTURE, "playfix", under="home/vesk")


def host_screen(w, h, project="playfix", frame=3, options=(), play=True, keys=b""):
    if play:
        return read_png(shot(played, project, frame, (w, h), options))
    return read_png(shot(edited, "home/vesk/" + project, frame, (w, h), options, play=False, keys=keys))


def options_of(name):
    if name != "platformer":
        return play_args(name)
    with open(os.path.join(STORY_FIXTURE, "play.args")) as f:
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
    # While the game plays the editor takes no Ctrl+Q: send it once the screen shows
    # play stopped, or a slow frame taking both keys at once would keep the editor open.
    q.send(b"\x1b")
    assert wait_for_window_change(q, want, moving, timeout=240), "Esc did not stop the play run"
    q.send(b"\x11")
    q.read_until_after(mark, "selftest play done\n", timeout=240)
    passed += 1

    # Driven runs: the image's held frame is the host's frame, nothing left out. The
    # shooter's script is played by tests/modes/shooter/shooter_play_test.py too.
    # The typing project's script is clicked into at frame 6: the seven Enters ahead of
    # its three lines are taken one a frame, the last by the code view, and the lines
    # follow as three lines of their own.
    typed = {"typing": b"\r" * 7 + b"one\rtwo\rthree\r"}
    for test, name, frame in (("play", "drive", 60), ("play", "breakout", 150), ("play", "shooter", 410),
                              ("edit", "export", 90), ("edit", "typing", 14), ("play", "platformer", 300)):
        keys = typed.get(name, b"")
        want = host_screen(w, h, f"playfix/{name}", frame, options_of(name), play=test == "play", keys=keys)
        mark = len(q.text())
        q.send(f"selftest {test} {name} {frame}\r".encode() + keys)
        q.read_until_after(mark, f"selftest {test}: frame held\n", timeout=240)
        bad = window_differences(q, want, lambda x, y, w, h: False)
        assert not bad, f"the {name} frame {frame} differs from the host's: {bad}"
        q.send(b" ")
        q.read_until_after(mark, f"selftest {test} done\n", timeout=240)
        passed += 1
print(f"{passed} passed, 0 failed")
