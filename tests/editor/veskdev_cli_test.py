"""build/host/veskdev: the editor on the host. --shot ends the run and writes
<name>.png at the --size asked for; files named on the command line are read through
the file layer, relative to the current folder or not; stdin bytes are serial keys;
--version, unknown options, values of no use and unopenable files answer as a host
command does; headless with no --shot it says how it ends."""
import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile

build = os.environ.get("VESK_BUILD") or os.path.join(os.environ["VESK_SOURCE"], "build", "host")
veskdev = os.path.join(build, "veskdev")
if not os.access(veskdev, os.X_OK):
    sys.exit(f"{veskdev} is missing: run scripts/build.sh")
env = {**os.environ, "VESK_HEADLESS": "1"}
sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import read_png  # noqa: E402


def run(folder, *args, keys=b""):
    return subprocess.run([veskdev, *args], cwd=folder, input=keys, capture_output=True, env=env, timeout=120)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


passed = 0
folder = tempfile.mkdtemp(prefix="vesk-veskdev-")
atexit.register(shutil.rmtree, folder, ignore_errors=True)
r = run(folder, "--shot", "2")
assert r.returncode == 0, r.stderr
assert png_size(os.path.join(folder, "veskdev.png")) == (1360, 820)
passed += 1

r = run(folder, "--size", "800x600", "--shot", "1", "--name", "small")
assert png_size(os.path.join(folder, "small.png")) == (800, 600)
passed += 1

# A project beside the command: its start scene opens (the title in the menu bar is
# not checked here, the editor tests do); an unreadable one still starts the editor.
os.makedirs(os.path.join(folder, "game", "scenes"))
with open(os.path.join(folder, "game", "veskdev.toml"), "w") as f:
    f.write("name=Game\nstart=scenes/a.vscene\n")
with open(os.path.join(folder, "game", "scenes", "a.vscene"), "w") as f:
    f.write("veskdev-scene|v=1\nscene|name=Alpha|kind=2d\n")
a = run(folder, "--project", "game", "--shot", "2", "--name", "project")
b = run(folder, "--shot", "2", "--name", "plain")
assert a.returncode == 0 and b.returncode == 0
assert open(os.path.join(folder, "project.png"), "rb").read() != open(os.path.join(folder, "plain.png"), "rb").read()
passed += 1

# Headless with no frame to end at, the editor says once how it ends; Ctrl+Q on stdin
# ends it.
HEADLESS = ("veskdev: no display (or VESK_HEADLESS), so no window opens: the editor runs until Ctrl-C (or, out\n"
            "  of play, Ctrl+Q on stdin); --shot N draws N frames, writes veskdev.png and ends\n")
r = run(folder, keys=b"\x11")
assert (r.returncode, r.stderr.decode()) == (0, HEADLESS), r.stderr
passed += 1

# As a host command: the version, a mistyped option, a scene named absolutely or with
# "..", and files that do not open. (working folder, arguments, status, stdout, stderr,
# the frame it must equal or "" for none)
usage = run(folder, "--help").stdout.decode()
assert usage.startswith("usage: veskdev"), usage
scene = os.path.join(folder, "game", "scenes", "a.vscene")
os.makedirs(os.path.join(folder, "elsewhere"))
with open(os.path.join(folder, "bad.vscene"), "w") as f:
    f.write("hello, not a scene\n")
with open(os.path.join(folder, "game", "scenes", "b.vscene"), "w") as f:
    f.write("veskdev-scene|v=1\nscene|name=Beta|kind=3d\nnode|id=1|kind=box|name=Crate\n")
# Links to the project from a folder beside it, to a relative and an absolute target.
os.symlink("../game", os.path.join(folder, "elsewhere", "linkrel"))
os.symlink(os.path.join(folder, "game"), os.path.join(folder, "elsewhere", "linkabs"))
os.makedirs(os.path.join(folder, "empty"))
open(os.path.join(folder, "empty", "veskdev.toml"), "w").close()
elsewhere = os.path.join(folder, "elsewhere")
shot = ["--size", "640x480", "--shot", "2", "--name"]
# A project that lists its scenes, so that opening one of them adds nothing; links to
# its project file, by that name and by another; a project whose start scene climbs out
# of its folder. Runs from inside a project write their picture beside the others, in
# folder, never into the project, whose asset list would show it.
game = os.path.join(folder, "game")
os.makedirs(os.path.join(folder, "full", "scenes"))
with open(os.path.join(folder, "full", "veskdev.toml"), "w") as f:
    f.write("name=Full\nstart=scenes/a.vscene\nscene=scenes/a.vscene\nscene=scenes/b.vscene\n")
for name in ("a.vscene", "b.vscene"):
    shutil.copy(os.path.join(game, "scenes", name), os.path.join(folder, "full", "scenes", name))
