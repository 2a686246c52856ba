#!/usr/bin/env python3
"""Makes package keys and packs packages for veskfu, with openssl's Ed25519.

usage:
  veskfu_pack.py key KEY.pem
      a new key pair: the private key in KEY.pem (keep it to yourself) and its public
      key printed as 64 hex digits, the line to add to the card's file veskfu-keys
  veskfu_pack.py vpkg KEY.pem FOLDER NAME VERSION OUT.vpkg
      a signed package of FOLDER's files (at most 32, the whole file at most 4096
      bytes); the files of FOLDER/bin land in the card's folder bin, the rest in
      pkg-NAME
  veskfu_pack.py tgz FOLDER NAME VERSION OUTDIR
      the registry's layout: OUTDIR/dl/NAME-VERSION.tgz of FOLDER's files and
      OUTDIR/api/package?name=NAME with its version record
"""
import io
import json
import os
import struct
import subprocess
import sys
import tarfile
import tempfile

VPKG_MAX = 4096
ENTRIES_MAX = 32


def openssl(*args):
    return subprocess.run(["openssl", *args], check=True, capture_output=True).stdout


def public_key(pem):
    return openssl("pkey", "-in", pem, "-pubout", "-outform", "DER")[-32:]


def make_key(pem):
    if os.path.exists(pem):
        sys.exit(f"{pem} exists: not overwriting a key")
    openssl("genpkey", "-algorithm", "ed25519", "-out", pem)
    os.chmod(pem, 0o600)
    print(public_key(pem).hex())


def folder_entries(folder):
    """(kind, name, data) of every file: kind 1 for FOLDER/bin/*, 0 for the rest."""
    entries = []
    for root, _, files in sorted(os.walk(folder)):
        for f in sorted(files):
            path = os.path.join(root, f)
            kind = 1 if os.path.relpath(root, folder) == "bin" else 0
            with open(path, "rb") as h:
                entries.append((kind, f.encode(), h.read()))
    return entries


def pack_vpkg(pem, folder, name, version, out):
    entries = folder_entries(folder)
    if len(entries) > ENTRIES_MAX:
        sys.exit(f"{len(entries)} files: a package carries at most {ENTRIES_MAX}")
    body = struct.pack("<H", len(name)) + name + struct.pack("<H", len(version)) + version
    body += struct.pack("<H", len(entries))
    for kind, fname, data in entries:
        body += bytes([kind]) + struct.pack("<H", len(fname)) + fname + struct.pack("<I", len(data)) + data
    with tempfile.NamedTemporaryFile() as msg:
        msg.write(body)
        msg.flush()
        sig = openssl("pkeyutl", "-sign", "-rawin", "-inkey", pem, "-in", msg.name)
    data = b"VPK2" + public_key(pem) + sig + body
    if len(data) > VPKG_MAX:
        sys.exit(f"{len(data)} bytes: a .vpkg is at most {VPKG_MAX}")
    with open(out, "wb") as f:
        f.write(data)


def pack_tgz(folder, name, version, outdir):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w:gz", format=tarfile.USTAR_FORMAT) as t:
        t.add(folder, arcname=name)
    os.makedirs(os.path.join(outdir, "dl"), exist_ok=True)
    os.makedirs(os.path.join(outdir, "api"), exist_ok=True)
    with open(os.path.join(outdir, "dl", f"{name}-{version}.tgz"), "wb") as f:
        f.write(buf.getvalue())
    with open(os.path.join(outdir, "api", f"package?name={name}"), "w") as f:
        json.dump({"name": name, "version": version}, f)


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return
    cmd, args = argv[1], argv[2:]
    if cmd == "key" and len(args) == 1:
        make_key(args[0])
    elif cmd == "vpkg" and len(args) == 5:
        pack_vpkg(args[0], args[1], args[2].encode(), args[3].encode(), args[4])
    elif cmd == "tgz" and len(args) == 4:
        pack_tgz(*args)
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main(sys.argv)
