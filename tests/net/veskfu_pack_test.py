"""tools/veskfu_pack.py against the device's own readers, in a private namespace. Every
input it must refuse ends in one line and status 1 with nothing written anywhere in the
test's folder; every package it makes is installed on a card by veskfu over the stack
(.vpkg files from python's http.server as local repository, the tgz layout from an HTTPS
registry that serves OUTDIR's files by their paths) and read back byte for byte. Last,
the README's publishing steps, run as they are written there."""
import os
import re
import resource
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PACK = [sys.executable, os.path.join(SOURCE, "tools", "veskfu_pack.py")]
TOOL = os.path.join(netns.BUILD, "veskfs-tool")


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())
    return r.stdout


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def snapshot(top):
    """Every path under top with what it holds (None for a folder), links not followed: a
    link's target, a file's bytes, or for a big file its inode, size and change time
    (any write changes those), and for anything else its kind."""
    seen = {}
    for root, dirs, files in os.walk(top):
        for n in dirs:
            seen[os.path.join(root, n)] = None
        for n in files:
            p = os.path.join(root, n)
            st = os.lstat(p)
            if stat.S_ISLNK(st.st_mode):
                seen[p] = os.readlink(p)
            elif not stat.S_ISREG(st.st_mode):
                seen[p] = stat.S_IFMT(st.st_mode)
            elif st.st_size > 1 << 20:
                seen[p] = (st.st_ino, st.st_size, st.st_ctime_ns)
            else:
                seen[p] = open(p, "rb").read()
    return seen


def small_memory():
    """Less address space than the big file takes: a tool that reads it whole fails; and
    a CPU time no refusal comes near, so one that never ends fails instead of hanging."""
    resource.setrlimit(resource.RLIMIT_AS, (512 << 20, 512 << 20))
    resource.setrlimit(resource.RLIMIT_CPU, (20, 20))


