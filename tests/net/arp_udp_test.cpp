/*
 * Runs address resolution, the UDP inbox and sender, and the receive path against a simulated
 * wire. Tests queue incoming frames with deliver(), let eth_poll() dispatch them, and read what
 * went out with sent(), which also empties the record, so each count covers only the frames since
 * the last call. Calls that wait for an answer run the peer callback meanwhile, and it plays the
 * other machine. Time comes from the uptime clock, which tests can move forward by hand.
 */
#include "net/ipv4.h"
#include "net/tcp.h"
#include "net/udp.h"
#include "net_fixture.h"

using namespace kernel;
using namespace net;

namespace {

using ArpTest = NetTest;

TEST_F(ArpTest, RequestsAreCachedAndOursAnswered) {
    up(false);
    deliver(arp_frame(1, kPeerMac, kPeerIp, kOurIp));
    eth_poll();
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    const Bytes& r = out[0].raw;
    // 14 bytes of Ethernet header and 28 of ARP. Within the frame the operation is at 20 (2 is a
    // reply), the sender's address at 28, and the target's hardware and IP addresses at 32 and 38.
    EXPECT_EQ(r.size(), 42u);
    EXPECT_EQ(get_mac(r.data()), kPeerMac);
    EXPECT_EQ(get16(r.data() + 20), 2);
    EXPECT_EQ(get_ip(r.data() + 28), kOurIp);
    EXPECT_EQ(get_mac(r.data() + 32), kPeerMac);
    EXPECT_EQ(get_ip(r.data() + 38), kPeerIp);
    EXPECT_EQ(arp_cache_get(kPeerIp), kPeerMac);

    // For another address: cached, not answered. A probe from 0.0.0.0: neither.
    deliver(arp_frame(1, kGatewayMac, kGatewayIp, Ipv4{10, 0, 0, 99}));
    deliver(arp_frame(1, Mac{2, 9, 9, 9, 9, 9}, kNoIp, kOurIp));
    eth_poll();
    // The first reply was already taken by sent(), so this counts the answers to the last two
    // frames together.
    EXPECT_TRUE(sent().size() == 1u);  // the probe asks for us; only the answer goes out
    EXPECT_EQ(arp_cache_get(kGatewayIp), kGatewayMac);
    EXPECT_FALSE(arp_cache_get(kNoIp));
}

// When the table is full a new neighbour is dropped and no old one is evicted: the 17th address is
// not found. A known address can still change its hardware address, as entry 3 does.
TEST_F(ArpTest, SixteenEntriesNeverAged) {
    up(false);
    for (uint8_t i = 1; i <= 17; i++) deliver(arp_frame(2, Mac{2, 0, 0, 0, 1, i}, Ipv4{10, 0, 1, i}, kOurIp));
    eth_poll();
    EXPECT_TRUE(arp_cache_get(Ipv4{10, 0, 1, 16}));
    EXPECT_FALSE(arp_cache_get(Ipv4{10, 0, 1, 17}));
    deliver(arp_frame(2, Mac{2, 0, 0, 0, 2, 3}, Ipv4{10, 0, 1, 3}, kOurIp));
    eth_poll();
    EXPECT_EQ(arp_cache_get(Ipv4{10, 0, 1, 3}), (Mac{2, 0, 0, 0, 2, 3}));
}

// Failure is not remembered: the second attempt sends its own request and waits the full 1.5 s
// again.
TEST_F(ArpTest, SilentNeighbourCostsOneAndAHalfSecondsEachTime) {
    up(false);
    for (int attempt = 0; attempt < 2; attempt++) {
        uint64_t t0 = uptime_us();
        EXPECT_FALSE(arp_next_hop(kPeerIp));
        uint64_t waited = uptime_us() - t0;
        EXPECT_GE(waited, 1500000u);
        EXPECT_LT(waited, 1510000u);
        std::vector<Sent> out = sent();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].raw.size(), 60u);
        EXPECT_EQ(get_mac(out[0].raw.data()), kBroadcastMac);
        EXPECT_EQ(get_ip(out[0].raw.data() + 38), kPeerIp);
    }
    // Answered: the reply is cached and other frames in the wait are not dispatched.
    peer = [this] {
        // Replying only after something was sent makes the answer arrive during the wait, not
        // before it.
        if (!sent().empty()) deliver(arp_frame(2, kPeerMac, kPeerIp, kOurIp));
    };
    EXPECT_EQ(arp_next_hop(kPeerIp), kPeerMac);
    EXPECT_EQ(arp_cache_get(kPeerIp), kPeerMac);
    EXPECT_EQ(arp_next_hop(kBroadcastIp), kBroadcastMac);
}

