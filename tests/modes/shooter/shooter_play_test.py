"""The shooter fixture project played by build/host/veskdev --play under the drive
script of its play.args (tests/editor/play_fixture/shooter): a click on "Special Agent"
in the menu starts the stage; the agent walks to the keycard and the SMG, takes them,
walks through the door, which opens for the keycard, pauses in the guards' room with
Tab and aborts with Q. The intro card (frame 20, the patrolling guard already a step
along its route), the paused status screen (frame 410:
keycard complete, 0:06) and the failed scene ("Mission aborted", frame 450) equal the
reviewed PNGs under tests/modes/shooter/ref/. The image's play self-test plays the same
script (tests/editor/play_image_test.py)."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import (PLAY_FIXTURE, SOURCE, fixture_copy, matches_reference, play_args,  # noqa: E402
                            require_veskdev, shot)

require_veskdev()
ref = os.path.join(SOURCE, "tests", "modes", "shooter", "ref")
ARGS = play_args("shooter")

folder = fixture_copy(PLAY_FIXTURE, "playfix")
passed = 0
for frame, name in ((20, "play_intro"), (410, "play_status"), (450, "play_failed")):
    drawn = shot(folder, "playfix/shooter", frame, (800, 600), ARGS, name=name)
    bad = matches_reference(drawn, os.path.join(ref, name + ".png"))
    assert not bad, f"frame {frame} differs from ref/{name}.png: {bad}"
    passed += 1
print(f"{passed} passed, 0 failed")
