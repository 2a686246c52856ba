"""A clone in an empty folder, with nothing beside it, configures both targets and
generates its tables: the build reads nothing outside the repository. Every source of
both targets compiles with -Werror, so a build that succeeds printed no warning; the
fuzz build compiles only the layers its targets link, each file once."""
import json
import os
import subprocess
import sys
import tempfile

src = os.environ["VESK_SOURCE"]
for tool in ("git", "cmake", "ninja", "aarch64-linux-gnu-g++", "clang++"):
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
        commands = json.load(open(os.path.join(build, "compile_commands.json")))
        loud = [c["file"] for c in commands if "-Werror" not in c["command"].split()]
        assert commands and not loud, f"{name}: compiled without -Werror: {loud[:5]}"
        # Each source once: a second compile of a file is a second library of the tree.
        files = [c["file"] for c in commands]
        twice = sorted({f for f in files if files.count(f) > 1})
        assert not twice, f"{name}: compiled more than once: {twice[:5]}"

    # The fuzz build (clang when the machine has it, as the test command makes it) holds
    # the fuzz targets and the layers they link. Its core, which every target links, holds
    # nothing of rt/, modes/, desktop/, editor/: those go into a library of their own that
    # only the targets including them link, and only while some target does.
    build = os.path.join(repo, "build", "fuzz")
    r = subprocess.run(["cmake", "-S", repo, "-B", build, "-G", "Ninja", "-DVESK_TARGET=host",
                        "-DVESK_FUZZ=ON"], capture_output=True, text=True, cwd=repo,
                       env={**os.environ, "CC": "clang", "CXX": "clang++"})
    assert r.returncode == 0, f"fuzz configure failed:\n{r.stdout}\n{r.stderr}"
    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    files = [os.path.relpath(c["file"], repo) for c in commands]
    upper = ("rt", "modes", "desktop", "editor")
    above = [f for f, c in zip(files, commands) if f.split("/")[0] in upper]
    in_core = [f for f, c in zip(files, commands) if f.split("/")[0] in upper and "/vesk_fuzzcore.dir/" in c["command"]]
    assert not in_core, f"fuzz core compiles layers most targets do not link: {in_core[:5]}"
    outside = [f for f, c in zip(files, commands) if f.split("/")[0] in upper and "/vesk_fuzzgame.dir/" not in c["command"]]
    assert not outside, f"fuzz build compiles upper layers outside their library: {outside[:5]}"
    fuzz_dir = os.path.join(repo, "tests", "fuzz")
    users = [n for n in os.listdir(fuzz_dir) if n.endswith("_fuzz.cpp") and any(
        line.startswith(tuple(f'#include "{d}/' for d in upper)) for line in open(os.path.join(fuzz_dir, n)))]
    assert not above or users, "fuzz build compiles upper layers that no target includes"
    assert len(files) == len(set(files)), "fuzz build compiles a file twice"
    assert all("-Werror" in c["command"].split() for c in commands), "fuzz build without -Werror"
    assert any(f.startswith("tests/fuzz/") for f in files) and any(f.startswith("net/") for f in files)
print("1 passed, 0 failed")
