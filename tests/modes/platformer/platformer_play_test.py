"""End to end: the platformer fixture project (tests/modes/platformer/play_fixture: one
page with ground, a cloud, a spring, an egg block, a fruit row reaching the goal, a
walker, a flyer and a spiky puff; cleared and pages scenes with {$fruits} and {$time}
labels) played by build/host/veskdev --play --autoplay, driven so that every frame is a
step of 1/60 s with a seeded rand, from the intro to the cleared scene. The frames at
the intro, mid-page and the end equal reviewed PNGs under tests/modes/platformer/ref/
(VESK_UPDATE_REFS=1 writes them instead: look at them before committing). The image's
play self-test shows the same page (tests/editor/play_image_test.py)."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import SOURCE, fixture_copy, matches_reference, require_veskdev, shot  # noqa: E402

require_veskdev()
fixture = os.path.join(SOURCE, "tests", "modes", "platformer", "play_fixture")
refs = os.path.join(SOURCE, "tests", "modes", "platformer", "ref")
with open(os.path.join(fixture, "play.args")) as f:
    OPTIONS = f.read().split()
FRAMES = {"intro": 30, "page": 300, "cleared": 700}

folder = fixture_copy(fixture, "book")
passed = 0
for name, frame in FRAMES.items():
    drawn = shot(folder, "book", frame, (640, 480), OPTIONS, name=name)
    bad = matches_reference(drawn, os.path.join(refs, f"play_{name}.png"))
    assert not bad, f"the {name} frame {frame} differs from ref/play_{name}.png: {bad}"
    passed += 1
print(f"{passed} passed, 0 failed")
