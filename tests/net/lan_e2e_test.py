"""Two `vesk run` programs on two TAP devices of one bridge: one hosts and announces,
the other discovers it, joins, and they exchange lines until the joiner leaves."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

# Waits up to about 20 s for a non-empty answer of `f`.
WAIT = r'''
fn waiting(got, i) { if got != "" { false } else { i < 2000 } }
fn wait_for(f) {
  bind got = ""
  bind i = 0
  while waiting(got, i) { bind got = f()  bind i = i + 1  sleep_ms(10) }
  got
}
'''

HOST = WAIT + r'''
bind main = do {
  os_boot()
  net_host(7777)
  net_announce(7778, "room one")
  print("join: ", wait_for(net_events))
  print("line: ", wait_for(net_recv_from))
  net_send("welcome")
  print("leave: ", wait_for(net_events))
  print("status: ", net_status(), " clients: [", net_clients(), "]")
}
'''

JOINER = WAIT + r'''
fn discover() { net_discover(7778) }
bind main = do {
  os_boot()
  bind seen = wait_for(discover)
  print("seen: ", seen)
  bind host = str_slice(seen, 0, str_find(seen, "|"))
  net_join(host, 7777)
  print("status: ", net_status())
  net_send("hello from the joiner")
  print("reply: ", wait_for(net_recv))
  net_close()
}
'''

with netns.Network(taps=("vtap0", "vtap1")) as net:
    host = net.spawn("vesk", ["run", net.program("host.vesk", HOST)], "vtap0")
    joiner = net.spawn("vesk", ["run", net.program("joiner.vesk", JOINER)], "vtap1")
    jout = joiner.communicate(timeout=120)[0].decode()
    hout = host.communicate(timeout=120)[0].decode()
    assert re.search(r"^seen: 10\.77\.0\.\d+\|room one$", jout, re.M), jout
    assert "status: 2\n" in jout and "reply: welcome\n" in jout, jout
    assert "join: join 1\n" in hout, hout
    assert "line: 1|hello from the joiner\n" in hout, hout
    assert "leave: leave 1\n" in hout, hout
    assert "status: 1 clients: []\n" in hout, hout
print("1 passed, 0 failed")
