"""The console's storage commands on host-made SD cards: `sd` mounts and `ls`/`cat` read
the card (the hints before it name `sd`); `sd format` puts veskfs on a card whose area
is blank and `veskfu install` then gets past its storage check. The Pi 3 model has no
wired port: `veskfu sync` and `veskfu install` say so."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

TOOL = os.path.join(os.environ.get("VESK_BUILD", "build/host"), "veskfs-tool")
work = tempfile.mkdtemp(prefix="vesk-shell-sd-")
atexit.register(shutil.rmtree, work, ignore_errors=True)


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())
    return r.stdout


card = os.path.join(work, "card.img")
tool("mkimage", card, "128")
tool("put", card, "docs/readme.txt", data=b"made on the host\n")
with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={card}"]) as q:
    q.boot()
    # Not mounted yet: the hints name `sd`, which mounts the card with its files.
    hint = ": no SD card is mounted -- `sd` mounts it; until then only the image's own files are here\n"
    for line, want in (("ls docs", "(empty or no such folder)\nls" + hint),
                       ("vesk run docs/x.vesk", "vesk run: cannot find 'docs/x.vesk'\nvesk run" + hint),
                       ('vesk eval bind main = do { println(write_file("docs/n.txt", "x")) }',
                        "write_file" + hint + "false\n")):
        out = q.command(line)
        assert out == want, (line, out)
    assert q.command("veskfu install tetris") == ("veskfu: storage first -- `sd` mounts the card (`sd format` makes "
                                                  "a new, empty veskfs, erasing what the card holds)\n")
    out = q.command("sd", timeout=300)
    assert "storage: veskfs mounted" in out, out
    assert q.command("ls docs") == "readme.txt  17\n"
    assert q.command("cat docs/readme.txt") == "made on the host\n\n"

blank = os.path.join(work, "blank.img")
tool("mkimage", blank, "128", "--unformatted")
with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={blank}"]) as q:
    q.boot()
    out = q.command("sd format", timeout=300)
    assert out.endswith("storage: veskfs formatted after the partitions\n"), out
    out = q.command("veskfu install tetris", timeout=300)
    assert out.startswith("veskfu: resolving tetris ...\n"), out
    # This board has no wired port: said as it is, not as a registry that did not answer.
    assert out.endswith("\nveskfu: no network: the wired port is not up\n"), out
    out = q.command("veskfu sync", timeout=300)
    assert out.endswith(" (HTTPS)...\nveskfu: no network: the wired port is not up\n"), out
    assert q.command("veskfu list") == ("veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' "
                                        "for installed)\n")
assert "home/vesk/Documents/Welcome.txt" in tool("tree", blank).decode()
print("2 passed, 0 failed")
