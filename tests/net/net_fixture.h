/*
 * Plays the other end of the wire for the network tests: it builds the frames a peer would send
 * and takes apart those the stack sends. Control runs through the yield hook: each pause of a
 * polling loop moves the virtual clock and then calls `peer`, which reads sent() and replies with
 * deliver(). Time therefore passes just when the stack waits or a test advances it. Frames use
 * fixed offsets: 14 bytes of Ethernet, 20 of IPv4 without options, the transport part at 34.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/uptime.h"
#include "net/arp.h"
#include "net/eth.h"
#include "net/net_config.h"
#include "net/net_reset.h"
#include "net/wire.h"

using Bytes = std::vector<uint8_t>;

// The peer's side of the wire: our address 10.0.0.7, the peer 10.0.0.5, gateway 10.0.0.1.
constexpr net::Mac kOurMac{0x02, 0x56, 0x65, 0x73, 0x6B, 0x4F};
// The leading 02 marks the addresses as locally administered.
constexpr net::Mac kPeerMac{0x02, 0, 0, 0, 0, 0x05};
constexpr net::Mac kGatewayMac{0x02, 0, 0, 0, 0, 0x01};
constexpr net::Ipv4 kOurIp{10, 0, 0, 7};
constexpr net::Ipv4 kPeerIp{10, 0, 0, 5};
constexpr net::Ipv4 kGatewayIp{10, 0, 0, 1};

// A frame the stack sent, taken apart.
struct Sent {
    Bytes raw;
    // No accessor checks the length or kind of frame, so test type() before using the IPv4 ones,
    // and proto() before the TCP or UDP ones.
    uint16_t type() const { return net::get16(raw.data() + 12); }
    uint8_t proto() const { return raw[23]; }
    net::Ipv4 ip_dst() const { return net::get_ip(raw.data() + 30); }
    const uint8_t* l4() const { return raw.data() + 34; }
    uint16_t sport() const { return net::get16(l4()); }
    uint16_t dport() const { return net::get16(l4() + 2); }
    uint32_t seq() const { return net::get32(l4() + 4); }
    uint32_t ack() const { return net::get32(l4() + 8); }
    uint8_t flags() const { return l4()[13]; }
    uint16_t window() const { return net::get16(l4() + 14); }
    // The high four bits count 32-bit words: 0x60 gives 6 * 4 = 24 bytes.
    size_t tcp_header() const { return static_cast<size_t>(l4()[12] >> 4) * 4; }
    std::string tcp_payload() const {
        // The end comes from the IPv4 total length, not the frame size, because short frames are
        // padded. A bare ACK has total 40, so start and end are both 54 and the payload is empty.
        size_t total = net::get16(raw.data() + 16);
        size_t start = 34 + tcp_header(), end = 14 + total;
        return std::string(raw.begin() + static_cast<long>(start), raw.begin() + static_cast<long>(end));
    }
    std::string udp_payload() const {
        // The UDP length includes its own 8-byte header.
        size_t n = net::get16(l4() + 4) - 8;
        return std::string(raw.begin() + 42, raw.begin() + 42 + static_cast<long>(n));
    }
};

// Ethernet + IPv4 header of a frame to us; `payload` is the transport part.
inline Bytes ip_frame(const net::Ipv4& src, uint8_t proto, const Bytes& payload, const net::Mac& from = kPeerMac) {
    // Bytes not set below stay zero, the IPv4 header checksum among them.
    Bytes f(34 + payload.size(), 0);
    net::put_mac(f.data(), kOurMac);
    net::put_mac(f.data() + 6, from);
    net::put16(f.data() + 12, 0x0800);
    f[14] = 0x45;
    net::put16(f.data() + 16, static_cast<uint16_t>(20 + payload.size()));
    f[22] = 64;
    f[23] = proto;
    net::put_ip(f.data() + 26, src);
    net::put_ip(f.data() + 30, kOurIp);
    std::copy(payload.begin(), payload.end(), f.begin() + 34);
    return f;
}

inline Bytes tcp_frame(uint16_t sport, uint16_t dport, uint32_t seq, uint32_t ack, uint8_t flags,
                       const std::string& data = "", const net::Ipv4& src = kPeerIp) {
    Bytes t(20, 0);
    net::put16(t.data(), sport);
    net::put16(t.data() + 2, dport);
    net::put32(t.data() + 4, seq);
    net::put32(t.data() + 8, ack);
    // Five words, a 20-byte header without options.
    t[12] = 0x50;
    t[13] = flags;
    net::put16(t.data() + 14, 65535);
    t.insert(t.end(), data.begin(), data.end());
    return ip_frame(src, 6, t);
}

inline Bytes udp_frame(const net::Ipv4& src, uint16_t sport, uint16_t dport, const Bytes& data,
                       int length_field = -1) {
    Bytes u(8, 0);
    net::put16(u.data(), sport);
    net::put16(u.data() + 2, dport);
    // A test can pass `length_field` to claim a length that differs from the data; -1 gives the
    // true one.
    net::put16(u.data() + 4, static_cast<uint16_t>(length_field >= 0 ? length_field : 8 + static_cast<int>(data.size())));
    u.insert(u.end(), data.begin(), data.end());
    return ip_frame(src, 17, u);
}

inline Bytes arp_frame(uint16_t op, const net::Mac& smac, const net::Ipv4& sip, const net::Ipv4& tip) {
    Bytes f(42, 0);
    // A request (op 1) is broadcast, any other op goes straight to us.
    net::put_mac(f.data(), op == 1 ? net::kBroadcastMac : kOurMac);
    net::put_mac(f.data() + 6, smac);
    net::put16(f.data() + 12, 0x0806);
    net::put16(f.data() + 14, 1);
    net::put16(f.data() + 16, 0x0800);
    f[18] = 6;
    f[19] = 4;
    net::put16(f.data() + 20, op);
    net::put_mac(f.data() + 22, smac);
    net::put_ip(f.data() + 28, sip);
    net::put_ip(f.data() + 38, tip);
    return f;
}

// The stack on the host's queue pair, with a virtual clock that each pause of a polling
// loop advances by 100 us and a scripted peer that runs there too.
class NetTest : public testing::Test {
protected:
    std::function<void()> peer;
    uint64_t counter = 0;

    void SetUp() override {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        board::host_nic_use_queues();
        board::host_random_seed(7);
        net::net_stack_reset();
        counter = kernel::boot_count + kernel::counter_freq * 10;  // 10 s after boot
        board::host_clock_set(counter);
        board::host_set_yield_hook([this] {
            // Time moves first, so the peer sees the new clock reading.
            advance_us(100);
            if (peer) peer();
        });
        board::host_console_take();
    }
    void TearDown() override {
        // The hook holds `this`, so it has to go before the fixture is destroyed.
        board::host_set_yield_hook({});
        board::host_clock_release();
        board::host_console_take();
        board::host_console_echo(true);
    }

    void advance_us(uint64_t us) {
        // Multiplying first matters: 100 / 1000000 in integers would be 0 and the clock would
        // stand still.
        counter += kernel::counter_freq * us / 1000000;
        board::host_clock_set(counter);
    }
    // The port up with our address on 10.0.0.0/24, the peer's address cached.
    void up(bool cache_peer = true) {
        ASSERT_TRUE(net::eth_ensure_up());
        net::NetConfig& c = net::net_config();
        c.own = kOurIp;
        c.gateway = kGatewayIp;
        // With the address cached, a connect can send its SYN without an ARP exchange first.
        if (cache_peer) net::arp_cache_put(kPeerIp, kPeerMac);
    }
    std::vector<Sent> sent() {
        std::vector<Sent> out;
        Bytes f;
        while (board::host_nic_take_sent(f)) out.push_back(Sent{f});
        return out;
    }
    void deliver(const Bytes& f) { board::host_nic_deliver(f); }
};
