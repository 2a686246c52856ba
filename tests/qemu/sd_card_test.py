"""The image and the SD card: with no card it stays unmounted; on a host-made card it
mounts and reads the same tree as the host tool, writes files that the host tool reads
back after QEMU exits, and formats a card whose veskfs area is blank."""
import atexit
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

TOOL = os.path.join(os.environ.get("VESK_BUILD", "build/host"), "veskfs-tool")
work = tempfile.mkdtemp(prefix="vesk-sd-")
atexit.register(shutil.rmtree, work, ignore_errors=True)


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())
    return r.stdout


def tree_in_image(img):
    """Boots with the card and returns the tree the image prints (and the whole transcript)."""
    with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={img}"]) as q:
        q.read_until("veskos ready\n")
        q.send("selftest sd\r")
        out = q.read_until("selftest sd done\n", timeout=300)
    assert "tree:\n" in out, out
    return out.split("tree:\n", 1)[1].split("end of tree\n", 1)[0], out


# Without a card the controller reports it and storage stays unmounted.
with Qemu() as q:
    q.read_until("veskos ready\n")
    q.send("selftest sd\r")
    out = q.read_until("selftest sd done\n", timeout=300)
    assert "  CMD55 failed: no card answering\n" in out, out
    assert "storage: no SD card -- files are read-only from the image\n" in out, out

# A host-made card: its files list and read the same in the image.
img = os.path.join(work, "card.img")
tool("mkimage", img, "128")
rng = random.Random(7)
big = bytes(rng.getrandbits(8) for _ in range(600000))  # a two-level chunked file
tool("put", img, "docs/readme.txt", data=b"made on the host\n")
tool("put", img, "docs/deep/er/big.bin", data=big)
tool("put", img, "VBIG-looking", data=b"VBIG\x05\x00\x00\x00 not an index")
host_tree = tool("tree", img).decode()
image_tree, out = tree_in_image(img)
assert "storage: veskfs mounted (sector 34816)" in out, out
assert image_tree == host_tree, (image_tree, host_tree)
assert "docs/deep/er/big.bin 600000 " in image_tree

# A write from the image reads back on the host.
with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={img}"]) as q:
    q.read_until("veskos ready\n")
    q.send("selftest sdwrite\r")
    out = q.read_until("selftest sdwrite done\n", timeout=300)
    assert "sdwrite: ok" in out, out
assert tool("cat", img, "home/vesk/Documents/from-image.txt") == b"written in the image\n"
assert tool("cat", img, "home/vesk/Documents/pattern.bin") == bytes((i * 31 + i // 251) & 255 for i in range(10000))
assert tool("cat", img, "docs/deep/er/big.bin") == big

# A card whose veskfs area is blank is formatted with the default home.
blank = os.path.join(work, "blank.img")
tool("mkimage", blank, "128", "--unformatted")
image_tree, out = tree_in_image(blank)
assert "storage: formatted veskfs after the partitions (sector 34816)" in out, out
assert "home/vesk/Documents/Welcome.txt 350 " in image_tree, image_tree
assert "home/vesk/3D Models/\n" in image_tree
assert tool("tree", blank).decode() == image_tree
print("4 passed, 0 failed")
