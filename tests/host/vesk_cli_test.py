"""build/host/vesk's command line: help, version and wrong use with their streams and exit
statuses, and the program window shown only when a display is there and not refused."""
import os
import pathlib
import subprocess
import sys
import tempfile

VESK = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve() / "vesk"
if not VESK.exists():
    sys.exit(f"{VESK} is missing: run scripts/build.sh")

BASE_ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VESK_HEADLESS")}


def vesk(*args, env=None, cwd=None):
    r = subprocess.run([str(VESK), *args], capture_output=True, text=True, timeout=120,
                       env={**BASE_ENV, **(env or {})}, cwd=cwd)
    return r.returncode, r.stdout, r.stderr


usage = vesk("--help")[1]
assert usage.startswith("usage: vesk"), usage
for word in ("run", "eval", "demo", "--help", "--version", "--headless"):
    assert word in usage, (word, usage)

# (arguments, exit status, usage on stdout, usage on stderr)
CASES = [
    (["--help"], 0, True, False),
    (["-h"], 0, True, False),
    ([], 2, False, True),
    (["bogus"], 2, False, True),
    (["run"], 2, False, True),
    (["eval"], 2, False, True),
    (["eval", "a", "b"], 2, False, True),
    (["demo", "extra"], 2, False, True),
    (["--help", "run"], 2, False, True),
    (["--headless"], 2, False, True),
]
for args, status, on_out, on_err in CASES:
    code, out, err = vesk(*args)
    assert code == status, (args, code)
    assert (out == usage) == on_out and (err == usage) == on_err, (args, out, err)

# The version as other language runners answer it: one line on stdout; extra words are wrong use.
assert vesk("--version") == (0, "vesk 2030.1\n", ""), vesk("--version")
assert vesk("--version", "x")[0] == 2

# A program's window: SDL's dummy video driver stands in for a display. The SDL
# window attaches a keyboard and mouse, which the program sees in os_info.
PROGRAM = """bind main = do {
    print(os_info("mouse"), "/")
    open_window(320, 200, "w")
    present()
    print(os_info("mouse"))
}
"""
SHOWN, HEADLESS = "none/USB mouse", "none/none"
DISPLAY = {"DISPLAY": ":99", "SDL_VIDEODRIVER": "dummy"}
WINDOW_CASES = [
    ([], DISPLAY, SHOWN),
    ([], {}, HEADLESS),
    (["--headless"], DISPLAY, HEADLESS),
    ([], {**DISPLAY, "VESK_HEADLESS": "1"}, HEADLESS),
    ([], {**DISPLAY, "VESK_HEADLESS": "0"}, SHOWN),
]
with tempfile.TemporaryDirectory() as d:
    pathlib.Path(d, "win.vesk").write_text(PROGRAM)
    for opts, env, want in WINDOW_CASES:
        code, out, err = vesk(*opts, "run", "win.vesk", env=env, cwd=d)
        assert (code, out.replace("\n", "")) == (0, want), (opts, env, code, out, err)
print("1 passed, 0 failed")
