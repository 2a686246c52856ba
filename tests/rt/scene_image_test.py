"""The image writes and reads scene text byte for byte as the host does."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import assert_same_lines, host_report, image_report  # noqa: E402

host = host_report("scene_report", "scene example")
image = image_report("scene", "scene example")
lines = assert_same_lines(host, image)
assert "scene example round trip same" in lines, lines[:3]
assert "scene generated round trip same" in lines, lines
print(f"{len(lines)} lines identical")
