#include "net/arp.h"

#include <cstring>

#include "kernel/uptime.h"
#include "net/eth.h"
#include "net/ipv4.h"
#include "net/net_config.h"
#include "net/net_reset.h"

using namespace kernel;

namespace net {

namespace {

struct ArpEntry {
    bool valid;
    Ipv4 address;
    Mac mac;
};
ArpEntry cache[16];

constexpr uint16_t kTypeArp = 0x0806;

bool is_arp(const uint8_t* f, size_t n) { return n >= 42 && get16(f + 12) == kTypeArp; }

// The common ARP body: hardware type 1, IPv4, lengths 6 and 4, the operation and both
// address pairs.
void put_arp(uint8_t* f, const Mac& dst, uint16_t op, const Ipv4& sender_ip, const Mac& target_mac,
             const Ipv4& target_ip) {
    Mac own = eth_mac();
    put_mac(f, dst);
    put_mac(f + 6, own);
    put16(f + 12, kTypeArp);
    put16(f + 14, 1);
    put16(f + 16, 0x0800);
    f[18] = 6;
    f[19] = 4;
    put16(f + 20, op);
    put_mac(f + 22, own);
    put_ip(f + 28, sender_ip);
    put_mac(f + 32, target_mac);
    put_ip(f + 38, target_ip);
}

bool send_request(const Ipv4& target) {
    uint8_t f[60] = {};
    put_arp(f, kBroadcastMac, 1, net_config().own, Mac{}, target);
    return eth_send_frame(f, sizeof f);
}

bool is_reply_from(const uint8_t* f, size_t n, const Ipv4& a) {
    return is_arp(f, n) && get16(f + 20) == 2 && get_ip(f + 28) == a;
}

}  // namespace

void arp_cache_put(const Ipv4& address, const Mac& mac) {
    for (ArpEntry& e : cache) {
        if (e.valid && e.address == address) {
            e.mac = mac;
            return;
        }
    }
    for (ArpEntry& e : cache) {
        if (!e.valid) {
            e = ArpEntry{true, address, mac};
            return;
        }
    }
}

std::optional<Mac> arp_cache_get(const Ipv4& address) {
    for (const ArpEntry& e : cache) {
        if (e.valid && e.address == address) return e.mac;
    }
    return std::nullopt;
}

void arp_handle(const uint8_t* f, size_t n) {
    if (n < 42 || get16(f + 14) != 1 || get16(f + 16) != 0x0800) return;
    Mac sender_mac = get_mac(f + 22);
    Ipv4 sender_ip = get_ip(f + 28), target_ip = get_ip(f + 38);
    if (sender_ip != kNoIp) arp_cache_put(sender_ip, sender_mac);
    if (get16(f + 20) == 1 && target_ip == net_config().own) {
        uint8_t reply[42];
        put_arp(reply, sender_mac, 2, target_ip, sender_mac, sender_ip);
        eth_send_frame(reply, sizeof reply);
    }
}

std::optional<Mac> arp_next_hop(const Ipv4& dest) {
    if (dest == kBroadcastIp) return kBroadcastMac;
    if (off_subnet(dest)) return arp_resolve_gateway();
    if (!eth_ensure_up()) return std::nullopt;
    if (auto m = arp_cache_get(dest)) return m;
    if (!send_request(dest)) return std::nullopt;
    std::optional<Mac> found;
    take_frames(1500000, [&](const uint8_t* f, size_t n) {
        if (is_reply_from(f, n, dest)) {
            found = get_mac(f + 22);
            arp_cache_put(dest, *found);
            return true;
        }
        if (is_arp(f, n)) arp_handle(f, n);
        return false;
    });
    return found;
}

std::optional<Mac> arp_resolve_gateway() {
    if (!eth_ensure_up()) return std::nullopt;
    NetConfig& c = net_config();
    if (c.gateway_known) return c.gateway_mac;
    if (c.gateway == kNoIp) return std::nullopt;  // no lease yet: nobody to ask
    if (c.last_gateway_failure_ms != 0 && uptime_ms() - c.last_gateway_failure_ms < 20000) {
        return std::nullopt;
    }
    if (send_request(c.gateway)) {
        // Frames other than the gateway's answer are dropped unseen.
        bool answered = take_frames(3000000, [&](const uint8_t* f, size_t n) {
            if (!is_reply_from(f, n, c.gateway)) return false;
            c.gateway_mac = get_mac(f + 22);
            return true;
        });
        if (answered) {
            c.gateway_known = true;
            c.last_gateway_failure_ms = 0;
            return c.gateway_mac;
        }
        if (net_wait_cut()) return std::nullopt;  // not the gateway's silence: ask again next time
    }
    uint64_t now = uptime_ms();
    c.last_gateway_failure_ms = now ? now : 1;
    return std::nullopt;
}

void arp_forget() { memset(cache, 0, sizeof cache); }

}  // namespace net
