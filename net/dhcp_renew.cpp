// Keeping a lease (RFC 2131 section 4.4.5): at T1 a REQUEST to the leasing server, at T2
// the same by broadcast, each sent again after half the time left to the next stage (at
// least 60 s); an ACK starts the clock again, a NAK or the end of the lease gives the
// address up. Everything runs inside receive passes; nothing waits.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "kernel/console.h"
#include "kernel/uptime.h"
#include "net/arp.h"
#include "net/dhcp.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/net_random.h"
#include "net/net_reset.h"
#include "net/udp.h"

using namespace kernel;

namespace net {

namespace {

DhcpLeaseClock lease{};
uint32_t time_divisor = 1;
constexpr uint64_t kMinRetryMs = 60000;

uint64_t scaled_ms(uint64_t seconds) { return seconds * 1000 / time_divisor; }

// The address is someone else's now: stop using it, and say so.
void lose(std::string_view why) {
    std::string line = "net: DHCP lease of " + ip_text(lease.address) + " lost (" + std::string(why) +
                       "); run `dhcp` for a new one\n";
    console_write(line.data(), line.size());
    if (net_config().own == lease.address) net_config().own = kNoIp;
    lease.held = false;
}

// A REQUEST from a client that holds its address: ciaddr set, no requested address and
// no server identifier; to the server while renewing, to everyone while rebinding.
void send_request(bool rebinding) {
    uint8_t m[300] = {};
    m[0] = 1, m[1] = 1, m[2] = 6;
    put32(m + 4, lease.xid);
    put_ip(m + 12, lease.address);
    put_mac(m + 28, eth_mac());
    static const uint8_t kCookie[4] = {99, 130, 83, 99};
    memcpy(m + 236, kCookie, 4);
    static const uint8_t kOptions[9] = {53, 1, 3, 55, 3, 1, 3, 6, 255};
    memcpy(m + 240, kOptions, sizeof kOptions);
    size_t n = 240 + sizeof kOptions;
    if (rebinding || lease.server == kNoIp) {
        udp_send(kBroadcastMac, kBroadcastIp, 67, 68, m, n);
    } else if (auto mac = arp_next_hop(lease.server)) {
        udp_send(*mac, lease.server, 67, 68, m, n);
    }
}

uint64_t retry_after(uint64_t now, uint64_t stage_end) {
    uint64_t half = stage_end > now ? (stage_end - now) / 2 : 0;
    uint64_t floor = kMinRetryMs / time_divisor;
    return now + (half > floor ? half : floor);
}

}  // namespace

void dhcp_lease_taken(const DhcpReply& r) {
    lease.held = r.lease_s != 0 && r.lease_s != 0xFFFFFFFFu;  // none or infinite: nothing to keep
    if (!lease.held) return;
    uint64_t now = uptime_ms();
    uint32_t t1 = r.t1_s && r.t1_s < r.lease_s ? r.t1_s : r.lease_s / 2;
    uint32_t t2 = r.t2_s && r.t2_s < r.lease_s && r.t2_s > t1 ? r.t2_s : static_cast<uint32_t>(uint64_t{r.lease_s} * 7 / 8);
    lease.address = r.offered;
    if (r.server != kNoIp) lease.server = r.server;
    lease.t1_ms = now + scaled_ms(t1);
    lease.t2_ms = now + scaled_ms(t2);
    lease.end_ms = now + scaled_ms(r.lease_s);
    lease.next_try_ms = lease.t1_ms;
    lease.xid = net_random32();
}

void dhcp_keep() {
    static bool running = false;  // the unicast request may wait on ARP
    if (!lease.held || running || !eth_running()) return;
    uint64_t now = uptime_ms();
    if (now < lease.next_try_ms) return;
    running = true;
    if (now >= lease.end_ms) {
        lose("it ran out");
    } else if (now >= lease.t2_ms) {
        send_request(true);
        lease.next_try_ms = std::min(retry_after(now, lease.end_ms), lease.end_ms);
    } else if (now >= lease.t1_ms) {
        send_request(false);
        lease.next_try_ms = std::min(retry_after(now, lease.t2_ms), lease.t2_ms);
    }
    running = false;
}

void dhcp_keep_idle() {
    if (lease.held && eth_running() && uptime_ms() >= lease.t1_ms) eth_poll();
}

bool dhcp_intake(const uint8_t* f, size_t n) {
    if (!lease.held || uptime_ms() < lease.t1_ms) return false;
    auto r = dhcp_parse(f, n, lease.xid);
    if (!r) return false;
    if (r->type == kDhcpNak) {
        lose("the server refused it");
    } else if (r->type == kDhcpAck && r->offered == lease.address) {
        if (r->server == kNoIp) r->server = lease.server;
        dhcp_lease_taken(*r);
    }
    return true;
}

const DhcpLeaseClock& dhcp_lease_clock() { return lease; }

void dhcp_set_time_divisor(uint32_t divisor) { time_divisor = divisor ? divisor : 1; }

void dhcp_forget() {
    lease = DhcpLeaseClock{};
    time_divisor = 1;
}

}  // namespace net
