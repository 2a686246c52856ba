"""A clone in an empty folder, with nothing beside it, configures both targets and
generates its tables: the build reads nothing outside the repository."""
import os
import subprocess
import sys
import tempfile

src = os.environ["VESK_SOURCE"]
for tool in ("git", "cmake", "ninja", "aarch64-linux-gnu-g++"):
    if subprocess.run(["which", tool], capture_output=True).returncode != 0:
        sys.exit(f"{tool} is missing: run scripts/setup.sh")

with tempfile.TemporaryDirectory(prefix="vesk-clone-") as top:
    repo = os.path.join(top, "veskos")
    subprocess.run(["git", "clone", "-q", src, repo], check=True)
    configs = {
        "host": ["-DVESK_TARGET=host"],
        "rpi": ["-DVESK_TARGET=rpi", "-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-rpi.cmake"],
    }
    for name, args in configs.items():
        build = os.path.join(repo, "build", name)
        r = subprocess.run(["cmake", "-S", repo, "-B", build, "-G", "Ninja", *args],
                           capture_output=True, text=True, cwd=repo)
        assert r.returncode == 0, f"{name} configure failed:\n{r.stdout}\n{r.stderr}"
        r = subprocess.run(["ninja", "-C", build, "gen/font8x8.cpp"], capture_output=True, text=True)
        assert r.returncode == 0, f"{name}: glyph table not generated:\n{r.stdout}\n{r.stderr}"
        # Nothing in the build names a path beside the clone.
        ninja = open(os.path.join(build, "build.ninja")).read()
        outside = {w for w in ninja.replace("$ ", " ").split() if top in w and repo not in w}
        assert not outside, f"{name} build reads outside the clone: {sorted(outside)[:5]}"
print("1 passed, 0 failed")