full_b = os.path.join(folder, "full", "scenes", "b.vscene")
linkfile = os.path.join(folder, "linkfile")
os.makedirs(linkfile)
os.symlink("../full/veskdev.toml", os.path.join(linkfile, "veskdev.toml"))
os.symlink(os.path.join(folder, "full", "veskdev.toml"), os.path.join(linkfile, "breaker.toml"))
sneaky = os.path.join(folder, "sneaky")
os.makedirs(sneaky)
with open(os.path.join(sneaky, "veskdev.toml"), "w") as f:
    f.write("name=Sneaky\nstart=../game/scenes/b.vscene\n")
here_shot = lambda name: [*shot, os.path.join(folder, name)]  # noqa: E731
CASES = [
    (folder, ["--version"], 0, "veskdev 2030.1\n", "", ""),
    (folder, ["--bogus", "--shot", "2"], 2, "", "veskdev: unknown option --bogus\n" + usage, ""),
    (folder, ["--shot", "2", "-x"], 2, "", "veskdev: unknown option -x\n" + usage, ""),
    # A value missing or of no use: a headless editor would otherwise never end.
    (folder, ["--project"], 2, "", "veskdev: --project needs a value\n" + usage, ""),
    (folder, ["--size"], 2, "", "veskdev: --size needs a value\n" + usage, ""),
    (folder, ["--shot"], 2, "", "veskdev: --shot needs a value\n" + usage, ""),
    (folder, ["--project", "--shot", "2"], 2, "", "veskdev: --project needs a value\n" + usage, ""),
    (folder, ["--size", "800", "--shot", "2"], 2, "", "veskdev: --size 800 is not WIDTHxHEIGHT\n" + usage, ""),
    (folder, ["--shot", "two"], 2, "", "veskdev: --shot two is not a number\n" + usage, ""),
    # Numbers the editor would take, of no use here: a frame that never comes, a time
    # before the start, a seed that is no seed.
    *[(folder, [*args, "--shot", "2"], 2, "", f"veskdev: {' '.join(args)} {why}\n" + usage, "") for args, why in [
        (["--shot", "0"], "is not a frame count of 1 or more: the run would never end"),
        (["--shot", "-5"], "is not a frame count of 1 or more: the run would never end"),
        (["--shot", "2.5"], "is not a frame count of 1 or more: the run would never end"),
        (["--shot", "inf"], "is not a number"),
        (["--time", "-1"], "is before the start of the timeline (0 seconds)"),
        (["--time", "nan"], "is not a number"),
        (["--seed", "-5"], "is not a whole number of 0 or more"),
        (["--seed", "1.5"], "is not a whole number of 0 or more"),
        (["--size", "infx600"], "is not WIDTHxHEIGHT"),
        # Past 2^53 the frame counter no longer moves.
        (["--shot", "1e300"], "is above the last frame a run reaches, 9007199254740992: the run would never end"),
        (["--shot", "9007199254740994"],
         "is above the last frame a run reaches, 9007199254740992: the run would never end"),
    ]],
    # A picture that cannot be written is said, and the run ends with 1.
    (folder, ["--shot", "1", "--name", "no/such/dir/x"], 1, "", "veskdev: could not write no/such/dir/x.png\n", ""),
    # Sizes past the largest window, and tabs that are none of the dock's, say what is used.
    (folder, ["--size", "99999x99999", "--shot", "1", "--name", "huge"], 0, "",
     "veskdev: --size 99999x99999 is above the largest window, 5120x2880; the window is 5120x2880\n", ""),
    (folder, ["--size", "100x99999", "--shot", "1", "--name", "tall"], 0, "",
     "veskdev: --size 100x99999 is below the smallest window and above the largest window, 5120x2880;"
     " the window is 640x2880\n", ""),
    (folder, ["--tab", "4", *shot, "tab4"], 0, "", "", ""),
    (folder, ["--tab", "99", *shot, "tab99"], 0, "",
     "veskdev: --tab 99 is none of the dock's tabs 0 to 4; it shows the console (4)\n", ""),
    (folder, ["--tab", "-1", *shot, "tabneg"], 0, "",
     "veskdev: --tab -1 is none of the dock's tabs 0 to 4; it shows the console (4)\n", ""),
    (folder, ["--size", "300x200", "--shot", "1", "--name", "tiny"], 0, "",
     "veskdev: --size 300x200 is below the smallest window; the window is 640x480\n", ""),
    (folder, ["game/scenes/a.vscene", *shot, "rel"], 0, "", "", ""),
    (folder, [scene, *shot, "abs"], 0, "", "", "rel"),
    (os.path.join(folder, "elsewhere"), ["../game/scenes/a.vscene", *shot, "up"], 0, "", "", "rel"),
    (folder, ["--project", "game", *shot, "proj"], 0, "", "", ""),
    (folder, [os.path.join(folder, "game", "veskdev.toml"), *shot, "projabs"], 0, "", "", "proj"),
    (folder, [*shot, "start"], 0, "", "", ""),
    (folder, ["bad.vscene", *shot, "bad"], 0, "", "veskdev: Could not read bad.vscene (not a scene file)\n", "start"),
    (folder, ["missing.vscene", *shot, "missing"], 0, "",
     "veskdev: cannot open missing.vscene: No such file or directory\n", "start"),
    # A project that does not open leaves the editor on the starter scene and the run
    # ends with 1.
    (folder, ["--project", "nothere", *shot, "noproj"], 1, "",
     "veskdev: cannot open nothere: No such file or directory\n", "start"),
    (folder, ["--project", "empty", *shot, "emptyproj"], 1, "",
     "veskdev: Not a VeskDev project: empty (the file is empty)\n", "start"),
    # A link named from the current folder opens the project it leads to.
    (elsewhere, ["--project", "linkrel", *shot, "linkrel"], 0, "", "", "proj"),
    (elsewhere, ["--project", "linkabs", *shot, "linkabs"], 0, "", "", "proj"),
    (folder, ["--project", os.path.join(elsewhere, "linkrel"), *shot, "linkrel_abs"], 0, "", "", "proj"),
    # --scene is looked for once, in the project's folder.
    (folder, ["--project", "game", "--scene", "scenes/b.vscene", *shot, "projb"], 0, "", "", ""),
    (elsewhere, ["--project", "linkrel", "--scene", "scenes/b.vscene", *shot, "linkb"], 0, "", "", "projb"),
    (folder, ["--project", "game", "--scene", "game/scenes/b.vscene", *shot, "projnob"], 0, "",
     "veskdev: Could not read game/game/scenes/b.vscene\n", "proj"),
    # From inside a project, a ".." that comes back into it: the file layer's root is the
    # current folder, where a typed ".." would stop.
    (game, ["--project", ".", *here_shot("projhere")], 0, "", "", ""),
    (game, ["--project", "../game", *here_shot("projup")], 0, "", "", "projhere"),
    (game, ["veskdev.toml", *here_shot("projfile")], 0, "", "", "projhere"),
    (os.path.join(game, "scenes"), ["--project", "..", *here_shot("projparent")], 0, "", "", "projhere"),
    (game, ["../game/scenes/a.vscene", *here_shot("upin")], 0, "", "", "rel"),
    # The project's own names stay inside the root all the same.
    (sneaky, ["--project", ".", *here_shot("sneakyhere")], 0, "", "", ""),
    (sneaky, ["--project", "../sneaky", *here_shot("sneakyup")], 0, "", "", "sneakyhere"),
    # An absolute --scene inside the project is the project's scene: no second entry, no
    # project file to write.
    (folder, ["--project", "full", *shot, "full"], 0, "", "", ""),
    (folder, ["--project", "full", "--scene", "scenes/b.vscene", *shot, "fullb"], 0, "", "", ""),
    (folder, ["--project", "full", "--scene", full_b, *shot, "fullbabs"], 0, "", "", "fullb"),
    # A link to the project file opens the project where the file really is.
    (folder, ["linkfile/veskdev.toml", *shot, "linkfile"], 0, "", "", "full"),
    (linkfile, ["--project", "breaker.toml", *here_shot("linkname")], 0, "", "", "full"),
    (folder, ["linkfile/veskdev.toml", "--scene", full_b, *shot, "linkfileb"], 0, "", "", "fullb"),
]


