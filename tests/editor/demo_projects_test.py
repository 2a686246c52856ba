"""build/host/demo_projects makes the four demo projects in a fresh folder, as the build
does under build/host/projects; veskdev then opens each with --play --autoplay, Enter
and Space pressed past the title and the first menu (on the picture book's page list,
which opens on its first page, Down first picks page 2), and the frame at 240 equals the
reviewed picture under tests/editor/ref/demos/ (VESK_UPDATE_REFS=1 writes them). The
level demo is made without its converted meshes, so its hub shows only the HUD. A
folder the tool cannot make is an error, not four missing projects."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from fixture_frames import SOURCE, VESKDEV, matches_reference, require_veskdev, shot  # noqa: E402

require_veskdev()
TOOL = os.path.join(os.path.dirname(VESKDEV), "demo_projects")
refs = os.path.join(SOURCE, "tests", "editor", "ref", "demos")
DRIVE = "0,0,0,0;40,0,0,0,return;42,0,0,0;60,0,0,0,space;62,0,0,0"
DRIVES = {"PobiStory": "0,0,0,0;40,0,0,0,return;42,0,0,0;50,0,0,0,down;52,0,0,0,;60,0,0,0,space;62,0,0,0"}
DEMOS = {"VeskAgent": "agent_play", "VeskBreaker": "breaker_play", "PobiStory": "story_play", "OrvaneZH": "ovz_play"}

passed = 0
with tempfile.TemporaryDirectory(prefix="vesk-demos-") as folder:
    made = subprocess.run([TOOL, folder], capture_output=True, text=True, timeout=120)
    assert made.returncode == 0, made.stdout + made.stderr
    assert made.stdout.count("Built ") == 4, made.stdout
    for name, ref in DEMOS.items():
        with open(os.path.join(folder, "projects", name, "veskdev.toml"), encoding="utf-8") as f:
            assert "start=scenes/title.vscene\n" in f.read(), name
        drawn = shot(folder, f"projects/{name}", 240, (640, 480), ("--autoplay", "--drive", DRIVES.get(name, DRIVE)), name=ref)
        bad = matches_reference(drawn, os.path.join(refs, ref + ".png"))
        assert not bad, f"{name}: frame 240 differs from ref/demos/{ref}.png: {bad}"
        passed += 1

    blocked = os.path.join(folder, "file")
    open(blocked, "w").close()
    refused = subprocess.run([TOOL, blocked], capture_output=True, text=True, timeout=60)
    assert refused.returncode == 1 and "cannot make the folder" in refused.stderr, refused
    passed += 1
print(f"{passed} passed, 0 failed")
