"""DHCP leases kept and lost against dnsmasq with a 2-minute lease and one address (lease
time run faster in the client): renewed at T1 while held, also by a program that only
sleeps; when dnsmasq has forgotten it and given the address to a second client, the
first one's renewal (held back until then) is refused and the console says the lease
is lost."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

# Polls the network for MS milliseconds or until the address is given up, then prints
# the address held.
PROGRAM = r'''
bind main = do {
  os_boot()
  print("ip ", os_info("ip"))
  bind until = os_uptime() + MS / 1000
  while os_uptime() < until {
    net_status()
    sleep_ms(10)
    if os_info("ip") == "" { bind until = 0 }
  }
  print("ip after ", os_info("ip"))
}
'''

# Makes no network call after the lease: it only sleeps.
IDLE = r'''
bind main = do {
  os_boot()
  print("ip ", os_info("ip"))
  sleep_ms(4000)
  print("ip after ", os_info("ip"))
}
'''

LOST = "net: DHCP lease of 10.77.0.50 lost"

with netns.Network(taps=("vtap0", "vtap1"), dhcp_range="10.77.0.50,10.77.0.50,2m") as net:
    log = os.path.join(net.dir, "dnsmasq.log")
    net.dns_extra = ["--log-dhcp", "--log-facility=" + log]
    net.start_dnsmasq()

    # Two minutes in 2 s: T1 at 1 s, so a 4 s run renews at least twice and keeps it.
    run = net.program("keep.vesk", PROGRAM.replace("MS", "4000"))
    out = net.run("vesk", ["run", run], env={"VESK_DHCP_TIME_DIVISOR": "60"}).stdout.decode()
    assert "ip 10.77.0.50\n" in out and "ip after 10.77.0.50\n" in out, out
    assert LOST not in out, out
    acks = open(log).read().count("DHCPACK(vbr0) 10.77.0.50")
    assert acks >= 3, open(log).read()[-3000:]

    # The same while the program sleeps: the renewals run from the sleep, not from
    # network calls.
    before = open(log).read().count("DHCPACK(vbr0) 10.77.0.50")
    out = net.run("vesk", ["run", net.program("idle.vesk", IDLE)], env={"VESK_DHCP_TIME_DIVISOR": "60"}).stdout.decode()
    assert "ip 10.77.0.50\n" in out and "ip after 10.77.0.50\n" in out and LOST not in out, out
    acks = open(log).read().count("DHCPACK(vbr0) 10.77.0.50") - before
    assert acks >= 3, open(log).read()[-3000:]

    # Two minutes in 15 s. While the first client holds its lease, dnsmasq starts again
    # with no leases and a second client takes the one address; only then does the first
    # one renew (the file "go"), and its renewal is refused. (dnsmasq ignores a rebinding
    # broadcast for a lease it does not know: the second client has until T2, 13 s.)
    net.start_dnsmasq(forget_leases=True)
    # It makes no network call, not even a sleep (which would renew), until "go" is there.
    hold = PROGRAM.replace("  bind until", '  while !file_exists("go") { }\n  bind until', 1)
    run = net.program("lose.vesk", hold.replace("MS", "12000"))
    first = net.spawn("vesk", ["run", run], "vtap0", env={"VESK_DHCP_TIME_DIVISOR": "8"})
    seen = ""
    line = first.stdout.readline().decode()
    while line and not line.startswith("ip "):  # "" once it has ended
        seen += line
        line = first.stdout.readline().decode()
    assert line == "ip 10.77.0.50\n", seen + line
    net.start_dnsmasq(forget_leases=True)
    second = net.run("vesk-shell", ["dhcp", "net"], tap="vtap1").stdout.decode()
    assert re.search(r"^net: ip 10\.77\.0\.50 ", second, re.M), second
    open(os.path.join(net.dir, "go"), "w").close()
    out = first.communicate(timeout=60)[0].decode()
    assert f"{LOST} (the server refused it); run `dhcp` for a new one\n" in out, out
    assert "ip after \n" in out, out  # the address is given up
print("1 passed, 0 failed")
