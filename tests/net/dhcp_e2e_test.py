"""A lease from dnsmasq as it comes: it pings an address for about 3 s before offering
it, so its OFFER is late, and the client takes it on every try (dnsmasq started afresh
each time, so that no earlier check or lease lets it answer at once); also behind a
relay that holds every frame back 1 s each way, where the OFFER to the first DISCOVER
comes 5 s after it, past the first wait, and is taken in the second. Last, four
machines ask at once: dnsmasq checks one address at a time, so the last OFFER comes
about 12 s late, and the `dhcp` command, asking for about a minute, waits for it."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402
from relay import Relay  # noqa: E402

netns.enter_namespace()

CROWD = ("vtap0", "vtap1", "vtap2", "vtap3")


def no_lease(why, text, log):
    dnsmasq = open(log).read()[-3000:] if os.path.exists(log) else "(no dnsmasq log)"
    netns.fail(f"{why}:\n{text}\n{dnsmasq}")


with netns.Network(taps=CROWD, ping=True) as net:
    log = os.path.join(net.dir, "dnsmasq.log")
    net.dns_extra = ["--log-dhcp", "--log-facility=" + log]
    relay = Relay.for_tap("vrd", "vtapd", delay_ms=1000)
    for tap in ("vtap0", "vtap0", "vtapd"):
        net.start_dnsmasq(forget_leases=True)
        text = net.run("vesk-shell", ["dhcp", "net"], tap=tap).stdout.decode()
        if "DHCP got no lease" in text or "net: ip 10.77.0." not in text:
            no_lease(f"no lease on {tap}", text, log)
    relay.close()

    net.start_dnsmasq(forget_leases=True)
    crowd = [net.spawn("vesk-shell", ["dhcp", "net"], tap) for tap in CROWD]
    net.procs.extend(crowd)  # ended with the network if the test stops early
    addresses = set()
    for tap, client in zip(CROWD, crowd):
        text = client.communicate(timeout=180)[0].decode()
        got = re.search(r"^net: ip (10\.77\.0\.\d+) ", text, re.M)
        if "DHCP got no lease" in text or not got:
            no_lease(f"no lease on {tap} of four asking at once", text, log)
        addresses.add(got.group(1))
    if len(addresses) != len(CROWD):
        netns.fail(f"four machines, addresses {sorted(addresses)}")
print("1 passed, 0 failed")