def same_frame(a, b):
    """The two frames agree above the status bar, whose frame time varies."""
    (aw, ah, ap), (bw, bh, bp) = read_png(a), read_png(b)
    return (aw, ah) == (bw, bh) and all(ap(x, y) == bp(x, y) for y in range(ah - 24) for x in range(aw))


for cwd, args, status, out, err, same_as in CASES:
    r = run(cwd, *args)
    got = (r.returncode, r.stdout.decode(), r.stderr.decode())
    assert got == (status, out, err), (args, got)
    if same_as:
        assert same_frame(os.path.join(cwd, args[-1] + ".png"), os.path.join(folder, same_as + ".png")), args
    passed += 1
assert png_size(os.path.join(folder, "tiny.png")) == (640, 480)
assert png_size(os.path.join(folder, "huge.png")) == (5120, 2880)
assert png_size(os.path.join(folder, "tall.png")) == (640, 2880)
# The frames compared show what was opened: the scene, the project, the starter scene.
for a, b in (("rel", "start"), ("proj", "start"), ("proj", "rel"), ("projb", "proj"), ("projhere", "start"),
             ("full", "start"), ("fullb", "full")):
    assert not same_frame(os.path.join(folder, a + ".png"), os.path.join(folder, b + ".png")), (a, b)
print(f"{passed} passed, 0 failed")
