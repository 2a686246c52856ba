"""A lease from dnsmasq as it comes: it pings an address for about 3 s before offering
it, so its OFFER is late, and the client takes it on every try (dnsmasq started afresh
each time, so that no earlier check or lease lets it answer at once); also behind a
relay that holds every frame back 1 s each way, where the OFFER to the first DISCOVER
comes 5 s after it, past the first wait, and is taken in the second."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402
from relay import Relay  # noqa: E402

netns.enter_namespace()

with netns.Network(ping=True) as net:
    log = os.path.join(net.dir, "dnsmasq.log")
    net.dns_extra = ["--log-dhcp", "--log-facility=" + log]
    relay = Relay.for_tap("vrd", "vtapd", delay_ms=1000)
    for tap in ("vtap0", "vtap0", "vtapd"):
        net.start_dnsmasq(forget_leases=True)
        text = net.run("vesk-shell", ["dhcp", "net"], tap=tap).stdout.decode()
        if "DHCP got no lease" in text or "net: ip 10.77.0." not in text:
            dnsmasq = open(log).read()[-3000:] if os.path.exists(log) else "(no dnsmasq log)"
            netns.fail(f"no lease on {tap}:\n{text}\n{dnsmasq}")
    relay.close()
print("1 passed, 0 failed")
