"""The image and the host give byte-identical display texts, coercions and arithmetic
results for the same table of value cases."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import assert_same_lines, host_report, image_report  # noqa: E402

host = host_report("values_report", "text ")
image = image_report("values", "text ")
lines = assert_same_lines(host, image)
assert len(lines) > 4000, len(lines)
print(f"{len(lines)} lines identical")
