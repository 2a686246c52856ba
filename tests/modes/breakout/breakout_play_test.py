"""End to end: the breakout fixture project (tests/editor/play_fixture/breakout: two
stages with bomb, steel and drop bricks, "next" on the first, victory and game-over
scenes with {$score} labels) played by build/host/veskdev --play --autoplay, driven so
that every frame is a step of 1/60 s, from the intro through both stages to the victory
scene. The frames at the intro, in play and at victory equal reviewed PNGs under
tests/modes/breakout/ref/ (VESK_UPDATE_REFS=1 writes them instead: look at them before
committing)."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import (PLAY_FIXTURE, SOURCE, fixture_copy, matches_reference, play_args,  # noqa: E402
                            require_veskdev, shot)

require_veskdev()
refs = os.path.join(SOURCE, "tests", "modes", "breakout", "ref")
# The image's play self-test reads the same options (tests/editor/play_image_test.py).
OPTIONS = play_args("breakout")
FRAMES = {"intro": 30, "play": 150, "victory": 1500}

folder = fixture_copy(PLAY_FIXTURE, "playfix")
passed = 0
for name, frame in FRAMES.items():
    drawn = shot(folder, "playfix/breakout", frame, (640, 480), OPTIONS, name=name)
    bad = matches_reference(drawn, os.path.join(refs, f"play_{name}.png"))
    assert not bad, f"the {name} frame {frame} differs from ref/play_{name}.png: {bad}"
    passed += 1
print(f"{passed} passed, 0 failed")
