"""build/host/veskdev --play --drive repeats exactly: two runs of the drive fixture
(a cutscene, then a level with a player walked by held keys and a keyframed mover)
under one drive script write the same bytes at frames 1, 60 and 300, and the frames
differ from each other, so the run did move."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")
fixture = os.path.join(os.environ["VESK_SOURCE"], "tests", "editor", "play_fixture")
# The image's play test drives the same script (tests/editor/play_image_test.py).
DRIVE = "0,400,300,0;40,400,300,0,w;100,400,300,0,w+d;160,412,295,0,;200,412,295,1;201,412,295,0"


def shot(folder, frame, name):
    subprocess.run([veskdev, "--size", "800x600", "--project", "playfix/drive", "--play", "--drive", DRIVE,
                    "--shot", str(frame), "--name", name], cwd=folder, stdin=subprocess.DEVNULL, check=True,
                   env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    with open(os.path.join(folder, name + ".png"), "rb") as f:
        return f.read()


passed = 0
runs = []
for run in range(2):
    folder = tempfile.mkdtemp(prefix="vesk-repeat-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    shutil.copytree(fixture, os.path.join(folder, "playfix"))
    runs.append({frame: shot(folder, frame, f"f{frame}") for frame in (1, 60, 300)})
for frame in (1, 60, 300):
    assert runs[0][frame] == runs[1][frame], f"frame {frame} differs between two runs"
    passed += 1
assert len({runs[0][f] for f in (1, 60, 300)}) == 3, "the frames did not change"
passed += 1
print(f"{passed} passed, 0 failed")
