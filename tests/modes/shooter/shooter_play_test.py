"""The shooter fixture project played by build/host/veskdev --play under the drive
script of its play.args (tests/editor/play_fixture/shooter): a click on "Special Agent"
in the menu starts the stage; the agent walks to the keycard and the SMG, takes them,
walks through the door, which opens for the keycard, pauses in the guards' room with
Tab and aborts with Q. The intro card (frame 20), the paused status screen (frame 410:
keycard complete, 0:06) and the failed scene ("Mission aborted", frame 450) equal the
reviewed PNGs under tests/modes/shooter/ref/. The image's play self-test plays the same
script (tests/editor/play_image_test.py)."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import differing_pixels, read_png  # noqa: E402

source = os.environ["VESK_SOURCE"]
build = os.environ.get("VESK_BUILD") or os.path.join(source, "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")
fixture = os.path.join(source, "tests", "editor", "play_fixture")
ref = os.path.join(source, "tests", "modes", "shooter", "ref")
with open(os.path.join(fixture, "shooter", "play.args")) as f:
    ARGS = f.read().split()

folder = tempfile.mkdtemp(prefix="vesk-shooter-")
atexit.register(shutil.rmtree, folder, ignore_errors=True)
shutil.copytree(fixture, os.path.join(folder, "playfix"))
passed = 0
for frame, name in ((20, "play_intro"), (410, "play_status"), (450, "play_failed")):
    subprocess.run([veskdev, "--size", "800x600", "--project", "playfix/shooter", "--play", *ARGS,
                    "--shot", str(frame), "--name", name], cwd=folder, stdin=subprocess.DEVNULL, check=True,
                   env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    got = read_png(os.path.join(folder, name + ".png"))
    if os.environ.get("VESK_UPDATE_REFS"):
        shutil.copy(os.path.join(folder, name + ".png"), os.path.join(ref, name + ".png"))
    bad = differing_pixels(got, read_png(os.path.join(ref, name + ".png")))
    assert not bad, f"frame {frame} differs from ref/{name}.png: {bad}"
    passed += 1
shutil.rmtree(folder)
print(f"{passed} passed, 0 failed")
