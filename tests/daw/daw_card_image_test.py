"""A program in the image loads a project from a host-made SD card, saves it under a new
name and loads that back (paths are taken from the program's folder); the saved file's bytes equal the document the host writes for
the same project (the checked-in fixture, which the host test writes byte for byte)."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "qemu"))
from qemu import Qemu  # noqa: E402

TOOL = os.path.join(os.environ.get("VESK_BUILD", "build/host"), "veskfs-tool")
work = tempfile.mkdtemp(prefix="vesk-daw-")
atexit.register(shutil.rmtree, work, ignore_errors=True)
fixture = open(os.path.join(HERE, "data", "fixture_project.json"), "rb").read()

PROGRAM = b"""bind main = do {
  print("load ", daw_project_load("fixture.json"), " ", daw_status())
  print("save ", daw_project_save_as("out/saved.json"), " ", daw_status())
  daw_new()
  print("again ", daw_project_load("out\\\\saved.json"), " ", daw_track_count(), " ", daw_project_name())
  print("copy ", daw_project_save_copy("/nothing/../"), " ", daw_status())
}
"""


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())
    return r.stdout


card = os.path.join(work, "card.img")
tool("mkimage", card, "128")
tool("put", card, "home/vesk/music/fixture.json", data=fixture)
tool("put", card, "home/vesk/music/roundtrip.vesk", data=PROGRAM)
with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={card}"]) as q:
    q.boot()
    out = q.command("sd", timeout=300)
    assert "storage: veskfs mounted" in out, out
    out = q.command("vesk run home/vesk/music/roundtrip.vesk", timeout=300)
name = fixture.split(b'"name": "', 1)[1].split(b'",\n', 1)[0].decode()
name = name.replace('\\"', '"').replace("\\\\", "\\")
assert out == ("load true Opened fixture.json\n"
               "save true Saved out/saved.json\n"
               f"again true 2 {name}\n"
               "copy false Could not write /nothing/../\n"), out
assert tool("cat", card, "home/vesk/music/out/saved.json") == fixture
print("1 passed, 0 failed")
