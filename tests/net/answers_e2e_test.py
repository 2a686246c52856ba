"""Answers as they are, against servers nobody here wrote, in a private namespace: nginx
with a 1 MB file (cut at the 256 KiB buffer: a failure with a line, plain and https), a
chunked answer over TLS decoded, an optional client certificate asked for; servers of
the test's own that pause mid-body, send endless headers or drip bytes (each a line and
status 0); an s_server that refuses our suite (the alert named, no retry); dnsmasq
saying a name does not exist or has no address (no other server asked), its answer lost
once (asked again), and no lease from it (every fetch says there is no address)."""
import fcntl
import os
import socket
import socketserver
import struct
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402
from relay import Relay  # noqa: E402

netns.enter_namespace()
if subprocess.run(["which", "nginx"], capture_output=True).returncode != 0:
    netns.fail("nginx is missing: " + netns.SETUP)

DEADLINE_MS = 4000
ENV = {"VESK_HTTP_DEADLINE_MS": str(DEADLINE_MS)}
BIG = bytes((i * 7 + i // 1000) % 251 for i in range(1 << 20))
TEXT = "".join(f"line {i} of the chunked answer, needle here\n" for i in range(300))



NGINX = """
user root;
worker_processes 1;
daemon off;
pid {d}/nginx.pid;
error_log {d}/nginx-error.log;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path {d}/t1; proxy_temp_path {d}/t2; fastcgi_temp_path {d}/t3;
  uwsgi_temp_path {d}/t4; scgi_temp_path {d}/t5;
  types {{ text/plain txt; application/octet-stream bin; }}
  server {{
    listen 10.77.0.1:8081;
    listen 10.77.0.1:8443 ssl;
    ssl_protocols TLSv1.3;
    ssl_certificate {d}/web.pem;
    ssl_certificate_key {d}/web.key;
    ssl_verify_client optional;
    ssl_client_certificate {d}/ca.pem;
    root {www};
    # A filtered body has no length: HTTP/1.1 answers come chunked.
    location /chunked/ {{ sub_filter 'needle' 'NEEDLE'; sub_filter_once off; sub_filter_types *; }}
  }}
}}
"""


def acknowledged(s, seconds=60):
    """Waits until the peer has acknowledged every byte sent on s (or the time is up)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if struct.unpack("i", fcntl.ioctl(s.fileno(), termios.TIOCOUTQ, b"\0" * 4))[0] == 0:
            return
        time.sleep(0.01)


class Misbehaving(socketserver.BaseRequestHandler):
    """/pause: half the body, 3.5 s of silence, the rest; /unframed-pause: no length, half
    the body, silence past the deadline; /unframed-reset: no length, half the body, a
    reset once the client has acknowledged it; /headers: header lines without end;
    /drip: a byte every 0.3 s, never the whole body."""

    def handle(self):
        s = self.request
        path = s.recv(4096).split(b" ")[1]
        try:
            if path == b"/pause":
                s.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 20000\r\n\r\n" + b"p" * 10000)
                time.sleep(3.5)
                s.sendall(b"p" * 10000)
            elif path == b"/unframed-pause":
                s.sendall(b"HTTP/1.0 200 OK\r\n\r\n" + b"u" * 10000)
                time.sleep(DEADLINE_MS / 1000 + 1)
                s.sendall(b"u" * 10000)
            elif path == b"/unframed-reset":
                s.sendall(b"HTTP/1.0 200 OK\r\n\r\n" + b"r" * 10000)
                # A reset drops what is still queued and sends nothing again: the client's
                # acknowledgement says when it holds every byte, a pause cannot.
                acknowledged(s)
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                s.close()
            elif path == b"/headers":
                s.sendall(b"HTTP/1.0 200 OK\r\n")
                for i in range(100000):
                    s.sendall(b"X-Endless-%d: %s\r\n" % (i, b"h" * 60))
            elif path == b"/drip":
                s.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n")
                for _ in range(1000):
                    time.sleep(0.3)
                    s.sendall(b"d")
        except OSError:
            pass  # the client gave up, as it should


def shell(net, *commands, tap="vtap0"):
    return net.run("vesk-shell", ["dhcp", *commands], tap=tap, env=ENV).stdout.decode()


def http_lines(text):
    return [line for line in text.split("\n") if line.startswith("[http]")]


with netns.Network(dns_extra=["--address=/gone.test/", "--host-record=v6.test,fd00::1", "--local=/v6.test/"]) as net:
    d = net.dir
    netns.web_test_certificates(d)
    os.environ["VESK_TLS_CA"] = os.path.join(d, "ca.pem")
    os.makedirs(os.path.join(net.www, "chunked"))
    net.put("big.bin", BIG)
    net.put("chunked/text.txt", TEXT.encode())
    with open(os.path.join(d, "nginx.conf"), "w") as f:
        f.write(NGINX.format(d=d, www=net.www))
    nginx = subprocess.Popen(["nginx", "-c", os.path.join(d, "nginx.conf")], stderr=subprocess.DEVNULL)
    net.procs.append(nginx)
    socketserver.ThreadingTCPServer.allow_reuse_address = True
    odd = socketserver.ThreadingTCPServer(("10.77.0.1", 8090), Misbehaving)
    odd.daemon_threads = True
    threading.Thread(target=odd.serve_forever, daemon=True).start()
    for _ in range(100):
        if subprocess.run(["curl", "-s", "-o", "/dev/null", "http://10.77.0.1:8081/"]).returncode == 0:
            break
        time.sleep(0.1)
    else:
        netns.fail("nginx did not start: " + open(os.path.join(d, "nginx-error.log")).read())

    # Over the buffer: a line and status 0, never the first 256 KiB as the whole body.
    for url in ("http://web.test:8081/big.bin", "https://web.test:8443/big.bin"):
        text = shell(net, "curl " + url)
        assert http_lines(text) == ["[http] answer cut at 262144 bytes"], (url, text[-2000:])
        assert text.endswith("HTTP 0\n\n"), (url, text[-500:])

    # Chunked over TLS (HTTP/1.1), after an optional client certificate request: decoded.
    program = net.program("chunked.vesk", 'bind main = do {\n  os_boot()\n'
                          '  bind b = http_get("https://web.test:8443/chunked/text.txt")\n'
                          '  print("status=", http_get_status(), " len=", len(b))\n  print("<<", b, ">>")\n}\n')
    out = net.run("vesk", ["run", program], env=ENV)
    text = out.stdout.decode()
    want = TEXT.replace("needle", "NEEDLE")
    assert f"status=200 len={len(want)}\n" in text, text[-3000:]
    assert "<<" + want + ">>\n" in text, text[-3000:]
    assert not http_lines(text), text[-3000:]

    # A pause shorter than the deadline is waited out: the whole body, no line.
    program = net.program("pause.vesk", 'bind main = do {\n  os_boot()\n'
                          '  bind b = http_get("http://10.77.0.1:8090/pause")\n'
                          '  print("status=", http_get_status(), " len=", len(b))\n}\n')
    text = net.run("vesk", ["run", program], env={"VESK_HTTP_DEADLINE_MS": "8000"}).stdout.decode()
    assert "status=200 len=20000\n" in text and not http_lines(text), text[-2000:]

    # Misbehaving servers: one line each, status 0, within the deadline. Without a length
    # only the server's orderly close ends the body.
    cases = [("/unframed-pause", f"[http] no complete answer within {DEADLINE_MS // 1000} s"),
             ("/unframed-reset", "[http] connection reset by the server after 10019 bytes"),
             ("/headers", "[http] header block over 16384 bytes"),
             ("/drip", f"[http] no complete answer within {DEADLINE_MS // 1000} s")]
    for path, line in cases:
        text = shell(net, "curl http://10.77.0.1:8090" + path)
        assert http_lines(text) == [line], (path, text[-2000:])
        assert text.endswith("HTTP 0\n\n"), (path, text[-500:])
        assert "tls: trunc" not in text, text

    # A TLS server that drips its answer is held to the same deadline.
    server = subprocess.Popen(["openssl", "s_server", "-tls1_3", "-accept", "10.77.0.1:4450", "-cert",
                               os.path.join(d, "web.pem"), "-key", os.path.join(d, "web.key"), "-naccept", "1"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for line in server.stdout:
        if line.startswith(b"ACCEPT"):
            break

    def drip():
        for line in server.stdout:
            if b"CIPHER is" in line:
                break
        try:
            server.stdin.write(b"HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n")
            server.stdin.flush()
            for _ in range(40):
                time.sleep(0.3)
                server.stdin.write(b"d\n")
                server.stdin.flush()
        except (OSError, AttributeError, ValueError):
            pass  # the client gave up and the server is gone

    threading.Thread(target=drip, daemon=True).start()
    text = shell(net, "curl https://web.test:4450/")
    server.kill()
    server.wait()
    assert http_lines(text) == [f"[http] no complete answer within {DEADLINE_MS // 1000} s"], text[-2000:]
    assert "tls: trunc" not in text, text

    # A server that refuses our cipher suite: its alert by name, once, no retry.
    server = subprocess.Popen(["openssl", "s_server", "-tls1_3", "-accept", "10.77.0.1:4451", "-cert",
                               os.path.join(d, "web.pem"), "-key", os.path.join(d, "web.key"), "-WWW",
                               "-ciphersuites", "TLS_AES_256_GCM_SHA384", "-naccept", "2"],
                              cwd=net.www, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for line in server.stdout:
        if line.startswith(b"ACCEPT"):
            break
    threading.Thread(target=lambda: server.stdout.read(), daemon=True).start()
    text = shell(net, "curl https://web.test:4451/big.bin")
    server.terminate()
    server.wait()
    assert http_lines(text) == ["[http] server refused the handshake: handshake_failure"], text[-2000:]
    assert text.endswith("HTTP 0\n\n"), text[-500:]

    # NXDOMAIN and NODATA end the lookup: no query leaves for the fallback servers.
    relay = Relay.for_tap("vra", "vtapa", record=True)
    text = shell(net, "curl http://nothing.gone.test/", "curl http://v6.test/", tap="vtapa")
    relay.close()
    assert http_lines(text) == ["[http] could not resolve host"] * 2, text[-2000:]
    asked = set()
    for direction, frame in relay.frames:
        if direction == "out" and frame[12:14] == b"\x08\x00" and frame[23] == 17:
            u = 14 + (frame[14] & 0x0F) * 4
            if frame[u + 2:u + 4] == (53).to_bytes(2, "big"):
                asked.add(socket.inet_ntoa(frame[30:34]))
    replies = [f.hex() for dr, f in relay.frames if dr == "in" and f[12:14] == b"\x08\x00" and f[23] == 17
               and f[34:36] == (53).to_bytes(2, "big")]
    assert asked == {"10.77.0.1"}, (asked, replies)

    # dnsmasq's first answer is lost on the way: both roads ask again (after the public
    # servers, which are silent here) and fetch.
    for url in ("http://web.test:8081/chunked/text.txt", "https://web.test:8443/chunked/text.txt"):
        lost = []

        def first_answer(direction, frame, index):
            udp = frame[12:14] == b"\x08\x00" and frame[23] == 17
            if direction == "in" and udp and frame[34:36] == (53).to_bytes(2, "big") and not lost:
                lost.append(frame)
                return True
            return False

        relay = Relay.for_tap("vrq", "vtapq", drop=first_answer)
        # The two lookups take 6 s of the fetch's time: the default deadline.
        text = net.run("vesk-shell", ["dhcp", "curl " + url], tap="vtapq").stdout.decode()
        relay.close()
        assert lost, (url, text[-2000:])
        assert http_lines(text) == ["[http] could not resolve host (retrying)"], (url, text[-2000:])
        assert "\nHTTP 200\n" in text, (url, text[-2000:])

    # No lease (dnsmasq's DHCP answers are lost): every fetch says the machine has no
    # address, by name or by address, plain or https, and asks nobody anything.
    def dhcp_answer(direction, frame, index):
        return frame[12:14] == b"\x08\x00" and frame[23] == 17 and frame[34:36] == (67).to_bytes(2, "big")

    relay = Relay.for_tap("vrn", "vtapn", record=True, drop=dhcp_answer)
    urls = ("http://web.test:8081/", "https://web.test:8443/", "http://10.77.0.1:8081/", "https://10.77.0.1:8443/")
    text = shell(net, *("curl " + u for u in urls), tap="vtapn")
    relay.close()
    assert "net: DHCP got no lease\n" in text, text[-2000:]
    no_address = "[http] no network: this machine has no address (run `dhcp` for one)"
    assert http_lines(text) == [no_address] * len(urls), text[-2000:]
    assert text.count("HTTP 0\n") == len(urls), text[-2000:]
    sent = [f for direction, f in relay.frames if direction == "out"]
    dhcp = [f for f in sent if f[12:14] == b"\x08\x00" and f[23] == 17 and f[36:38] == (67).to_bytes(2, "big")]
    assert dhcp and len(dhcp) == len(sent), [f[:42].hex() for f in sent]
    odd.shutdown()
print("1 passed, 0 failed")
