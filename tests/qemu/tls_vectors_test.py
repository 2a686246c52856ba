"""The TLS client's published vectors pass on the image (BearSSL built for arm64) with
the same lines as on the host."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import assert_same_lines, host_report, image_report  # noqa: E402

host = host_report("tls_vectors_report", "tls-vector ")
image = image_report("tls-vectors", "tls-vector ")
lines = assert_same_lines(host, image)
assert all(line.endswith(" ok") for line in lines), lines
print(f"{len(lines)} vectors pass on the image")
