"""The image and the host give byte-identical display texts, coercions and arithmetic
results for the same table of value cases."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

host_cmd = os.path.join(os.environ["VESK_BUILD"], "values_report")
if not os.path.exists(host_cmd):
    sys.exit(f"{host_cmd} is missing: run scripts/build.sh")
host = subprocess.run([host_cmd], capture_output=True, check=True).stdout.decode()
# The host's kernel start-up lines come before the report; the report starts at "text ".
host = host[host.index("text "):]

with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest values\r")
    out = q.read_until("selftest values done\n", timeout=300)
image = out[out.index("selftest values\n") + len("selftest values\n"):out.rindex("selftest values done\n")]
image = image[image.index("text "):]

host_lines, image_lines = host.splitlines(), image.splitlines()
assert len(host_lines) > 4000, len(host_lines)
for i, (h, m) in enumerate(zip(host_lines, image_lines)):
    assert h == m, f"line {i}: host {h!r} image {m!r}"
assert len(host_lines) == len(image_lines), (len(host_lines), len(image_lines))
print(f"{len(host_lines)} lines identical")