with netns.Network() as net:
    d = net.dir
    w = os.path.join(d, "w")  # the packer's folder; the checks below cover all of d
    os.makedirs(os.path.join(w, "deep"))

    def pack(*args, cwd=w, limit=None):
        return subprocess.run(PACK + list(args), capture_output=True, text=True, cwd=cwd, preexec_fn=limit)

    mine = pack("key", "mine.pem").stdout.strip()
    assert re.fullmatch(r"[0-9a-f]{64}", mine), mine
    subprocess.run(["openssl", "pkey", "-in", os.path.join(w, "mine.pem"), "-pubout", "-out",
                    os.path.join(w, "public.pem")], check=True)
    subprocess.run(["openssl", "genpkey", "-algorithm", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                    os.path.join(w, "p256.pem")], check=True, capture_output=True)
    write(os.path.join(w, "empty.pem"), b"")
    write(os.path.join(w, "text.pem"), b"just some text\n")
    write(os.path.join(w, "random.pem"), bytes((i * 151 + 7) & 255 for i in range(300)))
    write(os.path.join(w, "zeros.pem"), bytes(64 << 10))
    with open(os.path.join(w, "zeros8m.pem"), "wb") as f:
        f.truncate(8 << 20)
    # The key in the other forms openssl reads: DER, and encrypted with the empty passphrase.
    subprocess.run(["openssl", "pkey", "-in", os.path.join(w, "mine.pem"), "-outform", "DER", "-out",
                    os.path.join(w, "mine.der")], check=True)
    subprocess.run(["openssl", "pkey", "-in", os.path.join(w, "mine.pem"), "-aes256", "-passout", "pass:",
                    "-out", os.path.join(w, "locked.pem")], check=True)

    # Folders the packer reads.
    hello = {"bin/hello": b'print("hello")\n', "notes.txt": b"notes\n"}
    for rel, data in hello.items():
        write(os.path.join(w, "hello", rel), data)
    os.symlink("notes.txt", os.path.join(w, "hello", "again.txt"))  # a link that stays inside
    app = {"main.vesk": b'print("app")\n', "lib/util.vesk": b"x = 2\n"}
    for rel, data in app.items():
        write(os.path.join(w, "app", rel), data)
    write(os.path.join(w, "docs", "readme.txt"), b"only words\n")
    keys_prose = (b"Keep the file that starts\n-----BEGIN PRIVATE KEY-----\nMC4CAQAw...\n-----END PRIVATE KEY-----\n"
                  b"to yourself, and never a \"-----BEGIN PRIVATE KEY-----\" line in a package.\n")
    write(os.path.join(w, "docs", "keys.txt"), keys_prose)  # words about keys, no key
    long_name = "\u00e9" * 27  # 54 bytes of UTF-8: all the card keeps
    write(os.path.join(w, "edge", long_name), b"long\n")
    for i in range(31):
        write(os.path.join(w, "edge", "f%02d" % i), b"%d\n" % i)
    write(os.path.join(w, "dup", "a.txt"), b"1")
    write(os.path.join(w, "dup", "x", "a.txt"), b"2")
    write(os.path.join(w, "outlink", "ok.txt"), b"ok")
    write(os.path.join(d, "secret.txt"), b"not to be packed")
    os.symlink(os.path.join(d, "secret.txt"), os.path.join(w, "outlink", "secret.txt"))
    write(os.path.join(w, "outdir", "ok.txt"), b"ok")
    os.symlink(d, os.path.join(w, "outdir", "up"))
    write(os.path.join(w, "loop", "ok.txt"), b"ok")
    os.symlink(".", os.path.join(w, "loop", "self"))
    write(os.path.join(w, "longname", "n" * 55), b"x")
    write(os.path.join(w, "ctl", "a\nb"), b"x")
    write(os.path.join(w, "backslash", "a\\b"), b"x")
    write(os.fsdecode(os.path.join(w, "latin1").encode() + b"/caf\xe9"), b"x")
    for i in range(33):
        write(os.path.join(w, "many", "f%02d" % i), b"x")
    write(os.path.join(w, "big", "big.bin"), bytes(4000))
    write(os.path.join(w, "hasempty", "empty.txt"), b"")
    # Private keys in a folder: the key given, through a link, by a hard link, as copies.
    write(os.path.join(w, "keyin", "a.txt"), b"a")
    pack("key", "keyin/k.pem")
    os.symlink("keyin", os.path.join(w, "viakeyin"))
    write(os.path.join(w, "hardin", "a.txt"), b"a")
    os.makedirs(os.path.join(w, "hardin", "sub"))
    os.link(os.path.join(w, "mine.pem"), os.path.join(w, "hardin", "sub", "x.bin"))
    for folder, name, data in (("copyin", "notes.txt", open(os.path.join(w, "mine.pem"), "rb").read()),
                               ("derin", "blob", open(os.path.join(w, "mine.der"), "rb").read()),
                               ("lockedin", "k.txt", b"my key:\n" + open(os.path.join(w, "locked.pem"), "rb").read())):
        write(os.path.join(w, folder, "a.txt"), b"a")
        write(os.path.join(w, folder, name), data)
    os.makedirs(os.path.join(w, "nothing"))
    os.makedirs(os.path.join(w, "fifo"))
    os.mkfifo(os.path.join(w, "fifo", "pipe"))
    os.makedirs(os.path.join(w, "huge"))
    with open(os.path.join(w, "huge", "big.bin"), "wb") as f:
        f.truncate(600 << 20)  # sparse: takes no room on the disk
    write(os.path.join(w, "reg", "dl", "x.txt"), b"x")  # packed from where OUTDIR/dl lands
    os.makedirs(os.path.join(w, "fifoout", "api"))
    os.mkfifo(os.path.join(w, "fifoout", "api", "packages"))
    # Where OUT may point: the key through a link, FOLDER through a link, a pipe, a device.
    os.symlink("mine.pem", os.path.join(w, "keylink.pem"))
    os.symlink("hello", os.path.join(w, "intohello"))
    os.mkfifo(os.path.join(w, "pipe.vpkg"))
    os.mknod(os.path.join(w, "null.vpkg"), stat.S_IFCHR | 0o666, os.makedev(1, 3))

    # Exactly 4,096 bytes, then one more: the size is the data's, so one pad file sizes it.
    def padded(extra):
        write(os.path.join(w, "full", "pad.bin"), b"")
        pack("vpkg", "mine.pem", "full", "full", "2.0", "full.vpkg")
        size = os.path.getsize(os.path.join(w, "full.vpkg"))
        write(os.path.join(w, "full", "pad.bin"), bytes(4096 - size + extra))
        os.remove(os.path.join(w, "full.vpkg"))

    padded(1)
    over = pack("vpkg", "mine.pem", "full", "full", "2.0", "full.vpkg")

    # Each refused: status 1, one line on stderr naming the fault, nothing written; with
    # less memory than the big file takes, which only a tool that reads it whole needs.
    def key_args(key):
        return ("vpkg", key, "hello", "hello", "1.0", "out.vpkg")

    REFUSED = [
        (key_args("missing.pem"), "missing.pem: no such key file"),
        (key_args("empty.pem"), "empty.pem: not a private key"),
        (key_args("text.pem"), "text.pem: not a private key"),
        (key_args("random.pem"), "random.pem: not a private key"),
        (key_args("public.pem"), "public.pem: not a private key"),
        (key_args("p256.pem"), "p256.pem: not an Ed25519 key"),
        (key_args("hello"), "hello: not a file"),
        (key_args("pipe.vpkg"), "pipe.vpkg: not a file"),
        (key_args("null.vpkg"), "null.vpkg: not a file"),
        (key_args("zeros.pem"), "zeros.pem: 65536 bytes, not a key file"),
        (key_args("zeros8m.pem"), "zeros8m.pem: 8388608 bytes, not a key file"),
        (("vpkg", "keyin/k.pem", "keyin", "k", "1", "out.vpkg"), "k.pem: the key file keyin/k.pem"),
        (("vpkg", "viakeyin/k.pem", "keyin", "k", "1", "out.vpkg"), "k.pem: the key file viakeyin/k.pem"),
        (("vpkg", "mine.pem", "hardin", "k", "1", "out.vpkg"), "sub/x.bin: the key file mine.pem"),
        (("vpkg", "mine.pem", "copyin", "k", "1", "out.vpkg"), "notes.txt: a private key"),
        (("vpkg", "mine.pem", "derin", "k", "1", "out.vpkg"), "blob: a private key"),
        (("vpkg", "mine.pem", "lockedin", "k", "1", "out.vpkg"), "k.txt: a private key"),
        (("tgz", "keyin", "k", "1", "outtgz"), "k.pem: a private key"),
        (("tgz", "lockedin", "k", "1", "outtgz"), "k.txt: a private key"),
        (("key", "mine.pem"), "mine.pem exists"),
        (("key", "nodir/k.pem"), "no folder nodir"),
        (("vpkg", "mine.pem", "missing", "x", "1", "out.vpkg"), "missing: no such folder"),
        (("vpkg", "mine.pem", "nothing", "x", "1", "out.vpkg"), "nothing: no files to pack"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "nodir/out.vpkg"), "no folder nodir"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "deep"), "deep: a folder"),
        (("vpkg", "mine.pem", "hello", "a/b", "1", "out.vpkg"), "package name 'a/b'"),
        (("vpkg", "mine.pem", "hello", "..", "1", "out.vpkg"), "package name '..'"),
        (("vpkg", "mine.pem", "hello", "", "1", "out.vpkg"), "package name ''"),
        (("vpkg", "mine.pem", "hello", "a\nb", "1", "out.vpkg"), "package name 'a\\nb'"),
        (("vpkg", "mine.pem", "hello", "n" * 45, "1", "out.vpkg"), "1 to 44"),
        (("vpkg", "mine.pem", "hello", "n" * 70000, "1", "out.vpkg"), "(70000 characters)"),
        (("vpkg", "mine.pem", "hello", "hello", "1 beta", "out.vpkg"), "version '1 beta'"),
        (("vpkg", "mine.pem", "hello", "hello", "", "out.vpkg"), "version ''"),
        (("vpkg", "mine.pem", "dup", "dup", "1", "out.vpkg"), "a.txt and x/a.txt both land as pkg-dup/a.txt"),
        (("vpkg", "mine.pem", "outlink", "o", "1", "out.vpkg"), "secret.txt: a link that leads out of outlink"),
        (("vpkg", "mine.pem", "outdir", "o", "1", "out.vpkg"), "up: a link that leads out of outdir"),
        (("vpkg", "mine.pem", "loop", "o", "1", "out.vpkg"), "self: a link back to a folder"),
        (("vpkg", "mine.pem", "longname", "o", "1", "out.vpkg"), "at most 54 bytes"),
        (("vpkg", "mine.pem", "ctl", "o", "1", "out.vpkg"), "a\\nb: the device takes no file name"),
        (("vpkg", "mine.pem", "backslash", "o", "1", "out.vpkg"), "the device takes no file name"),
        (("vpkg", "mine.pem", "latin1", "o", "1", "out.vpkg"), "not UTF-8"),
        (("vpkg", "mine.pem", "fifo", "o", "1", "out.vpkg"), "pipe: not a regular file"),
        (("vpkg", "mine.pem", "many", "o", "1", "out.vpkg"), "33 files"),
        (("vpkg", "mine.pem", "big", "o", "1", "out.vpkg"), "a .vpkg is at most 4096 bytes"),
        (("vpkg", "mine.pem", "huge", "h", "1", "out.vpkg"), "629145722 bytes: a .vpkg is at most 4096 bytes"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "mine.pem"), "mine.pem: the key file mine.pem"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "deep/../mine.pem"), "the key file mine.pem"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "keylink.pem"), "keylink.pem: the key file mine.pem"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "hello/notes.txt"), "hello/notes.txt: inside hello"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "hello/new.vpkg"), "hello/new.vpkg: inside hello"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "intohello/new.vpkg"), "inside hello"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "pipe.vpkg"), "pipe.vpkg: not a regular file"),
        (("vpkg", "mine.pem", "hello", "hello", "1", "null.vpkg"), "null.vpkg: not a regular file"),
        (("tgz", "hello", "../../escape", "1", "outtgz"), "package name '../../escape'"),
        (("tgz", "hello", "hello", "../../x", "outtgz"), "version '../../x'"),
        (("tgz", "hello", "hello", "1", "mine.pem"), "mine.pem: not a folder"),
        (("tgz", "hasempty", "e", "1", "outtgz"), "empty.txt: an empty file"),
        (("tgz", "dup", "dup", "1", "outtgz"), "both land as pkg-dup/a.txt"),
        (("tgz", "many", "m", "1", "outtgz"), "33 files"),
        (("tgz", "outlink", "o", "1", "outtgz"), "a link that leads out"),
        (("tgz", "huge", "h", "1", "outtgz"), "more than the device unpacks"),
        (("tgz", "hello", "hello", "1", "hello"), "hello: inside hello"),
        (("tgz", "hello", "hello", "1", "intohello/registry"), "inside hello"),
        (("tgz", "reg/dl", "r", "1", "reg"), "reg/dl/r-1.tgz: inside reg/dl"),
        (("tgz", "hello", "hello", "1", "fifoout"), "fifoout/api/packages: not a regular file"),
    ]
    assert over.returncode == 1 and "4097 bytes: a .vpkg is at most 4096 bytes" in over.stderr, over
    before = snapshot(d)
    for args, said in REFUSED:
        r = pack(*args, limit=small_memory)
        lines = r.stderr.splitlines()
        assert r.returncode == 1 and len(lines) == 1 and lines[0].startswith("veskfu_pack: "), (args[:3] + args[-1:], r)
        assert said in lines[0], (args[:3] + args[-1:], said, lines[0])
        assert snapshot(d) == before, (args[:3] + args[-1:], "wrote something")

    # An api/packages the tool did not write is not overwritten.
    write(os.path.join(w, "foreign", "api", "packages"), b"<html>not a catalog</html>")
    r = pack("tgz", "hello", "hello", "1", "foreign")
    assert r.returncode == 1 and "not a catalog this tool wrote" in r.stderr, r
    assert open(os.path.join(w, "foreign", "api", "packages"), "rb").read() == b"<html>not a catalog</html>"
    assert not os.path.exists(os.path.join(w, "foreign", "dl"))

    # An OUT that is a regular file is replaced by a new one, not written through: its
    # other name keeps the old bytes.
    write(os.path.join(w, "old.vpkg"), b"old")
    os.link(os.path.join(w, "old.vpkg"), os.path.join(w, "old-too"))
    r = pack("vpkg", "mine.pem", "docs", "docs", "1", "old.vpkg")
    assert r.returncode == 0 and r.stderr == "", r
    assert open(os.path.join(w, "old.vpkg"), "rb").read().startswith(b"VPK2")
    assert open(os.path.join(w, "old-too"), "rb").read() == b"old"

    # The key in each form openssl reads signs as the one `key` wrote: Ed25519 signs alike.
    signed = []
    for key in ("mine.pem", "mine.der", "locked.pem"):
        r = pack("vpkg", key, "docs", "docs", "1", "docs.vpkg")
        assert r.returncode == 0 and r.stderr == "", (key, r)
        signed.append(open(os.path.join(w, "docs.vpkg"), "rb").read())
    assert signed[1:] == signed[:1] * 2

    # What it packs, the device installs as packed.
    padded(0)
    PACKED = {  # NAME: (folder, the card's files it makes, the hint's path or None)
        "hello": ("hello", {"bin/hello": hello["bin/hello"], "pkg-hello/notes.txt": b"notes\n",
                            "pkg-hello/again.txt": b"notes\n"}, "bin/hello"),
        "app": ("app", {"pkg-app/main.vesk": app["main.vesk"], "pkg-app/util.vesk": app["lib/util.vesk"]},
                "pkg-app"),
        "docs": ("docs", {"pkg-docs/readme.txt": b"only words\n", "pkg-docs/keys.txt": keys_prose}, None),
        "edge": ("edge", {"pkg-edge/" + long_name: b"long\n", **{"pkg-edge/f%02d" % i: b"%d\n" % i for i in range(31)}},
                 None),
        "full": ("full", {"pkg-full/pad.bin": open(os.path.join(w, "full", "pad.bin"), "rb").read()}, None),
    }
    catalog = b""
    for name, (folder, _, _) in PACKED.items():
        r = pack("vpkg", "mine.pem", folder, name, "2.0", name + ".vpkg")
        assert r.returncode == 0 and r.stderr == "", (name, r)
        blob = open(os.path.join(w, name + ".vpkg"), "rb").read()
        assert len(blob) <= 4096 and (name != "full" or len(blob) == 4096), (name, len(blob))
        net.put(name + ".vpkg", blob)
        catalog += b"%s 2.0 %s.vpkg packed\n" % (name.encode(), name.encode())
    net.put("catalog.txt", catalog)
    card = os.path.join(d, "card.img")
    tool("mkimage", card, "128")
    tool("put", card, "repo", data=b"10.77.0.1:8080\n")
    tool("put", card, "veskfu-keys", data=(mine + "\n").encode())

    def shell(*lines, env=None):
        out = net.run("vesk-shell", ["--card", card, "sd", "dhcp", *lines], timeout=300, env=env)
        text = out.stdout.decode()
        assert out.returncode == 0, text + out.stderr.decode()
        return text[text.index("veskfu") if "veskfu" in text else len(text):]

    text = shell(*("veskfu install " + n for n in PACKED))
    expect = "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n"
    for name, (_, files, hint) in PACKED.items():
        expect += ("veskfu: downloading %s.vpkg ...\nveskfu: downloaded, installing...\n"
                   "veskfu: installed (see 'veskfu list' / 'ls packages')\n" % name)
        if hint:
            expect += "veskfu: installed; run it with `vesk run %s`\n" % hint
    assert text == expect, text
    for name, (_, files, _) in PACKED.items():
        for path, data in files.items():
            assert tool("cat", card, path) == data, (name, path)
        assert tool("cat", card, "packages/" + name) == b"2.0", name

    # The tgz layout: two packages in one OUTDIR, served by path by an HTTPS registry.
    reg = os.path.join(w, "registry")
    for name in ("app", "docs"):
        r = pack("tgz", name, name, "3.1", "registry")
        assert r.returncode == 0 and r.stderr == "", r
    netns.web_test_certificates(d)


    def from_outdir(path):
        file = os.path.join(reg, path.lstrip("/"))
        return 404 if ".." in path or not os.path.isfile(file) else open(file, "rb").read()

    registry = netns.https_registry(d, from_outdir)
    tool("put", card, "repo", data=b"")
    text = shell("veskfu sync", "veskfu list", "veskfu install app", "veskfu install docs",
                 env={"VESK_TLS_CA": os.path.join(d, "ca.pem"), "VESK_REGISTRY": "web.test"})
    assert text == (
        "veskfu: syncing catalog from web.test (HTTPS)...\nveskfu: catalog synced\n"
        "  app   \n  docs   \n"
        "veskfu: resolving app ...\nveskfu: downloading /dl/app-3.1.tgz ...\n"
        "veskfu: installed app (3.1) -- source in pkg-app/\nveskfu: installed; run it with `vesk run pkg-app`\n"
        "veskfu: resolving docs ...\nveskfu: downloading /dl/docs-3.1.tgz ...\n"
        "veskfu: installed docs (3.1) -- source in pkg-docs/\n"), text
    assert tool("cat", card, "pkg-app/util.vesk") == app["lib/util.vesk"]
    assert tool("cat", card, "packages/app") == b"3.1"
    registry.shutdown()

    # The README's steps, as written: its commands in a folder of their own.
    readme = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read()
    block = readme[readme.index("- Publishing a package"):]
    block = block[:block.index("\n- ")]
    spans = re.findall(r"`([^`]+)`", block)
    commands = [s for s in spans if s.startswith(("python3 tools/", "build/host/", "VESK_TAP="))]
    assert len(commands) == 4, commands
    line = next(s for s in spans if s.startswith("NAME VERSION"))
    try_dir = os.path.join(d, "readme")
    os.makedirs(os.path.join(try_dir, "build"))
    os.symlink(os.path.join(SOURCE, "tools"), os.path.join(try_dir, "tools"))
    os.symlink(os.path.abspath(netns.BUILD), os.path.join(try_dir, "build", "host"))
    write(os.path.join(try_dir, "FOLDER", "bin", "greet"), b'print("hi from the readme")\n')
    write(os.path.join(try_dir, "FOLDER", "about.txt"), b"about\n")
    tool("mkimage", os.path.join(try_dir, "card.img"), "128")
    tool("put", os.path.join(try_dir, "card.img"), "repo", data=b"10.77.0.1:8080\n")

    def as_written(text):
        return text.replace("NAME", "greet").replace("VERSION", "0.3")

    said = []
    for command in commands:
        if "vesk-shell" in command:
            net.put("catalog.txt", as_written(line).encode() + b"\n")
            net.put("greet.vpkg", open(os.path.join(try_dir, "greet.vpkg"), "rb").read())
        r = subprocess.run(["bash", "-c", as_written(command)], cwd=try_dir, capture_output=True, text=True,
                           timeout=300)
        assert r.returncode == 0, (command, r.stdout, r.stderr)
        said.append(r.stdout)
        if len(said) == 1:  # the key's line, for the card's keys file
            write(os.path.join(try_dir, "keys.txt"), r.stdout.encode())
    assert re.fullmatch(r"[0-9a-f]{64}\n", said[0]), said[0]
    assert said[-1].endswith("veskfu: installed (see 'veskfu list' / 'ls packages')\n"
                             "veskfu: installed; run it with `vesk run bin/greet`\n"), said[-1]
    rcard = os.path.join(try_dir, "card.img")
    assert tool("cat", rcard, "bin/greet") == b'print("hi from the readme")\n'
    assert tool("cat", rcard, "pkg-greet/about.txt") == b"about\n"
    assert tool("cat", rcard, "packages/greet") == b"0.3"

print("1 passed, 0 failed")
