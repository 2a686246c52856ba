"""Hostile programs run from the card under the console's `vesk run`: each outgrows
its heap budget through a builtin (a list that shares itself turned into text by
printing, a join, num_str, a store key; a map-like list of pairs; a shared long string)
and ends with the out-of-memory line and the prompt back, never a kernel panic. Then a
runaway loop with bytes typed ahead of Ctrl-C, at several sizes about the serial ring's:
Ctrl-C still ends it, drops them all, and the line typed after it runs."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

TOOL = os.path.join(os.environ.get("VESK_BUILD", "build/host"), "veskfs-tool")
work = tempfile.mkdtemp(prefix="vesk-runaway-")
atexit.register(shutil.rmtree, work, ignore_errors=True)

GROW = "bind i = 0 while i < 40 { bind l = [l, l] bind i = i + 1 }"
LIST = 'bind l = [1, 2.5, "x"]'
PROGRAMS = {
    "print": (LIST, "print(l)"),
    "join": (LIST, 'bind s = "list: " + l'),
    "numstr": (LIST, "bind s = num_str(l)"),
    "stset": (LIST, "st_set(l, 1)"),
    "map": ('bind l = [["key", 1e300], ["value", -5e-324]]', "print(l)"),
    "string": ('bind l = [str_replace("x", "x", "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy")]',
               'bind s = l + "!"'),
    "stkey": (LIST, "st_lpush(l, 1)"),
}
# Bytes typed ahead of the Ctrl-C that ends a runaway loop: from a little less than the
# serial ring holds to half as much again, so that the Ctrl-C comes at different points
# of the run's looks at its input.
TYPED_AHEAD = (4000, 4500, 5000, 5500, 6000)


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())


card = os.path.join(work, "card.img")
tool("mkimage", card, "128")
for name, (seed, use) in PROGRAMS.items():
    src = f'bind main = do {{\n{seed}\n{GROW}\n{use}\nprint("after")\n}}\n'
    tool("put", card, f"p/{name}.vesk", data=src.encode())

with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={card}"]) as q:
    q.boot()
    out = q.command("sd", timeout=300)
    assert "storage: veskfs mounted" in out, out
    for name in PROGRAMS:
        out = q.command(f"vesk run /p/{name}.vesk", timeout=300)
        assert out == "vesk run: out of memory\n", (name, out)
        out = q.command("vesk eval bind main = do { print(6 * 7) }")
        assert out == "42\n", (name, out)
    assert "KERNEL PANIC" not in q.text()

    # Ctrl-C drops everything typed before it, as a terminal's interrupt does; a line
    # typed after it, before the prompt is back, runs whole.
    for size in TYPED_AHEAD:
        start = len(q.text())
        q.send("vesk eval bind main = do { while true { } }\r")
        q.read_until_after(start, "while true { } }\n")
        q.send(b"a" * size + b"\x03" + b"vesk eval bind main = do { print(6 * 7) }\r")
        q.read_until_after(start, "vesk: interrupted\nveskos$ ", 60)
        q.read_until_after(start, "\n42\nveskos$ ", 60)
        # Bytes that found no room are said as a count only when the ring ran dry before
        # the Ctrl-C came; what follows the Ctrl-C is the next line alone.
        said_line = r"serial: \d+ typed bytes dropped \(input full\)\n"
        out = q.text()[start:]
        assert len(re.findall(said_line, out)) <= 1, (size, out)
        tail = out[out.index("vesk: interrupted\n"):]
        assert tail == ("vesk: interrupted\nveskos$ vesk eval bind main = do { print(6 * 7) }\n"
                        "42\nveskos$ "), (size, tail)
        assert "unknown command" not in out, (size, out)
print(f"{len(PROGRAMS) + len(TYPED_AHEAD)} passed, 0 failed")
