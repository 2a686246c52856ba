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
      the registry's layout: OUTDIR/dl/NAME-VERSION.tgz of FOLDER's files (at most 32,
      none empty, all landing in pkg-NAME), OUTDIR/api/package?name=NAME with its
      version record and OUTDIR/api/packages, the catalog, with NAME added

NAME is at most 44 letters, digits, ".", "_" or "-"; VERSION at most 48 of those or
"+"; a file name at most 54 bytes of UTF-8 (what the card keeps of a name). Files
land in one folder by their own names, so two files of one name are refused, and so
is a link that leads out of FOLDER. What is written lies outside FOLDER, is never the
key, and replaces only a regular file, by a whole new one. A package never carries a
private key: not the key file (by any name or link), nor any file that holds one.
Anything refused ends with one line and status 1.
"""
import base64
import io
import json
import os
import re
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile

VPKG_MAX = 4096         # the device reads a .vpkg back as one block
ENTRIES_MAX = 32        # a .vpkg's entries, and the files a card folder holds
FILE_NAME_MAX = 54      # bytes of a name the card keeps
ARCHIVE_MAX = 8388608   # the registry road's download buffer (one byte less fits)
DECODED_MAX = 32 << 20  # what the device decodes of an archive
CATALOG_MAX = 16384     # the device's catalog answer buffer
NAME_RE = re.compile(r"[A-Za-z0-9_][A-Za-z0-9._-]{0,43}")
VERSION_RE = re.compile(r"[A-Za-z0-9._+-]{1,48}")
# Ed25519's SubjectPublicKeyInfo: this prefix, then the 32-byte key.
ED25519_SPKI = bytes.fromhex("302a300506032b6570032100")
# A key file is a few hundred bytes: more is no key, and openssl spends seconds on it.
KEY_MAX = 4096
# An Ed25519 private key in DER (PKCS#8, version 0 or 1, the latter with its public key
# after): what openssl also reads as KEY besides the PEM form `key` writes.
ED25519_PKCS8 = re.compile(rb"\x30[\x2e\x51]\x02\x01[\x00\x01]\x30\x05\x06\x03\x2b\x65\x70\x04\x22\x04\x20")
PEM_BEGIN = re.compile(rb"-----BEGIN ((?:[A-Z0-9]+ )*PRIVATE KEY)-----")
PEM_HEADER = re.compile(rb"[A-Za-z0-9-]+:.*")
BASE64_LINE = re.compile(rb"[A-Za-z0-9+/=]+")


class Refused(Exception):
    pass


def openssl(*args, data=b""):
    r = subprocess.run(["openssl", *args], input=data, capture_output=True)
    if r.returncode != 0:
        lines = r.stderr.decode(errors="replace").strip().splitlines()
        raise Refused("openssl " + args[0] + " failed" + (": " + lines[0] if lines else ""))
    return r.stdout


def has_pem_private_key(data):
    """Whether data holds a PEM private-key block: its BEGIN and END lines around base64
    that decodes (after a legacy block's header lines). Prose that names the lines, or a
    block with an elided body, holds none."""
    lines = iter(data.splitlines())
    line = next(lines, None)
    while line is not None:
        begin = PEM_BEGIN.fullmatch(line.strip())
        line = next(lines, None)
        if not begin:
            continue
        body = []
        while line is not None:
            text = line.strip()
            if text == b"-----END " + begin.group(1) + b"-----":
                try:
                    if base64.b64decode(b"".join(body), validate=True):
                        return True
                except ValueError:
                    pass
                break
            if BASE64_LINE.fullmatch(text):
                body.append(text)
            elif text and not (PEM_HEADER.fullmatch(text) and not body):
                break  # not this block's body: the line may begin the next block
            line = next(lines, None)
    return False


def is_private_key(data):
    """Whether a file's bytes hold a private key: a PEM private-key block of any kind, or
    an Ed25519 key in DER (with the PEM form, what openssl takes as KEY)."""
    if ED25519_PKCS8.match(data) and data[1] + 2 == len(data):
        return True
    return b"PRIVATE KEY-----" in data and has_pem_private_key(data)


def read_key(pem):
    """The bytes and status of the key file: a regular file of at most KEY_MAX bytes in a
    private key's form, checked from stat and a capped read before openssl sees it."""
    try:
        st = os.stat(pem)
    except FileNotFoundError:
        raise Refused(f"{pem}: no such key file") from None
    if not stat.S_ISREG(st.st_mode):
        raise Refused(f"{pem}: not a file")
    too_big = f"{pem}: {st.st_size} bytes, not a key file (a key file is a few hundred bytes)"
    if st.st_size > KEY_MAX:
        raise Refused(too_big)
    # Not blocking, in case the name now leads to a pipe: fstat says what was opened.
    with open(os.open(pem, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY), "rb") as h:
        st = os.fstat(h.fileno())
        if not stat.S_ISREG(st.st_mode):
            raise Refused(f"{pem}: not a file")
        data = h.read(KEY_MAX + 1)
    if len(data) > KEY_MAX:
        raise Refused(too_big)
    if not is_private_key(data):
        raise Refused(f"{pem}: not a private key that openssl reads (veskfu_pack.py key makes one)")
    return data, st


def public_key(pem, data):
    """The 32-byte public key of the Ed25519 private key file pem with these bytes, or
    Refused."""
    # An empty passphrase: a protected key fails here instead of asking on the terminal.
    r = subprocess.run(["openssl", "pkey", "-passin", "pass:", "-pubout", "-outform", "DER"],
                       input=data, capture_output=True)
    if r.returncode != 0:
        raise Refused(f"{pem}: not a private key that openssl reads (veskfu_pack.py key makes one)")
    if len(r.stdout) != len(ED25519_SPKI) + 32 or not r.stdout.startswith(ED25519_SPKI):
        raise Refused(f"{pem}: not an Ed25519 key (veskfu checks Ed25519 signatures only)")
    return r.stdout[len(ED25519_SPKI):]


def make_key(pem):
    if os.path.lexists(pem):
        raise Refused(f"{pem} exists: not overwriting a key")
    folder = os.path.dirname(pem) or "."
    if not os.path.isdir(folder):
        raise Refused(f"{pem}: no folder {folder}")
    openssl("genpkey", "-algorithm", "ed25519", "-out", pem)
    os.chmod(pem, 0o600)
    print(public_key(pem, read_key(pem)[0]).hex())


def shown(text):
    """A name as a message shows it: quoted, and cut when it is long."""
    return repr(text) if len(text) <= 60 else repr(text[:60]) + f"... ({len(text)} characters)"


def check_name(name):
    if not NAME_RE.fullmatch(name):
        raise Refused(f"package name {shown(name)}: use 1 to 44 letters, digits, '.', '_' or '-', not first '.' or '-'")


def check_version(version):
    if not VERSION_RE.fullmatch(version):
        raise Refused(f"version {shown(version)}: use 1 to 48 letters, digits, '.', '_', '+' or '-'")


def check_file_name(rel, name):
    """A name the card stores as it is: what the device's unpackers accept, whole."""
    if name in (b".", b"..") or b"\\" in name or any(c < 0x20 for c in name):
        raise Refused(f"{rel}: the device takes no file name with a control character or '\\'")
    try:
        name.decode("utf-8")
    except UnicodeDecodeError:
        raise Refused(f"{rel}: the file name is not UTF-8") from None
    if len(name) > FILE_NAME_MAX:
        raise Refused(f"{rel}: a file name is at most {FILE_NAME_MAX} bytes on the card ({len(name)} here)")


def folder_files(folder, key=None):
    """(relative path, bin, name bytes, host path, size) of FOLDER's files, in a fixed
    order: bin is true for the files directly in FOLDER/bin. Links are followed only
    inside FOLDER. Nothing is read yet: the sizes are checked first. key is the key
    file's (path, stat): no file is that file, by any name."""
    if not os.path.isdir(folder):
        raise Refused(f"{folder}: no such folder")
    top = os.path.realpath(folder)
    seen_dirs = set()
    files = []

    def fail(e):
        raise Refused(f"{e.filename}: {e.strerror}")

    for root, dirs, names in os.walk(folder, onerror=fail, followlinks=True):
        real = os.path.realpath(root)
        rel_root = os.path.relpath(root, folder)
        if not inside(real, top):
            raise Refused(f"{rel_root}: a link that leads out of {folder}")
        if real in seen_dirs:
            raise Refused(f"{rel_root}: a link back to a folder already packed")
        seen_dirs.add(real)
        dirs.sort()
        for n in sorted(names):
            path = os.path.join(root, n)
            rel = os.path.normpath(os.path.join(rel_root, n))
            if not inside(os.path.realpath(path), top):
                raise Refused(f"{rel}: a link that leads out of {folder}")
            try:
                st = os.stat(path)
            except OSError as e:
                raise Refused(f"{rel}: {e.strerror}") from None
            if not stat.S_ISREG(st.st_mode):
                raise Refused(f"{rel}: not a regular file")
            if key and (st.st_dev, st.st_ino) == (key[1].st_dev, key[1].st_ino):
                raise Refused(f"{rel}: the key file {key[0]}; a package never carries a private key")
            name = os.fsencode(n)
            check_file_name(rel, name)
            files.append((rel, rel_root == "bin", name, path, st.st_size))
    if not files:
        raise Refused(f"{folder}: no files to pack")
    return files


def with_data(files, most):
    """The files with their bytes in place of their paths. At most most + 1 bytes of
    each are read: a file that grew past its checked size still fails the check after.
    A file that holds a private key is refused: publishing it would publish the key."""
    out = []
    for rel, place, name, path, _ in files:
        with open(path, "rb") as h:
            data = h.read(most + 1)
        if is_private_key(data):
            raise Refused(f"{rel}: a private key; a package never carries one")
        out.append((rel, place, name, data))
    return out


def inside(path, top):
    return path == top or path.startswith(top.rstrip(os.sep) + os.sep)


def check_outside(path, folder):
    """Nothing is written in FOLDER, however the path names it: what lands there is packed
    the next time."""
    if inside(os.path.realpath(path), os.path.realpath(folder)):
        raise Refused(f"{path}: inside {folder}, the folder being packed")


def check_output(path, folder, key=None):
    """A file this tool writes: never an input (the key, or anything in FOLDER), however
    the path names it, and never anything but a regular file, which is replaced whole by
    a new one."""
    check_outside(path, folder)
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return
    if key is not None and os.path.samefile(path, key):
        raise Refused(f"{path}: the key file {key}; not overwriting a key")
    if not stat.S_ISREG(st.st_mode):
        raise Refused(f"{path}: not a regular file")


def check_distinct(files, where):
    """Two files that land in one folder under one name would overwrite each other."""
    first = {}
    for rel, place, name, *_ in files:
        key = (where(place), name)
        if key in first:
            raise Refused(f"{first[key]} and {rel} both land as {where(place)}/{name.decode()}")
        first[key] = rel


def write_file(path, data):
    """Writes the whole file or raises; a file that fails half-way is removed."""
    folder = os.path.dirname(path) or "."
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".veskfu_pack-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(tmp, 0o666 & ~mask)  # as open() would make it, not mkstemp's 0600
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def check_vpkg_size(size):
    if size > VPKG_MAX:
        raise Refused(f"{size} bytes: a .vpkg is at most {VPKG_MAX} bytes in all")


def pack_vpkg(pem, folder, name, version, out):
    check_name(name)
    check_version(version)
    if os.path.isdir(out):
        raise Refused(f"{out}: a folder, not a file name")
    if not os.path.isdir(os.path.dirname(out) or "."):
        raise Refused(f"{out}: no folder {os.path.dirname(out)}")
    key_data, key_stat = read_key(pem)
    key = public_key(pem, key_data)
    files = folder_files(folder, (pem, key_stat))
    check_output(out, folder, pem)
    if len(files) > ENTRIES_MAX:
        raise Refused(f"{len(files)} files: a package carries at most {ENTRIES_MAX}")
    check_distinct(files, lambda in_bin: "bin" if in_bin else "pkg-" + name)
    # Signature block, name, version and count, then each entry's head and data.
    check_vpkg_size(100 + 6 + len(name) + len(version) + sum(7 + len(f[2]) + f[4] for f in files))
    body = struct.pack("<H", len(name)) + name.encode() + struct.pack("<H", len(version)) + version.encode()
    body += struct.pack("<H", len(files))
    for _, in_bin, fname, data in with_data(files, VPKG_MAX):
        body += bytes([1 if in_bin else 0]) + struct.pack("<H", len(fname)) + fname
        body += struct.pack("<I", len(data)) + data
    check_vpkg_size(100 + len(body))
    with tempfile.TemporaryDirectory() as d:
        msg = os.path.join(d, "body")
        with open(msg, "wb") as f:
            f.write(body)
        sig = openssl("pkeyutl", "-sign", "-rawin", "-inkey", "/dev/stdin", "-passin", "pass:", "-in", msg,
                      data=key_data)
    if len(sig) != 64:
        raise Refused(f"openssl gave a signature of {len(sig)} bytes, not 64")
    write_file(out, b"VPK2" + key + sig + body)


def tar_of(name, files):
    """A gzip-compressed tar of the files as the device installs them: pkg-NAME/FILE."""
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w:gz", format=tarfile.USTAR_FORMAT) as t:
        for _, _, fname, data in files:
            info = tarfile.TarInfo(name + "/" + fname.decode())
            info.size = len(data)
            info.mode = 0o644
            t.addfile(info, io.BytesIO(data))
    return buf.getvalue()


def catalog_with(path, name, version):
    """The registry catalog at path (or a new one) with NAME's entry put in."""
    catalog = {"packages": []}
    if os.path.exists(path):
        try:
            with open(path, encoding="utf-8") as f:
                catalog = json.load(f)
        except ValueError:
            raise Refused(f"{path}: not a catalog this tool wrote (not JSON); not overwriting it") from None
        if not isinstance(catalog, dict) or not isinstance(catalog.get("packages"), list):
            raise Refused(f"{path}: not a catalog this tool wrote (no \"packages\" list); not overwriting it")
    entries = [p for p in catalog["packages"] if not (isinstance(p, dict) and p.get("name") == name)]
    entries.append({"name": name, "version": version, "description": ""})
    catalog["packages"] = entries
    text = json.dumps(catalog, indent=1).encode() + b"\n"
    if len(text) > CATALOG_MAX:
        raise Refused(f"{path}: the catalog would be {len(text)} bytes; the device reads at most {CATALOG_MAX}")
    return text


def check_unpacked(sizes):
    """What the device unpacks of an archive: each file's header and data, the end blocks."""
    if sum(sizes) + 512 * (2 * len(sizes) + 2) > DECODED_MAX:
        raise Refused(f"the files come to more than the device unpacks ({DECODED_MAX} bytes)")


def pack_tgz(folder, name, version, outdir):
    check_name(name)
    check_version(version)
    files = folder_files(folder)
    if len(files) > ENTRIES_MAX:
        raise Refused(f"{len(files)} files: the device's package folder holds at most {ENTRIES_MAX}")
    check_distinct(files, lambda _: "pkg-" + name)
    for rel, _, _, _, size in files:
        if not size:
            raise Refused(f"{rel}: an empty file (the device installs no empty file from an archive)")
    if os.path.exists(outdir) and not os.path.isdir(outdir):
        raise Refused(f"{outdir}: not a folder")
    check_outside(outdir, folder)
    top = os.path.realpath(outdir)
    for sub in ("dl", "api"):
        path = os.path.join(outdir, sub)
        if os.path.realpath(path) != os.path.join(top, sub):
            raise Refused(f"{path}: a link that leads out of {outdir}")
    tgz = os.path.join(outdir, "dl", f"{name}-{version}.tgz")
    record = os.path.join(outdir, "api", f"package?name={name}")
    listing = os.path.join(outdir, "api", "packages")
    for path in (tgz, record, listing):
        check_output(path, folder)
    check_unpacked([f[4] for f in files])
    files = with_data(files, DECODED_MAX)
    check_unpacked([len(f[3]) for f in files])
    archive = tar_of(name, files)
    if len(archive) >= ARCHIVE_MAX:
        raise Refused(f"{len(archive)} bytes: the device downloads archives of less than {ARCHIVE_MAX}")
    catalog = catalog_with(listing, name, version)
    for sub in ("dl", "api"):
        os.makedirs(os.path.join(outdir, sub), exist_ok=True)
    write_file(tgz, archive)
    write_file(record, json.dumps({"name": name, "version": version}).encode() + b"\n")
    write_file(listing, catalog)


def one_line(text):
    """A message as one printable line, whatever names it holds."""
    return "".join(c if c.isprintable() else ascii(c)[1:-1] for c in text)


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    cmd, args = argv[1], argv[2:]
    try:
        if cmd == "key" and len(args) == 1:
            make_key(args[0])
        elif cmd == "vpkg" and len(args) == 5:
            pack_vpkg(*args)
        elif cmd == "tgz" and len(args) == 4:
            pack_tgz(*args)
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    except Refused as e:
        print(one_line(f"veskfu_pack: {e}"), file=sys.stderr)
        return 1
    except OSError as e:
        where = f"{e.filename}: " if e.filename else ""
        print(one_line(f"veskfu_pack: {where}{e.strerror or e}"), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
