#include "net/dhcp.h"

#include <cstring>
#include <span>

#include "kernel/uptime.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/net_random.h"

using namespace kernel;

namespace net {

namespace {

// The fixed part of both messages: broadcast Ethernet and IPv4 headers, the BOOTP
// request with our MAC and the transaction id, and the magic cookie.
void put_fixed(uint8_t* f, uint32_t xid, uint16_t ip_length, uint16_t checksum) {
    static const uint8_t kIp[20] = {0x45, 0, 0, 0, 0, 0, 0x40, 0, 64, 17, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255};
    Mac own = eth_mac();
    put_mac(f, kBroadcastMac);
    put_mac(f + 6, own);
    put16(f + 12, 0x0800);
    memcpy(f + 14, kIp, 20);
    put16(f + 16, ip_length);
    put16(f + 24, checksum);
    put16(f + 34, 68);
    put16(f + 36, 67);
    put16(f + 38, static_cast<uint16_t>(ip_length - 20));
    f[42] = 1;
    f[43] = 1;
    f[44] = 6;
    put32(f + 46, xid);
    put16(f + 52, 0x8000);
    put_mac(f + 70, own);
    static const uint8_t kCookie[4] = {99, 130, 83, 99};
    memcpy(f + 278, kCookie, 4);
}

bool send_discover(uint32_t xid) {
    uint8_t f[292] = {};
    put_fixed(f, xid, 278, 0x39D8);
    static const uint8_t kOptions[10] = {53, 1, 1, 55, 4, 1, 3, 6, 15, 255};
    memcpy(f + 282, kOptions, sizeof kOptions);
    return eth_send_frame(f, sizeof f);
}

bool send_request(uint32_t xid, const DhcpReply& offer) {
    uint8_t f[303] = {};
    put_fixed(f, xid, 289, 0x39CD);
    uint8_t* o = f + 282;
    o[0] = 53, o[1] = 1, o[2] = 3;
    o[3] = 50, o[4] = 4;
    put_ip(o + 5, offer.offered);
    o[9] = 54, o[10] = 4;
    put_ip(o + 11, offer.server);
    o[15] = 55, o[16] = 3, o[17] = 1, o[18] = 3, o[19] = 6;
    o[20] = 255;
    return eth_send_frame(f, sizeof f);
}

// Each attempt waits longer for its replies, doubling (RFC 2131 section 4.1): a server
// that checks an address before offering it (dnsmasq pings it for about 3 s) answers
// within the first wait, and a late OFFER to an earlier DISCOVER still counts in a later
// wait, as all carry one transaction id. The desktop start gives up after 12 s; the
// console's command keeps asking for about a minute, as a server that checks the
// addresses of several machines one at a time offers the last one late.
constexpr uint64_t kStartWaitUs[] = {4000000, 8000000};
constexpr uint64_t kCommandWaitUs[] = {4000000, 8000000, 16000000, 32000000};
// The command's waits each move by up to this much either way, so that machines that
// started together do not ask in step.
constexpr uint64_t kJitterUs = 1000000;

// Moved in whole milliseconds.
uint64_t jittered(uint64_t us) {
    return us - kJitterUs + uint64_t{net_random32()} % (2 * kJitterUs / 1000 + 1) * 1000;
}

// Waits for a reply of the wanted type. A NAK while an ACK is wanted is answered too:
// the server refused the offer, and storing it as a lease would be wrong.
std::optional<DhcpReply> dhcp_wait_reply(uint32_t xid, uint8_t wanted, uint64_t wait_us) {
    std::optional<DhcpReply> got;
    take_frames(wait_us, [&](const uint8_t* f, size_t n) {
        auto r = dhcp_parse(f, n, xid);
        if (!r || !(r->type == wanted || (wanted == kDhcpAck && r->type == kDhcpNak))) return false;
        got = r;
        return true;
    });
    return got;
}

Ipv4 either(const Ipv4& a, const Ipv4& b) { return a != kNoIp ? a : b; }

}  // namespace

std::optional<DhcpReply> dhcp_parse(const uint8_t* f, size_t n, uint32_t xid) {
    if (n < 282 || f[23] != 17 || get16(f + 12) != 0x0800) return std::nullopt;
    size_t u = 14 + size_t{f[14] & 0x0Fu} * 4;
    if (u + 248 > n || get16(f + u + 2) != 68 || f[u + 8] != 2 || get32(f + u + 12) != xid) return std::nullopt;
    static const uint8_t kCookie[4] = {99, 130, 83, 99};
    if (memcmp(f + u + 244, kCookie, 4) != 0) return std::nullopt;
    DhcpReply r{};
    r.offered = get_ip(f + u + 24);
    size_t p = u + 248;
    while (p < n) {
        uint8_t code = f[p];
        if (code == 0) {
            p++;
            continue;
        }
        if (code == 255 || p + 1 >= n) break;
        size_t len = f[p + 1];
        if (p + 2 + len > n) break;
        const uint8_t* v = f + p + 2;
        if (code == 1 && len >= 4) r.mask = get_ip(v);
        if (code == 3 && len >= 4) r.router = get_ip(v);
        if (code == 6 && len >= 4) r.dns = get_ip(v);
        if (code == 53 && len >= 1) r.type = v[0];
        if (code == 54 && len >= 4) r.server = get_ip(v);
        if (code == 51 && len >= 4) r.lease_s = get32(v);
        if (code == 58 && len >= 4) r.t1_s = get32(v);
        if (code == 59 && len >= 4) r.t2_s = get32(v);
        p += 2 + len;
    }
    return r;
}

bool dhcp_lease(DhcpPatience patience, void (*waiting)()) {
    if (!eth_ensure_up()) return false;
    Mac mac = eth_mac();
    uint32_t xid = 0x56657300u ^ (uint32_t{mac[4]} * 256 + mac[5]) ^ static_cast<uint32_t>(uptime_ms());
    bool command = patience == DhcpPatience::kCommand;
    std::span<const uint64_t> waits = kStartWaitUs;
    if (command) waits = kCommandWaitUs;
    for (size_t i = 0; i < waits.size(); i++) {
        // A Ctrl-C that ended a wait sends nothing more.
        if (net_wait_cut() || !eth_running()) return false;
        if (i == 1 && waiting) waiting();
        if (!send_discover(xid)) return false;
        uint64_t wait_us = command ? jittered(waits[i]) : waits[i];
        auto offer = dhcp_wait_reply(xid, kDhcpOffer, wait_us);
        if (!offer || offer->offered == kNoIp) continue;
        if (net_wait_cut() || !eth_running() || !send_request(xid, *offer)) return false;
        auto ack = dhcp_wait_reply(xid, kDhcpAck, wait_us);
        if (ack && ack->type == kDhcpNak) continue;
        DhcpReply a = ack ? *ack : *offer;
        Ipv4 router = either(a.router, offer->router);
        if (router == kNoIp) continue;
        NetConfig& c = net_config();
        c.own = either(a.offered, offer->offered);
        c.netmask = either(either(a.mask, offer->mask), Ipv4{255, 255, 255, 0});
        c.gateway = router;
        c.gateway_known = false;
        c.last_gateway_failure_ms = 0;
        c.dns = either(either(a.dns, offer->dns), c.dns);
        a.offered = c.own;
        if (a.server == kNoIp) a.server = offer->server;
        if (a.lease_s == 0) a.lease_s = offer->lease_s;
        dhcp_lease_taken(a);
        return true;
    }
    return false;
}

}  // namespace net
