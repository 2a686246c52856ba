"""build/host/veskdev plays the Orvane fixture project driven: --autoplay steers the
ball, a click on the title at frame 40 (after its half second) warps into the hub
level, and every driven frame is a step of 1/60 s with a seeded rand, so the title
frame and a hub frame (hit points, the score after the letter, the name tag of the
character the falling ball passes: nothing collides on this system) equal reviewed
pictures. VESK_UPDATE_REFS=1 writes them
to tests/modes/orvane/ref/ for review."""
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
fixture = os.path.join(source, "tests", "modes", "orvane", "play_fixture")
refs = os.path.join(source, "tests", "modes", "orvane", "ref")
DRIVE = "0,320,300,0;40,320,300,1;41,320,300,0"


def shot(frame):
    folder = tempfile.mkdtemp(prefix="vesk-orva-play-")
    shutil.copytree(fixture, os.path.join(folder, "orvfix"))
    subprocess.run([veskdev, "--size", "640x480", "--project", "orvfix", "--play", "--autoplay", "--drive", DRIVE,
                    "--shot", str(frame), "--name", "screen"], cwd=folder, stdin=subprocess.DEVNULL, check=True,
                   env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return os.path.join(folder, "screen.png")


passed = 0
for frame in (20, 120):
    png = shot(frame)
    ref = os.path.join(refs, f"orva_play_{frame}.png")
    if os.environ.get("VESK_UPDATE_REFS") == "1":
        shutil.copyfile(png, ref)
        continue
    assert os.path.exists(ref), f"no reference {ref} (VESK_UPDATE_REFS=1 writes it)"
    bad = differing_pixels(read_png(png), read_png(ref))
    assert not bad, f"frame {frame} differs from {ref}: {bad}; drawn: {png}"
    passed += 1
print(f"{passed} passed, 0 failed")
