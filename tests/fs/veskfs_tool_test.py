"""veskfs-tool on image files: quiet mounts unless -v, --help, a damaged or cut card left
as it is (a look never writes), and a write that hits a limit of the card says which."""
import atexit
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

TOOL = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve() / "veskfs-tool"
work = pathlib.Path(tempfile.mkdtemp(prefix="vesk-tool-"))
atexit.register(shutil.rmtree, work, ignore_errors=True)  # its card images are 128 MiB each
BASE = 34816 * 512  # the image's veskfs area, after its 16 MiB FAT partition
DAMAGED = "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n"


def tool(*args, data=None):
    r = subprocess.run([str(TOOL), *map(str, args)], input=data, capture_output=True)
    return r.returncode, r.stdout.decode(errors="replace"), r.stderr.decode(errors="replace")


def check(what, got, want):
    if got != want:
        print(f"FAIL {what}: {got!r} != {want!r}")
        return 0
    return 1


def main():
    if not TOOL.exists():
        print(f"missing {TOOL}: build first (bash scripts/build.sh)")
        return 1
    img = work / "card.img"
    ok = total = 0

    def case(what, got, want):
        nonlocal ok, total
        total += 1
        ok += check(what, got, want)

    code, out, err = tool("--help")
    case("--help", (code, all(c in out for c in ("mkimage", "put", "mkdir", "ls", "tree", "cat", "-v"))), (0, True))
    case("mkimage", tool("mkimage", img, 128), (0, "", ""))
    case("put", tool("put", img, "docs/a.txt", data=b"Hello"), (0, "", ""))
    case("quiet ls", tool("ls", img, "docs"), (0, "a.txt 5\n", ""))
    code, out, err = tool("-v", "ls", img, "docs")
    case("-v ls", (code, out, err.endswith("storage: veskfs mounted (sector 34816)\n")), (0, "a.txt 5\n", True))

    # A zeroed first superblock sector: the journal still holds the last commit's, so the
    # card is read from it, said to be damaged, and nothing is written, by a look or a put.
    card = bytearray(img.read_bytes())
    damaged = bytearray(card)
    damaged[BASE:BASE + 512] = bytes(512)
    img.write_bytes(damaged)
    said = f"veskfs-tool: {img} is damaged: read-only\n"
    code, out, err = tool("-v", "ls", img, "docs")
    case("damaged superblock ls", (code, out, err.endswith(DAMAGED + said), img.read_bytes() == damaged),
         (0, "a.txt 5\n", True, True))
    case("damaged superblock put", (tool("put", img, "docs/x.txt", data=b"x"), img.read_bytes() == damaged),
         ((1, "", said + "veskfs-tool: writing docs/x.txt failed: the card is damaged and mounted read-only\n"), True))
    img.write_bytes(card)
    case("restored cat", tool("cat", img, "docs/a.txt"), (0, "Hello", ""))

    # The image cut to 64 MiB, every block of its files within: the cut is named, what
    # lies within reads, and the card stays as it is.
    cut = card[:64 << 20]
    img.write_bytes(cut)
    code, out, err = tool("-v", "ls", img, "docs")
    case("cut image ls", (code, out, err.endswith(
        "storage: veskfs mounted (sector 34816)\n"
        "storage: the card is smaller than the veskfs on it (the card ends at sector 131072, veskfs at 165888)"
        " -- veskfs is read-only, nothing is written to it\n" + said)), (0, "a.txt 5\n", True))
    case("cut image cat", tool("cat", img, "docs/a.txt"), (0, "Hello", said))
    case("cut image put", (tool("put", img, "docs/x.txt", data=b"x"), img.read_bytes() == cut),
         ((1, "", said + "veskfs-tool: writing docs/x.txt failed: the card is damaged and mounted read-only\n"), True))
    img.write_bytes(card)

    # One bit of the newest root's hash flipped (the history's second sector): every file
    # still reads, and neither a tree nor a cat writes to the card.
    damaged = bytearray(card)
    damaged[BASE + 321 * 512 + 40] ^= 1
    img.write_bytes(damaged)
    code, out, err = tool("tree", img)
    case("flipped root tree", (code, "docs/a.txt 5 " in out, err, img.read_bytes() == damaged), (0, True, said, True))
    case("flipped root cat", tool("cat", img, "docs/a.txt"), (0, "Hello", said))
    img.write_bytes(card)

    # A look at an image with no veskfs yet formats nothing.
    blank = work / "blank.img"
    case("mkimage unformatted", tool("mkimage", blank, 128, "--unformatted"), (0, "", ""))
    before = blank.read_bytes()
    case("look at a blank image", tool("ls", blank), (1, "", f"veskfs-tool: no veskfs on {blank}\n"))
    case("blank left blank", blank.read_bytes() == before, True)

    # More distinct 4 KiB chunks than the object index has positions: the size is the reason.
    big = b"".join(i.to_bytes(4, "little") * 1024 for i in range(4200))
    case("full index", tool("put", img, "big.bin", data=big),
         (1, "", "veskfs-tool: writing big.bin failed: file too large for the object index (over 16633856 bytes of distinct blocks)\n"))
    case("after a failed write", tool("put", img, "docs/b.txt", data=b"still room"), (0, "", ""))
    case("read back", tool("cat", img, "docs/b.txt"), (0, "still room", ""))

    # One byte flipped in a file's block, then in its folder's: damage reads as damage,
    # never as a missing file, and nothing on the card is rewritten.
    card = bytearray(img.read_bytes())
    damaged = bytearray(card)
    damaged[card.index(b"still room", BASE)] ^= 1
    img.write_bytes(damaged)
    case("damaged cat", tool("cat", img, "docs/b.txt"), (1, "", "veskfs-tool: damaged: docs/b.txt\n"))
    case("damaged ls", tool("ls", img, "docs"), (0, "a.txt 5\nb.txt damaged\n", ""))
    case("nothing rewritten", img.read_bytes() == damaged, True)
    damaged = bytearray(card)
    damaged[card.index(b"b.txt", BASE)] ^= 1  # the name in the docs folder's entry
    img.write_bytes(damaged)
    case("damaged folder ls", tool("ls", img, "docs"), (1, "", "veskfs-tool: damaged: docs\n"))
    case("damaged folder cat", tool("cat", img, "docs/a.txt"), (1, "", "veskfs-tool: damaged: docs/a.txt\n"))
    case("reads rewrite nothing", img.read_bytes() == damaged, True)
    case("put into a damaged folder", tool("put", img, "docs/c.txt", data=b"x"),
         (1, "", "veskfs-tool: writing docs/c.txt failed: damaged folder on the path\n"))
    case("the damage is left as it is", tool("ls", img, "docs"), (1, "", "veskfs-tool: damaged: docs\n"))
    img.write_bytes(card)

    # A file past the format's largest says so, with the limit.
    case("too large", tool("put", img, "huge.bin", data=bytes(66064384 + 1)),
         (1, "", "veskfs-tool: writing huge.bin failed: file too large (over 66064384 bytes)\n"))
    print(f"{ok} passed, {total - ok} failed")
    return 0 if ok == total else 1


sys.exit(main())
