"""The certificate checks hold on a slow machine: the fixtures carry their own dates, so
the test passes however long openssl takes to make them. Here it runs on one CPU that a
busy loop shares. (Not at the lowest priority as well: on a shared machine the other
work on that CPU would then starve it for many minutes.)"""
import os
import pathlib
import shutil
import subprocess
import sys

build = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve()
binary = build / "test_crypto"
if not binary.exists():
    sys.exit(f"{binary} is missing: run scripts/build.sh")
for tool in ("taskset", "openssl"):
    if not shutil.which(tool):
        sys.exit(f"{tool} is missing: run scripts/setup.sh")

slow = ["taskset", "-c", "0"]
hog = subprocess.Popen([*slow, sys.executable, "-c", "while True: pass"])
try:
    r = subprocess.run([*slow, str(binary), "--gtest_filter=CertFixtures.*"],
                       capture_output=True, text=True, timeout=600)
finally:
    hog.kill()
    hog.wait()
assert r.returncode == 0, r.stdout[-4000:] + r.stderr[-2000:]
assert "[  PASSED  ] 1 test" in r.stdout, r.stdout[-2000:]
print("1 passed, 0 failed")
