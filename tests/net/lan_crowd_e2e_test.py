"""A LAN host and five joiners, each a `vesk run` on its own TAP of one bridge: all five
get in (the host has room for eight peers beside its listener), and when one joiner is
killed outright the host's keep-alive finds it gone and queues its "leave"."""
import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

JOINERS = 5
# Short keep-alive for the test: 2 s of quiet, then three probes a second apart. A peer
# counts as gone after 5 s without a word, which a live one stalled on a loaded machine
# does not reach.
ENV = {"VESK_TCP_KEEPALIVE": "2000,1000,3"}

HOST = r'''
fn take_events(log) {
  bind e = net_events()
  if e != "" { print(e) }
  log + e
}
bind main = do {
  os_boot()
  net_host(7777)
  print("ip ", os_info("ip"))
  bind log = ""
  bind i = 0
  while i < 6000 {
    bind log = take_events(log)
    if str_find(log, "leave") >= 0 { bind i = 6000 }
    sleep_ms(10)
    bind i = i + 1
  }
  print("clients: [", net_clients(), "]")
  net_send("bye")
  bind j = 0
  while j < 50 { net_status() sleep_ms(10) bind j = j + 1 }
}
'''

JOINER = r'''
bind main = do {
  os_boot()
  net_join("10.77.0.1", 7777)
  print("status: ", net_status())
  bind got = ""
  bind i = 0
  while i < 6000 {
    bind got = net_recv()
    if got == "bye" { bind i = 6000 }
    sleep_ms(10)
    bind i = i + 1
  }
  print("got: ", got)
}
'''

taps = ["vtap%d" % i for i in range(JOINERS + 1)]
with netns.Network(taps=taps) as net:
    # Joiners find the host by its leased address, which it prints first.
    host = net.spawn("vesk", ["run", net.program("host.vesk", HOST)], "vtap0", env=ENV)
    lines = []
    address = None
    deadline = time.monotonic() + 30
    while address is None and time.monotonic() < deadline:
        line = host.stdout.readline().decode()
        lines.append(line)
        m = re.search(r"ip (10\.77\.0\.\d+)", line)
        if m:
            address = m.group(1)
    assert address, "".join(lines)
    program = net.program("joiner.vesk", JOINER.replace("10.77.0.1", address))
    joiners = [net.spawn("vesk", ["run", program], tap, env=ENV) for tap in taps[1:]]
    # Every joiner in, then one of them killed outright: no FIN, no reset, just gone.
    joined = 0
    while joined < JOINERS and time.monotonic() < deadline + 30:
        line = host.stdout.readline().decode()
        lines.append(line)
        joined += line.startswith("join ")
    assert joined == JOINERS, "".join(lines)
    joiners[2].send_signal(signal.SIGKILL)
    joiners[2].wait()
    hout = "".join(lines) + host.communicate(timeout=60)[0].decode()
    outs = [j.communicate(timeout=60)[0].decode() for i, j in enumerate(joiners) if i != 2]
    assert re.findall(r"^join (\d+)$", hout, re.M) == [str(i) for i in range(1, JOINERS + 1)], hout
    leaves = re.findall(r"^leave (\d+)$", hout, re.M)
    assert len(leaves) == 1, hout
    clients = re.search(r"^clients: \[(.*)\]$", hout, re.M).group(1).split(",")
    assert len(clients) == JOINERS - 1 and leaves[0] not in clients, hout
    for out in outs:
        assert "status: 2\n" in out and "got: bye\n" in out, out
print("1 passed, 0 failed")
