"""End to end: the platformer fixture project (tests/modes/platformer/play_fixture: one
page with ground, a cloud, a spring, an egg block, a fruit row reaching the goal, a
walker, a flyer and a spiky puff; cleared and pages scenes with {$fruits} and {$time}
labels) played by build/host/veskdev --play --autoplay, driven so that every frame is a
step of 1/60 s with a seeded rand, from the intro to the cleared scene. The frames at
the intro, mid-page and the end equal reviewed PNGs under tests/modes/platformer/ref/
(VESK_UPDATE_REFS=1 writes them instead: look at them before committing); on a
difference the drawn frame goes to VESK_ARTIFACTS (default /tmp)."""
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
fixture = os.path.join(source, "tests", "modes", "platformer", "play_fixture")
refs = os.path.join(source, "tests", "modes", "platformer", "ref")
with open(os.path.join(fixture, "play.args")) as f:
    OPTIONS = f.read().split()
FRAMES = {"intro": 30, "page": 300, "cleared": 700}

# One copy of the fixture serves every frame: each run starts from the project's files.
folder = tempfile.mkdtemp(prefix="vesk-story-")
atexit.register(shutil.rmtree, folder, ignore_errors=True)
shutil.copytree(fixture, os.path.join(folder, "book"))


def shot(frame, name):
    subprocess.run([veskdev, "--size", "640x480", "--project", "book", "--play", *OPTIONS,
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
        kept = os.path.join(os.environ.get("VESK_ARTIFACTS", "/tmp"), f"story_play_{name}.png")
        shutil.copyfile(drawn, kept)
    assert not bad, f"the {name} frame {frame} differs from {ref}: {bad}; drawn: {kept}"
    passed += 1
print(f"{passed} passed, 0 failed")
