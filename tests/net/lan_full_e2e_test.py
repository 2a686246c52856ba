"""A LAN host (`vesk run` on a TAP) with its eight peers, plain sockets on the bridge: a
ninth joiner is told "full" and closed in order, and the eight keep exchanging lines
with the host as before."""
import os
import re
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

# Echoes every line back to its sender until one says "quit".
HOST = r'''
bind main = do {
  os_boot()
  net_host(7777)
  print("ip ", os_info("ip"))
  bind i = 0
  while i < 6000 {
    bind e = net_events()
    if e != "" { print(e) }
    bind m = net_recv_from()
    if m != "" {
      bind bar = str_find(m, "|")
      bind text = str_slice(m, bar + 1)
      if text == "quit" { bind i = 6000 } else { net_send_to(to_number(str_slice(m, 0, bar)), "echo " + text) }
    }
    sleep_ms(5)
    bind i = i + 1
  }
  print("clients: [", net_clients(), "]")
}
'''


def expect(host, lines, pattern, deadline):
    """Reads the host's lines until one matches; returns the match."""
    while time.monotonic() < deadline:
        line = host.stdout.readline().decode()
        lines.append(line)
        m = re.search(pattern, line)
        if m:
            return m
        if not line:
            break
    raise AssertionError(pattern + " not seen:\n" + "".join(lines))


with netns.Network() as net:
    host = net.spawn("vesk", ["run", net.program("host.vesk", HOST)], "vtap0")
    lines = []
    deadline = time.monotonic() + 60
    address = expect(host, lines, r"ip (10\.77\.0\.\d+)", deadline).group(1)
    peers = []
    for k in range(1, 9):
        s = socket.create_connection((address, 7777), timeout=20)
        peers.append((s, s.makefile("rb")))
        expect(host, lines, r"^join %d$" % k, deadline)

    ninth = socket.create_connection((address, 7777), timeout=20)
    told = b""
    while True:
        got = ninth.recv(100)  # a reset would raise here
        if not got:
            break
        told += got
    ninth.close()
    assert told == b"full\n", told

    for k, (s, f) in enumerate(peers):
        s.sendall(b"ping %d\n" % k)
        assert f.readline() == b"echo ping %d\n" % k, k
    peers[0][0].sendall(b"quit\n")
    out = "".join(lines) + host.communicate(timeout=60)[0].decode()
    assert re.findall(r"^(?:join|leave) \d+$", out, re.M) == ["join %d" % k for k in range(1, 9)], out
    assert "clients: [1,2,3,4,5,6,7,8]\n" in out, out
    for s, f in peers:
        s.close()
print("1 passed, 0 failed")
