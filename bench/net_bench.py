"""Network figures over a TAP device in a private namespace (run as root):
- a 256 KiB download through the stack (build/host/net-fetch) against curl on the same
  file, as MB/s and their ratio, and the TCP connection set-up time (median of 100);
- 1 MB through a relay of our own with a 100 ms round trip, and with 5% of the frames
  lost both ways: the stack against curl (Linux in a namespace of its own behind the
  same kind of relay), as seconds from connect to close and their ratio, and how many
  fetches completed (every fetch must complete or say why).
`net_bench.py --only stack|curl --case delay|loss` runs one relayed fetch of each kind
and nothing else (for outside timers); `net_bench.py -- CMD...` runs CMD inside the same
network instead."""
import os
import random
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "net"))
os.environ.setdefault("VESK_BUILD", os.path.join(HERE, "..", "build", "host"))
import netns  # noqa: E402
from relay import Relay  # noqa: E402

netns.enter_namespace()
SIZE = 256 * 1024
BIG = 1 << 20
URL = "http://10.77.0.1:8080/blob.bin"


def random_loss(share, seed):
    """A drop rule losing each frame either way with the chance `share`, repeatable by seed."""
    rng = random.Random(seed)
    return lambda direction, frame, index: rng.random() < share


# The relay's settings for each case, from a run's seed.
CASES = {"delay": lambda seed: {"delay_ms": 50}, "loss": lambda seed: {"drop": random_loss(0.05, seed)}}
RUNS = 5


def stack_fetch(net, tap, path):
    """Seconds from connect to close, or the stack's own line when it did not complete."""
    out = net.run("net-fetch", ["10.77.0.1", "8080", path, "got.bin"], tap=tap).stdout.decode()
    line = out.strip().split("\n")[-1]
    if line.startswith("complete:") and os.path.getsize(os.path.join(net.dir, "got.bin")) > BIG:
        return int(line.split()[4]) / 1e6
    return line


def curl_fetch(relay, url):
    w = relay.run(["curl", "-s", "-o", "/dev/null", "-m", "60", "-w", "%{time_connect} %{time_total} %{size_download}",
                   url], capture_output=True).stdout.decode().split()
    if len(w) == 3 and int(w[2]) == BIG:
        return float(w[1])  # from the connect (no name to look up) to the close, as the stack's figure
    return "curl failed"


def relayed(net, case, seed, only=None):
    """One relayed fetch of 1 MB per side (or the one side asked for)."""
    result = {}
    if only in (None, "stack"):
        relay = Relay.for_tap("vrs", "vtaps", **CASES[case](seed))
        result["stack"] = stack_fetch(net, "vtaps", "/big.bin")
        relay.close()
    if only in (None, "curl"):
        relay = Relay.for_namespace("vrc", "10.77.0.200", **CASES[case](seed))
        result["curl"] = curl_fetch(relay, "http://10.77.0.1:8080/big.bin")
        relay.close()
    return result


with netns.Network() as net:
    net.put("blob.bin", os.urandom(SIZE))
    net.put("big.bin", os.urandom(BIG))
    if "--" in sys.argv:
        cmd = sys.argv[sys.argv.index("--") + 1:]
        sys.exit(subprocess.run(cmd, env=dict(os.environ, VESK_TAP="vtap0"), cwd=net.dir).returncode)
    if "--only" in sys.argv:
        side, case = sys.argv[sys.argv.index("--only") + 1], sys.argv[sys.argv.index("--case") + 1]
        got = relayed(net, case, 1, only=side)[side]
        print(f"{side} {case}: {got if isinstance(got, str) else f'{got:.2f} s'}")
        sys.exit(0 if not isinstance(got, str) else 1)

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

    for case in CASES:
        runs = [relayed(net, case, seed) for seed in range(1, RUNS + 1)]
        line = f"1 MB, {'100 ms round trip' if case == 'delay' else '5% loss both ways'}:"
        medians = {}
        for side in ("stack", "curl"):
            done = [r[side] for r in runs if not isinstance(r[side], str)]
            why = sorted({r[side] for r in runs if isinstance(r[side], str)})
            medians[side] = statistics.median(done) if done else None
            figure = f"median {medians[side]:.2f} s" if done else "no figure"
            line += f" {side} {figure} ({len(done)} of {RUNS} complete{'; ' + ', '.join(why) if why else ''}),"
        if medians["stack"] and medians["curl"]:
            line += f" stack/curl time ratio {medians['stack'] / medians['curl']:.1f}"
        print(line.rstrip(","))
