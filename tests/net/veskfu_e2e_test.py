"""veskfu over the stack in a private namespace: a python HTTPS registry on port 443 with a
certificate of the test's own CA, python's http.server as local repository, and repositories
of its own that hold their connection open, answer in chunks or pause, or take the request
and reset, close or say nothing; then a registry of its own that resets or closes without
an answer or shows a certificate it signed itself. Sync, list, search and install on both
roads, switched by writing "repo" on the card; every installed file read back byte for
byte, then the same card booted in QEMU."""
import fcntl
import io
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import tarfile
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "qemu"))
import netns  # noqa: E402

netns.enter_namespace()
from qemu import Qemu  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(netns.BUILD, "veskfs-tool")


def tool(*args, data=None):
    r = subprocess.run([TOOL, *args], input=data, capture_output=True)
    assert r.returncode == 0, (args, r.stderr.decode())
    return r.stdout


def tgz(files):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w:gz") as t:
        for name, data in files.items():
            info = tarfile.TarInfo(name)
            info.size = len(data)
            t.addfile(info, io.BytesIO(data))
    return buf.getvalue()


DEMO = {"demo/src/main.vesk": b"print(\"demo\")\n", "demo/README": b"the demo package\n",
        "demo/assets/big.bin": bytes((i * 31 + i // 977) & 255 for i in range(300000))}
FLIPPED = bytearray(tgz(DEMO))
FLIPPED[len(FLIPPED) // 2] ^= 0x04
ARCHIVES = {"/dl/demo-1.2.tgz": tgz(DEMO), "/dl/cut-1.tgz": tgz(DEMO)[:2000], "/dl/flip-1.tgz": bytes(FLIPPED)}
RECORDS = {"demo": {"name": "demo", "version": "1.2"}, "cut": {"name": "cut", "version": "1"},
           "flip": {"name": "flip", "version": "1"}, "bomb": {"name": "bomb", "version": "1"},
           "bare": {"name": "bare", "version": 3}}
CATALOG = {"packages": [{"name": "demo", "downloads": 12, "description": "A demo\tpackage"},
                        {"name": "cut", "description": "a cut archive"}]}


def registry_answer(path):
    if path == "/api/package?name=sick":
        return 500
    if path == "/api/packages":
        return json.dumps(CATALOG).encode()
    if path.startswith("/api/package?name=") and path[18:] in RECORDS:
        return json.dumps(RECORDS[path[18:]]).encode()
    return ARCHIVES.get(path, 404)


LONG = b"".join(b"p%02d 1 p%02d.vpkg Package %02d\n" % (i, i, i) for i in range(40))
HALF = b"HTTP/1.0 200 OK\r\n\r\n" + LONG[:len(LONG) // 2]  # an answer without a length, cut halfway


def wait_acked(c):
    """Returns once the peer has acknowledged every byte sent on c (the kernel's count of
    bytes not yet acknowledged is 0), so that a reset after it cannot take them back."""
    while struct.unpack("i", fcntl.ioctl(c.fileno(), termios.TIOCOUTQ, b"\0\0\0\0"))[0]:
        time.sleep(0.01)


def odd_repo(port, mode):
    """A repository of the test's own serving LONG as its catalog: "held" without a length
    and never closing, "chunked" in chunks of 100 bytes, "pause" with its length and 3 s
    of silence mid-body, "reset" without a length and reset after half of it. Or it takes
    the request and answers nothing: "unanswered-reset" resets the connection,
    "unanswered-close" closes it, "unanswered-held" holds it open."""
    ls = socket.socket()
    ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("10.77.0.1", port))
    ls.listen(4)
    held = []

    def run():
        while True:
            c, _ = ls.accept()
            c.recv(4096)
            if mode.startswith("unanswered"):
                if mode == "unanswered-held":
                    held.append(c)
                    continue
                if mode == "unanswered-reset":
                    c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                c.close()
                continue
            if mode == "held":
                c.sendall(HALF)
                held.append(c)
                continue
            if mode == "reset":
                c.sendall(HALF)
                wait_acked(c)
                c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                c.close()
                continue
            if mode == "chunked":
                chunks = [LONG[i:i + 100] for i in range(0, len(LONG), 100)]
                c.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                          b"".join(b"%x\r\n%s\r\n" % (len(k), k) for k in chunks) + b"0\r\n\r\n")
            else:
                c.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(LONG) + LONG[:len(LONG) // 2])
                # Slow on purpose, once the client holds the first half: the silence must not end it.
                wait_acked(c)
                time.sleep(3)
                c.sendall(LONG[len(LONG) // 2:])
            c.close()

    threading.Thread(target=run, daemon=True).start()


def hostile_registry(d, mode):
    """An HTTPS server on the registry's address (10.77.0.1:443) whose every connection does
    what mode[0] says when it comes: "unanswered-reset" or "unanswered-close" completes the
    handshake as web.test, takes the request and resets or closes the connection without
    an answer; "stranger" shows a certificate for web.test that it signed itself."""
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-keyout", "stranger.key", "-out", "stranger.pem", "-days", "30", "-subj", "/CN=web.test",
                    "-addext", "subjectAltName=DNS:web.test"], cwd=d, check=True, capture_output=True)
    contexts = {}
    for name, cert in (("own", "web"), ("stranger", "stranger")):
        ctx = contexts[name] = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_3
        ctx.num_tickets = 0
        ctx.load_cert_chain(os.path.join(d, cert + ".pem"), os.path.join(d, cert + ".key"))
    ls = socket.socket()
    ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("10.77.0.1", 443))
    ls.listen(4)

    def serve(c, how):
        try:
            # A client that refuses the certificate leaves the handshake: nothing more to do.
            with contexts["stranger" if how == "stranger" else "own"].wrap_socket(c, server_side=True) as t:
                t.recv(4096)
                if how == "unanswered-reset":
                    t.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except (ssl.SSLError, OSError):
            pass

    def run():
        while True:
            c, _ = ls.accept()
            # One thread each: a refused handshake may wait on its client until that client's next connection.
            threading.Thread(target=serve, args=(c, mode[0]), daemon=True).start()

    threading.Thread(target=run, daemon=True).start()


with netns.Network() as net:
    d = net.dir
    fx = os.path.join(d, "fx")
    subprocess.run([sys.executable, os.path.join(HERE, "data", "veskfu_fixtures.py"), fx], check=True)
    netns.web_test_certificates(d)
    registry = netns.https_registry(d, registry_answer)
    for port, mode in ((8081, "held"), (8082, "chunked"), (8083, "pause"), (8084, "reset"),
                       (8085, "unanswered-reset"), (8086, "unanswered-close"), (8087, "unanswered-held")):
        odd_repo(port, mode)

    os.environ.update(VESK_TLS_CA=os.path.join(d, "ca.pem"), VESK_REGISTRY="web.test",
                      VESK_PKG_KEYS=open(os.path.join(fx, "trusted.hex")).read())
    with open(os.path.join(fx, "bomb.gz"), "rb") as f:
        ARCHIVES["/dl/bomb-1.tgz"] = f.read()
    with open(os.path.join(fx, "signed.vpkg"), "rb") as f:
        signed = f.read()
    net.put("catalog.txt", b"tool 1.0 tool.vpkg Small tool\nbroken 0.1 broken.vpkg Not a package\n")
    net.put("tool.vpkg", signed)
    net.put("broken.vpkg", b"VPK9")
    card = os.path.join(d, "card.img")
    tool("mkimage", card, "128")

    def shell(*lines):
        out = net.run("vesk-shell", ["--card", card, "sd", "dhcp", *lines], timeout=300)
        text = out.stdout.decode()
        assert out.returncode == 0, text + out.stderr.decode()
        return text[text.index("veskfu") if "veskfu" in text else len(text):]

    # The registry road: no repo on the card.
    text = shell("veskfu list", "veskfu sync", "veskfu list", "veskfu search package", "veskfu install demo",
                 "veskfu install cut", "veskfu install bare", "veskfu install nothing", "veskfu install sick")
    assert text == (
        "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n"
        "veskfu: syncing catalog from web.test (HTTPS)...\nveskfu: catalog synced\n"
        "  demo 12  A demo package\n  cut   a cut archive\n"
        "  demo 12  A demo package\n"
        "veskfu: resolving demo ...\nveskfu: downloading /dl/demo-1.2.tgz ...\n"
        "veskfu: installed demo (1.2) -- source in pkg-demo/\nveskfu: installed; run it with `vesk run pkg-demo`\n"
        "veskfu: resolving cut ...\nveskfu: downloading /dl/cut-1.tgz ...\n"
        "veskfu: could not decompress the package (truncated?)\n"
        "veskfu: resolving bare ...\nveskfu: package not found or has no published version\n"
        "veskfu: resolving nothing ...\nveskfu: package not found or has no published version\n"
        "veskfu: resolving sick ...\nveskfu: the server answered 500\n"), text
    # Without a lease nothing is asked, on either road, and that is what is said.
    no_address = "veskfu: no network: this machine has no address (run `dhcp` for one)\n"
    for repo, sync in ((b"", "veskfu: syncing catalog from web.test (HTTPS)...\n"),
                       (b"10.77.0.1:8080\n", "veskfu: syncing catalog from /repo (HTTP)...\n")):
        tool("put", card, "repo", data=repo)
        out = net.run("vesk-shell", ["--card", card, "sd", "veskfu sync", "veskfu install demo"], timeout=300)
        text = out.stdout.decode()
        text = text[text.index("veskfu"):]
        install = "veskfu: resolving demo ...\n" if not repo else sync
        assert text == sync + no_address + install + no_address, (repo, text)
    tool("put", card, "repo", data=b"")
    # Damaged and hostile archives: a clear line each, and the card as it was.
    tree = tool("tree", card)
    text = shell("veskfu install flip", "veskfu install bomb", "veskfu install ../x")
    assert text == (
        "veskfu: resolving flip ...\nveskfu: downloading /dl/flip-1.tgz ...\n"
        "veskfu: could not decompress the package (truncated?)\n"
        "veskfu: resolving bomb ...\nveskfu: downloading /dl/bomb-1.tgz ...\n"
        "veskfu: package expands past 32MB -- skipped\n"
        "veskfu: not a package name\n"), text
    assert tool("tree", card) == tree
    for name, data in DEMO.items():
        assert tool("cat", card, "pkg-demo/" + name.rsplit("/", 1)[1]) == data, name
    assert tool("cat", card, "packages/demo") == b"1.2"
    tree = tool("tree", card).decode()
    assert "pkg-cut" not in tree and "packages/cut" not in tree, tree

    # The local road: repo names python's http.server.
    tool("put", card, "repo", data=b"10.77.0.1:8080\n")
    text = shell("veskfu search tool", "veskfu install tool", "veskfu install broken", "veskfu list")
    assert text == (
        "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n"
        "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n"
        "veskfu: downloading tool.vpkg ...\nveskfu: downloaded, installing...\n"
        "veskfu: installed (see 'veskfu list' / 'ls packages')\nveskfu: installed; run it with `vesk run bin/tool`\n"
        "veskfu: downloading broken.vpkg ...\nveskfu: downloaded, installing...\n"
        "veskfu: blob downloaded but unpack failed (malformed .vpkg?)\n"
        "  tool 1.0 tool.vpkg Small tool\n  broken 0.1 broken.vpkg Not a package\n"), text
    assert tool("cat", card, "catalog/tool.vpkg") == signed
    assert tool("cat", card, "bin/tool") == b"print(\"tool\")\n"
    assert tool("cat", card, "pkg-tool/readme.txt") == b"a small tool\n"
    assert tool("cat", card, "packages/tool") == b"1.0"

    # An author's own key: made and packed by the tool, trusted through the card's file.
    pack = [sys.executable, os.path.join(HERE, "..", "..", "tools", "veskfu_pack.py")]
    assert "usage:" in subprocess.run(pack + ["--help"], check=True, capture_output=True, text=True).stdout
    mine = subprocess.run(pack + ["key", os.path.join(d, "mine.pem")], check=True, capture_output=True,
                          text=True).stdout.strip()
    subprocess.run(pack + ["key", os.path.join(d, "theirs.pem")], check=True, capture_output=True)
    src = os.path.join(d, "src")
    os.makedirs(os.path.join(src, "bin"))
    with open(os.path.join(src, "bin", "hello"), "wb") as f:
        f.write(b'print("hello")\n')
    with open(os.path.join(src, "notes.txt"), "wb") as f:
        f.write(b"notes\n")
    for pem, name in (("mine.pem", "hello"), ("theirs.pem", "stranger")):
        out = os.path.join(d, name + ".vpkg")
        subprocess.run(pack + ["vpkg", os.path.join(d, pem), src, name, "2.0", out], check=True, capture_output=True)
        net.put(name + ".vpkg", open(out, "rb").read())
    # The catalog's name need not be the package's: the hint names what runs, its bin file.
    net.put("catalog.txt", b"greet 2.0 hello.vpkg Mine\nstranger 2.0 stranger.vpkg Theirs\n")
    env_keys = os.environ.pop("VESK_PKG_KEYS")
    tool("put", card, "veskfu-keys", data=(mine + "\n").encode())
    text = shell("veskfu install greet", "veskfu install stranger")
    assert text == (
        "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n"
        "veskfu: downloading hello.vpkg ...\nveskfu: downloaded, installing...\n"
        "veskfu: installed (see 'veskfu list' / 'ls packages')\nveskfu: installed; run it with `vesk run bin/hello`\n"
        "veskfu: downloading stranger.vpkg ...\nveskfu: downloaded, installing...\n"
        "veskfu: blob downloaded but unpack failed (signed by a key that is not trusted)\n"), text
    assert tool("cat", card, "bin/hello") == b'print("hello")\n'
    assert tool("cat", card, "pkg-hello/notes.txt") == b"notes\n"
    assert "stranger" not in tool("tree", card).decode()
    os.environ["VESK_PKG_KEYS"] = env_keys

    # A catalog without a length that never ends is a failure after 8 s, not half a
    # catalog; a chunked one and one that pauses mid-body sync whole.
    tool("put", card, "repo", data=b"10.77.0.1:8081\n")
    text = shell("veskfu sync", "veskfu list")
    assert text == ("veskfu: syncing catalog from /repo (HTTP)...\nveskfu: no complete answer within 8 s\n"
                    "veskfu: sync failed (TLS/connect error, or no catalog served).\n"
                    "veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n"
                    "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n"), text
    # One without a length that is reset halfway is cut short, not a catalog of half.
    tool("put", card, "repo", data=b"10.77.0.1:8084\n")
    text = shell("veskfu sync", "veskfu list")
    assert text == ("veskfu: syncing catalog from /repo (HTTP)...\n"
                    "veskfu: connection reset by the server after %d bytes\n"
                    "veskfu: sync failed (TLS/connect error, or no catalog served).\n"
                    "veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n"
                    "veskfu: no catalog -- run 'veskfu sync' first (and see 'ls packages' for installed)\n"
                    % len(HALF)), text
    listed = "".join("  " + line.replace("\t", " ") + "\n" for line in LONG.decode().split("\n") if line)
    for port in (8082, 8083):
        tool("put", card, "repo", data=b"10.77.0.1:%d\n" % port)
        text = shell("veskfu sync", "veskfu list")
        assert text == "veskfu: syncing catalog from /repo (HTTP)...\nveskfu: catalog synced\n" + listed, (port, text)

    # An empty repo file names no address: back to the registry.
    tool("put", card, "repo", data=b"")
    text = shell("veskfu sync")
    assert text == "veskfu: syncing catalog from web.test (HTTPS)...\nveskfu: catalog synced\n", text
    registry.shutdown()
    registry.server_close()

    # Only a registry that takes no connection is out of reach.
    text = shell("veskfu install demo")
    assert text == "veskfu: resolving demo ...\nveskfu: could not reach the registry\n", text
    # A server that took the request and then said nothing, or whose certificate fails the
    # check, is named on both roads as the shell's fetch names it.
    sync_failed = ("veskfu: sync failed (TLS/connect error, or no catalog served).\n"
                   "veskfu: point elsewhere by writing \"a.b.c.d:port\" into veskfs /repo (HTTP).\n")
    registry_mode = [None]
    hostile_registry(d, registry_mode)
    cases = [(b"10.77.0.1:8085\n", None, "connection reset by the server after 0 bytes"),
             (b"10.77.0.1:8086\n", None, "no answer"),
             (b"10.77.0.1:8087\n", None, "no complete answer within 8 s"),
             (b"", "unanswered-reset", "connection reset by the server after 0 bytes"),
             (b"", "unanswered-close", "no answer"),
             (b"", "stranger", "server certificate rejected: unknown issuer")]
    for repo, mode, why in cases:
        tool("put", card, "repo", data=repo)
        registry_mode[0] = mode
        if repo:
            text = shell("veskfu sync")
            assert text == ("veskfu: syncing catalog from /repo (HTTP)...\nveskfu: " + why + "\n" +
                            sync_failed), (why, text)
        else:
            text = shell("veskfu sync", "veskfu install demo")
            assert text == ("veskfu: syncing catalog from web.test (HTTPS)...\nveskfu: " + why + "\n" + sync_failed +
                            "veskfu: resolving demo ...\nveskfu: " + why + "\n"), (mode, text)

    # The image reads the same card.
    with Qemu(extra_args=["-drive", f"if=sd,format=raw,file={card}"]) as q:
        q.boot()
        out = q.command("sd", timeout=300)
        assert "storage: veskfs mounted" in out, out
        assert q.command("cat pkg-demo/main.vesk") == "print(\"demo\")\n\n"
        assert q.command("cat packages/demo") == "1.2\n"
        assert q.command("cat bin/tool") == "print(\"tool\")\n\n"

print("1 passed, 0 failed")
