"""The shell's curl fetches https addresses over the stack, TAP and openssl s_server in a
private namespace; a failed check, or a server that sends no answer but an alert or bytes
that do not open, ends in its error lines and status 0, never a body."""
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

HANDSHAKE = ("tls: ClientHello sent\ntls: ServerHello parsed\ntls: server Finished; keys derived\n"
             "tls: client Finished sent\n")


def records(sock):
    """The TLS records read from sock, whole, as (type, bytes); ends at the close."""
    buf = b""
    while True:
        while len(buf) >= 5 and len(buf) >= 5 + int.from_bytes(buf[3:5], "big"):
            n = 5 + int.from_bytes(buf[3:5], "big")
            yield buf[0], buf[:n]
            buf = buf[n:]
        data = sock.recv(65536)
        if not data:
            return
        buf += data


def listener(port):
    """A socket listening for one connection on the bridge's address."""
    ls = socket.socket()
    ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("10.77.0.1", port))
    ls.listen(1)
    return ls


def tamper_proxy(listen_port, server_port, mode):
    """Relays one connection to the server; the first record of the answer (after the
    client's Finished and its request) reaches the client with a byte changed ("corrupt")
    or only its first half before the close ("cut")."""
    ls = listener(listen_port)

    def run():
        client, _ = ls.accept()
        server = socket.create_connection(("10.77.0.1", server_port))
        sent = [0]  # protected records from the client: its Finished, then the request

        def upstream():
            for kind, rec in records(client):
                if kind == 23:
                    sent[0] += 1
                server.sendall(rec)

        threading.Thread(target=upstream, daemon=True).start()
        for kind, rec in records(server):
            if kind == 23 and sent[0] >= 2 and len(rec) > 1000:
                if mode == "corrupt":
                    rec = rec[:600] + bytes([rec[600] ^ 0x40]) + rec[601:]
                    client.sendall(rec)
                    continue
                client.sendall(rec[:len(rec) // 2])
                break
            client.sendall(rec)
        # The upstream thread still reads the client socket: without a shutdown the
        # close sends nothing while that read holds it.
        client.shutdown(socket.SHUT_RDWR)
        client.close()
        server.close()
        ls.close()

    threading.Thread(target=run, daemon=True).start()


def hostile_server(port, certs, after, with_flight=False, reset=False):
    """Completes one TLS 1.3 handshake (ChaCha20-Poly1305, no tickets) as web.test, then
    writes `after` raw on the connection instead of an answer and closes; `with_flight`:
    writes it right behind its handshake flight and resets the connection at once, before
    the client's Finished can arrive; `reset`: resets the connection once the request is
    in, instead of closing it."""
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_3
    ctx.num_tickets = 0
    ctx.load_cert_chain(os.path.join(certs, "web.pem"), os.path.join(certs, "web.key"))
    ls = listener(port)

    def run():
        s, _ = ls.accept()
        incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = ctx.wrap_bio(incoming, outgoing, server_side=True)
        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                flight = outgoing.read()
                if flight and with_flight:
                    s.sendall(flight + after)
                    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    s.close()
                    ls.close()
                    return
                s.sendall(flight)
                data = s.recv(65536)
                if not data:
                    break
                incoming.write(data)
        s.sendall(outgoing.read() + after)
        if reset:
            if not incoming.pending:
                s.recv(65536)  # the request, so that it went out before the reset
            s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        s.close()
        ls.close()

    threading.Thread(target=run, daemon=True).start()


with netns.Network() as net:
    d = net.dir
    netns.web_test_certificates(d)
    ca = os.environ["VESK_TLS_CA"] = os.path.join(d, "ca.pem")
    body = "".join(chr(97 + i % 26) for i in range(5000)) + "\n"
    net.put("page.txt", body.encode())

    def curl(url, port, tamper=None, extra=()):
        """The shell's curl against a fresh s_server on that port (it serves one client at a
        time), or through a proxy there that tampers with the answer."""
        server_port = port
        if tamper:
            server_port = port + 1000
            tamper_proxy(port, server_port, tamper)
        server = subprocess.Popen(["openssl", "s_server", "-tls1_3", "-accept", f"10.77.0.1:{server_port}", "-cert",
                                   os.path.join(d, "web.pem"), "-key", os.path.join(d, "web.key"), "-WWW",
                                   "-naccept", "2", *extra], cwd=net.www, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        # It says ACCEPT once it listens; a loaded machine can take far longer than a fixed pause.
        for line in server.stdout:
            if line.startswith(b"ACCEPT"):
                break
        threading.Thread(target=lambda: server.stdout.read(), daemon=True).start()
        try:
            return net.run("vesk-shell", ["dhcp", "curl " + url.replace("PORT", str(port))]).stdout.decode()
        finally:
            server.terminate()
            server.wait()

    text = curl("https://web.test:PORT/page.txt", 4433)
    assert HANDSHAKE in text, text
    assert text.endswith("HTTP 200\n" + body[:2000] + "\n"), text[-3000:]
    assert "[http]" not in text, text

    # By address: the certificate names web.test only. A refused certificate is refused
    # again on a second try: one line, no retry, status 0.
    text = curl("https://10.77.0.1:PORT/page.txt", 4434)
    assert "[http] server certificate rejected: wrong host\n" in text, text
    assert text.count("[http] ") == 1 and "retrying" not in text, text
    assert text.endswith("HTTP 0\n\n"), text[-500:]
    assert "aaaa" not in text, text

    # A corrupted or cut-off record in the answer is an error, never a shorter body; the
    # request went out, so there is no retry.
    for tamper, error in (("corrupt", "decrypt failed (bad record)"), ("cut", "truncated record")):
        text = curl("https://web.test:PORT/page.txt", 4440 if tamper == "corrupt" else 4441, tamper)
        assert HANDSHAKE in text, text
        assert f"[http] {error}\n" in text, text
        assert "retrying" not in text, text
        assert text.endswith("HTTP 0\n\n"), text[-500:]
        assert "aaaa" not in text, text

    # Right after the handshake, instead of an answer: bytes that are no TLS, a record that
    # does not open, an alert in the clear, or (s_server wanting a client certificate we
    # do not have) its protected alert; also sent with the handshake flight by a server
    # that resets the connection at once, so that our Finished finds it closed; or nothing
    # at all, the connection reset, as the plain road says it. The line names what came,
    # once: no retry.
    garbage, alert = b"garbage, not a record\r\n", b"\x15\x03\x03\x00\x02\x02\x28"
    cases = [(garbage, False, False, "not a TLS record"),
             (b"\x17\x03\x03\x00\x20" + bytes(range(32)), False, False, "decrypt failed (bad record)"),
             (alert, False, False, "server alert 40 (handshake_failure)"),
             (None, False, False, "server alert 116 (certificate_required)"),
             (garbage, True, False, "not a TLS record"),
             (alert, True, False, "server alert 40 (handshake_failure)"),
             (b"", False, True, "connection reset by the server after 0 bytes")]
    for port, (after, with_flight, reset, error) in enumerate(cases, 4460):
        if after is None:
            text = curl("https://web.test:PORT/page.txt", port, extra=("-Verify", "1", "-CAfile", ca))
        else:
            hostile_server(port, d, after, with_flight, reset)
            text = net.run("vesk-shell", ["dhcp", f"curl https://web.test:{port}/"]).stdout.decode()
        # Whether our Finished still got out before the reset is the machine's timing.
        steps = HANDSHAKE.replace("tls: client Finished sent\n", "") if with_flight else HANDSHAKE
        assert steps in text, (error, text)
        assert [l for l in text.split("\n") if l.startswith("[http]")] == ["[http] " + error], (error, text)
        assert text.endswith("HTTP 0\n\n"), (error, text[-500:])

    # Without the test CA the built-in set does not know the server.
    del os.environ["VESK_TLS_CA"]
    text = curl("https://web.test:PORT/page.txt", 4435)
    assert "[http] server certificate rejected: unknown issuer\n" in text, text
    assert "retrying" not in text, text
    assert text.endswith("HTTP 0\n\n"), text[-500:]
print("1 passed, 0 failed")
