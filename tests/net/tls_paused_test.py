"""The live TLS test that types commands into openssl s_server holds while the server is
paused again and again: every child of the test binary is stopped 400 ms at a time,
with 50 ms to run between, as a loaded machine may treat it. A line typed after a fixed
wait, instead of after the server acted on the one before, goes wrong here."""
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

build = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve()
binary = build / "test_net"
if not binary.exists():
    sys.exit(f"{binary} is missing: run scripts/build.sh")


def children(pid):
    kids = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                kids += [int(k) for k in f.read().split()]
        except OSError:
            pass  # the thread ended
    return kids


def signal_all(pids, sig):
    for pid in pids:
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass


log = tempfile.TemporaryFile()  # read at the end: a pipe could fill and stall the test
test = subprocess.Popen([str(binary), "--gtest_filter=TlsLive.KeyUpdateMidAnswerKeepsTheAnswerWhole"], stdout=log, stderr=subprocess.STDOUT)
deadline = time.monotonic() + 600
stopped = []
try:
    while test.poll() is None and time.monotonic() < deadline:
        stopped = children(test.pid)
        signal_all(stopped, signal.SIGSTOP)
        time.sleep(0.4)
        signal_all(stopped, signal.SIGCONT)
        stopped = []
        time.sleep(0.05)
finally:
    signal_all(stopped, signal.SIGCONT)
    if test.poll() is None:
        test.kill()
test.wait()
log.seek(0)
out = log.read().decode(errors="replace")
assert test.returncode == 0, out[-4000:]
assert "FAILED" not in out and "[  PASSED  ]" in out, out[-2000:]
print("1 passed, 0 failed")
