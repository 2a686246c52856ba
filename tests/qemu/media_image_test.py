"""The image and the host read the same built-in files and give identical font
metrics, text pixels and decoded pictures."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import assert_same_lines, host_report, image_report  # noqa: E402

host = host_report("media_report", "file ")
image = image_report("media", "file ")
lines = assert_same_lines(host, image)
assert any(l.startswith("picture wallpaper 1920x1080 ") for l in lines), lines
assert not any(" failed" in l for l in lines), lines
print(f"{len(lines)} lines identical")
