"""Network figures over a TAP device in a private namespace (run as root):
a 256 KiB download through the stack (build/host/net-fetch) against curl on the same
file, as MB/s and their ratio, and the TCP connection set-up time (median of 100).
`net_bench.py -- CMD...` runs CMD inside the same network instead (for outside timers)."""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "net"))
os.environ.setdefault("VESK_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "host"))
import netns  # noqa: E402

netns.enter_namespace()
SIZE = 256 * 1024
URL = "http://10.77.0.1:8080/blob.bin"

with netns.Network() as net:
    net.put("blob.bin", os.urandom(SIZE))
    if "--" in sys.argv:
        cmd = sys.argv[sys.argv.index("--") + 1:]
        sys.exit(subprocess.run(cmd, env=dict(os.environ, VESK_TAP="vtap0"), cwd=net.dir).returncode)

    ours = []
    for _ in range(5):
        out = net.run("net-fetch", ["10.77.0.1", "8080", "/blob.bin", "got.bin"]).stdout.decode()
        line = out.strip().split("\n")[-1]
        if line.startswith("complete:"):
            ours.append(int(line.split()[4]) / 1e6)
    theirs = []
    for _ in range(5):
        w = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{time_namelookup} %{time_total}", URL],
                           check=True, capture_output=True).stdout.decode().split()
        theirs.append(float(w[1]) - float(w[0]))  # connect to close, like the stack's figure
    a, b = statistics.median(ours), statistics.median(theirs)
    print(f"download 256 KiB: stack {SIZE / a / 1e6:.1f} MB/s, curl {SIZE / b / 1e6:.1f} MB/s, "
          f"stack/curl time ratio {a / b:.2f}")
    out = net.run("net-fetch", ["10.77.0.1", "8080", "--connects", "100"]).stdout.decode().split("\n")
    times = [int(x) for x in out if x.isdigit()]
    print(f"tcp connect: median {statistics.median(times)} us over {len(times)} of 100 connections")