TEST_F(ArpTest, SilentGatewayBacksOffTwentySeconds) {
    up(false);
    uint64_t t0 = uptime_us();
    EXPECT_FALSE(arp_resolve_gateway());
    EXPECT_GE(uptime_us() - t0, 3000000u);
    EXPECT_EQ(sent().size(), 1u);
    // The pause runs from the failure, not from the request: 3 s of waiting plus these 19 would
    // already be 22 s after the request, yet the next call still refuses.
    advance_us(19000000);
    t0 = uptime_us();
    EXPECT_FALSE(arp_next_hop(Ipv4{8, 8, 8, 8}));  // off the subnet: the gateway
    // An unchanged clock shows that the refusal comes at once, without a wait.
    EXPECT_EQ(uptime_us(), t0);
    EXPECT_TRUE(sent().empty());
    advance_us(1000000);
    peer = [this] {
        if (!sent().empty()) deliver(arp_frame(2, kGatewayMac, kGatewayIp, kOurIp));
    };
    EXPECT_EQ(arp_resolve_gateway(), kGatewayMac);
    EXPECT_TRUE(net_config().gateway_known);
    EXPECT_FALSE(arp_cache_get(kGatewayIp));  // kept apart from the cache
}

using UdpTest = NetTest;

// The inbox holds one datagram, and a newer one overwrites it even if nobody has read the first. A
// length field of 4 is less than the 8-byte header and gives an empty payload. A field of 200
// claims 192 bytes, but the frame holds 3, so 3 are kept.
TEST_F(UdpTest, InboxKeepsTheLatestDatagramToTheBoundPort) {
    up();
    UdpInbox& in = udp_inbox();
    in.bound_port = 7778;
    struct Case {
        const char* name;
        Bytes frame;
        bool ready;
        size_t length;
    };
    Bytes big(600, 'b');
    const Case cases[] = {
        {"other port", udp_frame(kPeerIp, 7778, 7779, Bytes{1, 2}), false, 0},
        {"length field 4", udp_frame(kPeerIp, 7778, 7778, Bytes{1, 2}, 4), true, 0},
        {"600 bytes keep 512", udp_frame(kPeerIp, 7778, 7778, big), true, 512},
        {"frame shorter than the field", udp_frame(kPeerIp, 7778, 7778, Bytes{1, 2, 3}, 200), true, 3},
    };
    for (const Case& c : cases) {
        in.ready = false;
        // A value that no case expects, so that a length of 0 has to be written by the receiver.
        in.length = 99;
        deliver(c.frame);
        eth_poll();
        EXPECT_EQ(in.ready, c.ready) << c.name;
        if (c.ready) {
            EXPECT_EQ(in.length, c.length) << c.name;
            EXPECT_EQ(in.source, kPeerIp);
        }
    }
    deliver(udp_frame(kPeerIp, 1, 7778, Bytes{'a'}));
    deliver(udp_frame(kGatewayIp, 1, 7778, Bytes{'b'}));
    eth_poll();
    EXPECT_EQ(in.data[0], 'b');
    EXPECT_EQ(in.source, kGatewayIp);
}

// A payload of 513 bytes is refused before anything is sent; 512 is also what the inbox keeps. One
// byte makes 14 + 20 + 8 + 1 = 43 bytes of frame, which is filled up to 60, while the UDP length
// stays 8 + 1 = 9.
TEST_F(UdpTest, SendPadsToSixtyBytes) {
    up();
    uint8_t data[513] = {'z'};
    EXPECT_FALSE(udp_send(kBroadcastMac, kBroadcastIp, 7778, 7778, data, 513));
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(udp_send(kBroadcastMac, kBroadcastIp, 7778, 7778, data, 1));
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].raw.size(), 60u);
    EXPECT_EQ(get16(out[0].l4() + 4), 9);
    EXPECT_EQ(get16(out[0].raw.data() + 18), 0);  // identification
    // A header summed together with its own correct checksum folds to 0.
    EXPECT_EQ(ones_fold(ones_sum(out[0].raw.data() + 14, 20)), 0);
}

TEST_F(UdpTest, TcpPayloadEndsAtTheIpLength) {
    up();
    ASSERT_TRUE(tcp_listen(7777));
    deliver(tcp_frame(4000, 7777, 10, 0, kSyn));
    eth_poll();
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    // The SYN used up sequence number 10, so data starts at 11, and the acknowledgement is
    // likewise one past the other side's SYN.
    Bytes ack = tcp_frame(4000, 7777, 11, out[0].seq() + 1, kAck, "hi");
    ack.insert(ack.end(), 10, 0xEE);  // fill after the datagram
    deliver(ack);
    eth_poll();
    // Measured by the end of the frame, the payload would be 12 bytes.
    EXPECT_EQ(tcp_slot(1).buffered, 2u);
}

}  // namespace

namespace {

// A single eth_poll() is bounded, so a flood cannot hold the caller: of 70 queued frames it takes
// 64, and the other 6 wait for the next pass.
TEST_F(UdpTest, OnePassTakesSixtyFourFrames) {
    up();
    for (int i = 0; i < 70; i++) deliver(udp_frame(kPeerIp, 1, 9, Bytes{1}));
    eth_poll();
    uint8_t buf[kFrameMax];
    int left = 0;
    while (eth_rx_next(buf) >= 0) left++;
    EXPECT_EQ(left, 6);
}

}  // namespace
