"""The image and the host read the same built-in files and give identical font
metrics, text pixels and decoded pictures."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import Qemu  # noqa: E402

host_cmd = os.path.join(os.environ["VESK_BUILD"], "media_report")
if not os.path.exists(host_cmd):
    sys.exit(f"{host_cmd} is missing: run scripts/build.sh")
host = subprocess.run([host_cmd], capture_output=True, check=True).stdout.decode()
host = host[host.index("file "):]

with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest media\r")
    out = q.read_until("selftest media done\n", timeout=300)
image = out[out.index("file "):out.rindex("selftest media done\n")]

host_lines, image_lines = host.splitlines(), image.splitlines()
assert any(l.startswith("picture wallpaper 1920x1080 ") for l in host_lines), host_lines
assert not any(" failed" in l for l in host_lines), host_lines
for i, (h, m) in enumerate(zip(host_lines, image_lines)):
    assert h == m, f"line {i}: host {h!r} image {m!r}"
assert len(host_lines) == len(image_lines), (host_lines, image_lines)
print(f"{len(host_lines)} lines identical")
