"""build/host/veskdev run headless on a copy of a fixture project up to a frame: the
runner the play tests share, and the comparison of a drawn frame with a reviewed PNG
(VESK_UPDATE_REFS=1 writes the reference instead; look at it before committing). On a
difference the drawn frame goes to VESK_ARTIFACTS (default /tmp)."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

from qemu import differing_pixels, read_png

SOURCE = os.environ["VESK_SOURCE"]
VESKDEV = os.path.join(os.environ.get("VESK_BUILD") or os.path.join(SOURCE, "build", "host"), "veskdev")
# The projects of the image's play self-test.
PLAY_FIXTURE = os.path.join(SOURCE, "tests", "editor", "play_fixture")


def require_veskdev():
    if not os.access(VESKDEV, os.X_OK):
        sys.exit(f"{VESKDEV} is missing: run scripts/build.sh")


def fixture_copy(fixture, name, under=""):
    """A temporary folder holding a copy of the folder `fixture` as under/name, removed
    when the test ends; every run from it starts from the project's files."""
    folder = tempfile.mkdtemp(prefix="vesk-fixture-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    shutil.copytree(fixture, os.path.join(folder, under, name))
    return folder


def play_args(project):
    """The options of play_fixture/<project>/play.args, which the image's self-test reads too."""
    with open(os.path.join(PLAY_FIXTURE, project, "play.args")) as f:
        return f.read().split()


def typed_ahead(keys):
    """A file holding `keys`, for veskdev's stdin (its serial line): every key is there
    from the first frame on. A pipe written after the start would land them in whatever
    frame the writer happened to reach, or after the shot."""
    f = tempfile.TemporaryFile()
    f.write(keys)
    f.seek(0)
    return f


def shot(folder, project, frame, size, options=(), play=True, name="screen", keys=None):
    """veskdev --project PROJECT [--play] OPTIONS --shot FRAME run in `folder` at the
    size (w, h), with the bytes `keys` on the serial line (stdin); the path of the
    frame's PNG."""
    w, h = size
    with typed_ahead(keys or b"") as typed:
        subprocess.run([VESKDEV, "--size", f"{w}x{h}", "--project", project, *(["--play"] if play else []),
                        *options, "--shot", str(frame), "--name", name], cwd=folder, stdin=typed, check=True,
                       env={**os.environ, "VESK_HEADLESS": "1"}, timeout=120)
    return os.path.join(folder, name + ".png")


def matches_reference(drawn, ref):
    """Up to five differing pixels of the PNG `drawn` against the PNG `ref` (empty when
    equal, and when VESK_UPDATE_REFS=1 wrote `ref` from it)."""
    if os.environ.get("VESK_UPDATE_REFS") == "1":
        shutil.copyfile(drawn, ref)
        return []
    assert os.path.exists(ref), f"no reference {ref} (VESK_UPDATE_REFS=1 writes it)"
    bad = differing_pixels(read_png(drawn), read_png(ref))
    if bad:
        kept = os.path.join(os.environ.get("VESK_ARTIFACTS", "/tmp"), os.path.basename(ref))
        shutil.copyfile(drawn, kept)
        bad.append(f"drawn: {kept}")
    return bad
