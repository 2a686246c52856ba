"""TLS figures with this client on the network stack over a TAP device in a private
namespace (run as root): build/host/bench_tls tap, whose server listens on the bridge
that dnsmasq names web.test. `tls_tap.py -- CMD...` runs CMD inside the same network
instead (for outside timers)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "net"))
os.environ.setdefault("VESK_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "host"))
import netns  # noqa: E402

netns.enter_namespace()

with netns.Network() as net:
    env = dict(os.environ, VESK_TAP="vtap0")
    cmd = [os.path.join(netns.BUILD, "bench_tls"), "tap"]
    if "--" in sys.argv:
        cmd = sys.argv[sys.argv.index("--") + 1:]
    sys.exit(subprocess.run(cmd, env=env, cwd=net.dir).returncode)
