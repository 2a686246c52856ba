"""End to end: the breakout fixture project (tests/editor/play_fixture/breakout: two
stages with bomb, steel and drop bricks, "next" on the first, victory and game-over
scenes with {$score} labels) played by build/host/veskdev --play --autoplay, driven so
that every frame is a step of 1/60 s, from the intro through both stages to the victory
scene. The frames at the intro, in play and at victory equal reviewed PNGs under
tests/modes/breakout/ref/ (VESK_UPDATE_REFS=1 writes them instead: look at them before
committing); on a difference the drawn frame goes to VESK_ARTIFACTS (default /tmp)."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

source = os.environ["VESK_SOURCE"]
sys.path.insert(0, os.path.join(source, "tests", "qemu"))
from qemu import differing_pixels, read_png  # noqa: E402

build = os.environ.get("VESK_BUILD") or os.path.join(source, "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")
fixture = os.path.join(source, "tests", "editor", "play_fixture")
refs = os.path.join(source, "tests", "modes", "breakout", "ref")
# The image's play self-test reads the same options (tests/editor/play_image_test.py).
with open(os.path.join(fixture, "breakout", "play.args")) as f:
    OPTIONS = f.read().split()
FRAMES = {"intro": 30, "play": 150, "victory": 1500}


# One copy of the fixture serves every frame: each run starts from the project's files.
folder = tempfile.mkdtemp(prefix="vesk-brick-")
atexit.register(shutil.rmtree, folder, ignore_errors=True)
shutil.copytree(fixture, os.path.join(folder, "playfix"))


def shot(frame, name):
    subprocess.run([veskdev, "--size", "640x480", "--project", "playfix/breakout", "--play", *OPTIONS,
                    "--shot", str(frame), "--name", name], cwd=folder, stdin=subprocess.DEVNULL, check=True,
                   env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return os.path.join(folder, name + ".png")


passed = 0
for name, frame in FRAMES.items():
    drawn = shot(frame, name)
    ref = os.path.join(refs, f"play_{name}.png")
    if os.environ.get("VESK_UPDATE_REFS") == "1":
        shutil.copyfile(drawn, ref)
        continue
    bad = differing_pixels(read_png(drawn), read_png(ref))
    if bad:
        kept = os.path.join(os.environ.get("VESK_ARTIFACTS", "/tmp"), f"play_{name}.png")
        shutil.copyfile(drawn, kept)
    assert not bad, f"the {name} frame {frame} differs from {ref}: {bad}; drawn: {kept}"
    passed += 1
print(f"{passed} passed, 0 failed")
