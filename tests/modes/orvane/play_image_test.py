"""build/host/veskdev plays the Orvane fixture project driven: --autoplay steers the
ball, a click on the title at frame 40 (after its half second) warps into the hub
level, and every driven frame is a step of 1/60 s with a seeded rand, so the title
frame and a hub frame (hit points, the score after the letter, the name tag of the
character the falling ball passes: nothing collides on this system) equal reviewed
pictures. VESK_UPDATE_REFS=1 writes them
to tests/modes/orvane/ref/ for review."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import SOURCE, fixture_copy, matches_reference, require_veskdev, shot  # noqa: E402

require_veskdev()
refs = os.path.join(SOURCE, "tests", "modes", "orvane", "ref")
DRIVE = "0,320,300,0;40,320,300,1;41,320,300,0"

folder = fixture_copy(os.path.join(SOURCE, "tests", "modes", "orvane", "play_fixture"), "orvfix")
passed = 0
for frame in (20, 120):
    drawn = shot(folder, "orvfix", frame, (640, 480), ("--autoplay", "--drive", DRIVE), name=f"f{frame}")
    bad = matches_reference(drawn, os.path.join(refs, f"orva_play_{frame}.png"))
    assert not bad, f"frame {frame} differs from ref/orva_play_{frame}.png: {bad}"
    passed += 1
print(f"{passed} passed, 0 failed")
