"""Writes the package fixtures of the veskfu tests into OUTDIR: .vpkg files signed with
openssl's Ed25519, archives made by GNU tar and gzip and by python's tarfile and zlib."""
import io
import os
import struct
import subprocess
import sys
import tarfile
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw).stdout


def keypair(name):
    pem = os.path.join(out, name + ".pem")
    run("openssl", "genpkey", "-algorithm", "ed25519", "-out", pem)
    pub = run("openssl", "pkey", "-in", pem, "-pubout", "-outform", "DER")[-32:]
    return pem, pub


def sign(pem, data):
    path = os.path.join(out, "msg.bin")
    with open(path, "wb") as f:
        f.write(data)
    return run("openssl", "pkeyutl", "-sign", "-rawin", "-inkey", pem, "-in", path)


def vpk2(pem, key, name, version, entries):
    body = struct.pack("<H", len(name)) + name + struct.pack("<H", len(version)) + version
    body += struct.pack("<H", len(entries))
    for kind, fname, data in entries:
        body += bytes([kind]) + struct.pack("<H", len(fname)) + fname + struct.pack("<I", len(data)) + data
    sig = sign(pem, body) if pem else bytes(64)
    return b"VPK2" + key + sig + body


def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


trusted_pem, trusted = keypair("trusted")
other_pem, other = keypair("other")
put("trusted.hex", trusted.hex().encode())
entries = [(1, b"tool", b"print(\"tool\")\n"), (0, b"readme.txt", b"a small tool\n"), (2, b"lib.vesk", b"x = 1\n")]
put("signed.vpkg", vpk2(trusted_pem, trusted, b"tool", b"1.0", entries))
put("foreign.vpkg", vpk2(other_pem, other, b"tool", b"1.0", entries))
zero = vpk2(trusted_pem, bytes(32), b"tool", b"1.0", entries)
put("zero_key.vpkg", zero)
put("evil_entry.vpkg", vpk2(trusted_pem, trusted, b"tool", b"1.0", [(0, b"ok.txt", b"1"), (0, b"../x", b"2")]))
put("evil_name.vpkg", vpk2(trusted_pem, trusted, b"..", b"1.0", [(0, b"ok.txt", b"1")]))

# GNU tar and gzip: nested folders flattened, a folder and an empty file passed over, a
# long name, content past one block.
tree = os.path.join(out, "tree")
for path, data in [("src/main.vesk", b"print(1)\n"), ("docs/main.vesk", b"print(2)\n"), ("empty.txt", b""),
                   ("n" * 60, b"long name\n"), ("big.bin", bytes((i * 7 + i // 300) & 255 for i in range(10000)))]:
    full = os.path.join(tree, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
run("tar", "-cf", os.path.join(out, "plain.tar"), "-C", tree, "src/main.vesk", "docs/main.vesk", "docs",
    "empty.txt", "n" * 60, "big.bin")
run("gzip", "-9", "-k", "-f", os.path.join(out, "plain.tar"))
os.rename(os.path.join(out, "plain.tar.gz"), os.path.join(out, "plain.tgz"))


def tar_bytes(members):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w", format=tarfile.USTAR_FORMAT) as t:
        for name, data in members:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            t.addfile(info, io.BytesIO(data))
    return buf.getvalue()


def gzip_member(data, flags=0, fname=b"", hcrc=False):
    head = bytes([0x1F, 0x8B, 8, flags | (0x08 if fname else 0) | (0x02 if hcrc else 0)]) + bytes(6)
    if fname:
        head += fname + b"\0"
    if hcrc:
        head += struct.pack("<H", zlib.crc32(head) & 0xFFFF)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return head + c.compress(data) + c.flush() + struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)


# Names a hostile archive uses to reach outside its folder; only "x" may land, flattened.
put("hostile.tgz", gzip_member(tar_bytes([("../../bin/x", b"one"), ("/etc/x", b"two"), ("..", b"three"),
                                          ("x\\y", b"four"), ("a/./.", b"five")]), fname=b"hostile"))
put("fname_hcrc.gz", gzip_member(b"hello gzip\n", fname=b"abcdefg", hcrc=True))
put("many.tgz", gzip_member(tar_bytes([("f%02d" % i, b"%d" % i) for i in range(33)])))
# A tar whose last entry states more bytes than follow.
cut = tar_bytes([("first", b"1" * 600), ("second", b"2" * 100)])
cut = cut[:512 * 3] + cut[512 * 3:512 * 4].replace(b"00000000144", b"00000177777") + cut[512 * 4:512 * 5]
put("overrun.tgz", gzip_member(cut))
# 1 GiB of zeros in about a megabyte.
c = zlib.compressobj(1, zlib.DEFLATED, -15)
block = bytes(1 << 20)
parts = [bytes([0x1F, 0x8B, 8, 0]) + bytes(6)]
for _ in range(1024):
    parts.append(c.compress(block))
parts.append(c.flush())
parts.append(struct.pack("<II", 0, 0))
put("bomb.gz", b"".join(parts))
