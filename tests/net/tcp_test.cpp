/*
 * Drives the TCP layer one segment at a time and checks both the frames it sends and the state of
 * its slots. open() makes a connection against a scripted peer and records the port and sequence
 * number that data() needs to build later segments. data() polls at once, so its effect on the
 * slot and the queue can be checked as soon as it returns. Tests of lost segments and timers
 * instead set `peer` and wait in a receive call, which lets the virtual clock run.
 */
#include "net/tcp.h"

#include <algorithm>

#include "net/ipv4.h"
#include "net_fixture.h"

using namespace board;
using namespace net;

namespace {

constexpr uint16_t kServerPort = 8080;
// The peer's SYN takes this number, so its first data byte is 1001.
constexpr uint32_t kPeerIsn = 1000;

class TcpTest : public NetTest {
protected:
    uint16_t local_port = 0;
    // Our number right after the SYN. It does not follow later writes, so tests that acknowledge
    // data work the number out themselves.
    uint32_t our_next = 0;

    // An established connection to the peer whose next byte is kPeerIsn + 1.
    int open() {
        peer = [this] {
            for (Sent& s : sent()) {
                if (s.type() == 0x0800 && s.flags() == kSyn) {
                    local_port = s.sport();
                    our_next = s.seq() + 1;
                    deliver(tcp_frame(kServerPort, local_port, kPeerIsn, our_next, kSyn | kAck));
                }
            }
        };
        TcpConnect c = tcp_connect(kPeerIp, kServerPort, 1000000);
        // With no peer set, frames sent from here on stay queued for the test to take.
        peer = nullptr;
        EXPECT_TRUE(c.ok);
        // Drops what is left of the handshake, so a test's first sent() shows just its own frames.
        sent();
        return c.slot;
    }
    void data(uint32_t offset, const std::string& bytes, uint8_t flags = kAck | kPsh) {
        // `offset` counts from the first data byte, so 0 is the next byte expected on a new
        // connection and -1 lies one below it.
        deliver(tcp_frame(kServerPort, local_port, kPeerIsn + 1 + offset, our_next, flags, bytes));
        eth_poll();
    }
    std::string read_all(int slot) {
        TcpSlot& s = tcp_slot(slot);
        // Looks at the buffer without taking anything out, unlike tcp_recv_wait.
        return std::string(reinterpret_cast<const char*>(s.buffer), s.buffered);
    }
};

TEST_F(TcpTest, HandshakeSendsMssAndAcksTheSynAck) {
    up();
    int slot = open();
    const TcpSlot& s = tcp_slot(slot);
    EXPECT_EQ(s.state, TcpState::Established);
    EXPECT_EQ(s.receive_next, kPeerIsn + 1);
    EXPECT_GE(local_port, 49152);
    EXPECT_LE(local_port, 65151);

    // The SYN: 24-byte header with MSS 1400, checksum over the pseudo-header, ident "VE".
    peer = [this] { sent(); };
    std::vector<Sent> got;
    up();
    tcp_reset_slots(slot);
    peer = [&] {
        for (Sent& f : sent()) got.push_back(f);
    };
    // Nobody answers this time, so the frames collected are the connect's own and the attempt ends
    // by its 1 ms deadline.
    tcp_connect(kPeerIp, kServerPort, 1000);
    ASSERT_FALSE(got.empty());
    const Sent& syn = got[0];
    // 14 + 20 + 24 = 58 bytes, padded to the Ethernet minimum of 60.
    EXPECT_EQ(syn.raw.size(), 60u);
    EXPECT_EQ(syn.tcp_header(), 24u);
    // Option kind 2 is the maximum segment size, with its value two bytes further on.
    EXPECT_EQ(syn.l4()[20], 2);
    EXPECT_EQ(get16(syn.l4() + 22), 1400);
    EXPECT_EQ(get16(syn.raw.data() + 18), 0x5645);
    uint8_t pseudo[12];
    put_ip(pseudo, kOurIp);
    put_ip(pseudo + 4, kPeerIp);
    pseudo[8] = 0, pseudo[9] = 6;
    // The pseudo-header ends with the TCP length, header and options, which is 24 as a SYN carries
    // no data.
    put16(pseudo + 10, 24);
    // Summing over a block that includes its own correct checksum folds to 0, so the checksum need
    // not be computed separately.
    EXPECT_EQ(ones_fold(ones_sum(syn.l4(), 24, ones_sum(pseudo, 12))), 0);
    EXPECT_EQ(ones_fold(ones_sum(syn.raw.data() + 14, 20)), 0);
    // Timed out: the slot is free again.
    EXPECT_EQ(tcp_slot(0).state, TcpState::Free);
}

// A fresh boot reaches its first connect at nearly the same uptime each time; the port
// must not follow the clock, or a server's TIME_WAIT from the last boot swallows the SYN.
TEST_F(TcpTest, ConnectsAtOneClockReadingTakeDifferentPorts) {
    up();
    std::vector<uint16_t> ports;
    uint64_t start = counter;
    for (int k = 0; k < 4; k++) {
        // Set back before each connect, so all four start at the same reading and the clock cannot
        // be what tells their ports apart.
        counter = start;
        board::host_clock_set(counter);
        tcp_connect(kPeerIp, kServerPort, 1000);
        for (Sent& s : sent()) {
            if (s.type() == 0x0800 && s.flags() == kSyn) ports.push_back(s.sport());
        }
    }
    ASSERT_EQ(ports.size(), 4u);
    std::sort(ports.begin(), ports.end());
    // std::unique finds just neighbouring equals, which is why the ports are sorted first;
    // returning the end means there were none.
    EXPECT_EQ(std::unique(ports.begin(), ports.end()), ports.end());
    for (uint16_t p : ports) EXPECT_TRUE(p >= 49152 && p <= 65151) << p;
}

TEST_F(TcpTest, ConnectFailures) {
    up();
    // A SYN+ACK acknowledging the wrong number does not open the connection; it gets a
    // reset at the number it acknowledged (clearing a server's old connection on these
    // ports for the SYN sent again), and the deadline frees the slot.
    std::vector<uint32_t> wrong_acks, resets;
    peer = [&] {
        for (Sent& s : sent()) {
            if (s.flags() == kSyn) {
                // The right acknowledgement would be `seq + 1`. The number is noted so that the
                // reset can be compared with it.
                wrong_acks.push_back(s.seq() + 7);
                deliver(tcp_frame(kServerPort, s.sport(), 1, s.seq() + 7, kSyn | kAck));
            }
            if (s.flags() == kRst) resets.push_back(s.seq());
        }
    };
    TcpConnect c = tcp_connect(kPeerIp, kServerPort, 50000);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.slot, 0);
    EXPECT_EQ(tcp_slot(0).state, TcpState::Free);
    // One reset for each wrong SYN+ACK, each carrying the number that was acknowledged.
    EXPECT_EQ(resets, wrong_acks);
    peer = nullptr;

    // Every slot open: one more answers (false, kTcpSlotCount) and sends nothing.
    for (int i = 0; i < kTcpSlotCount; i++) open();
    TcpConnect extra = tcp_connect(kPeerIp, kServerPort, 1000);
    EXPECT_FALSE(extra.ok);
    EXPECT_EQ(extra.slot, kTcpSlotCount);
    EXPECT_TRUE(sent().empty());
}

TEST_F(TcpTest, OutOfOrderSegmentsWaitInTheStore) {
    up();
    int slot = open();
    // Bytes 0 to 2 are missing, so neither piece can be delivered. Each arrival is still
    // acknowledged, the repeat included, with the number of the first missing byte.
    data(3, "def");
    data(6, "ghi");
    data(6, "ghi");  // the same one again: stored once
    EXPECT_EQ(tcp_ooo_count(slot), 2);
    std::vector<Sent> acks = sent();
    ASSERT_EQ(acks.size(), 3u);
    for (const Sent& a : acks) EXPECT_EQ(a.ack(), kPeerIsn + 1);
    data(0, "abc");
    EXPECT_EQ(read_all(slot), "abcdefghi");
    EXPECT_EQ(tcp_ooo_count(slot), 0);
    acks = sent();
    ASSERT_EQ(acks.size(), 1u);
    // One acknowledgement covers all nine bytes: 1001 + 9 = 1010.
    EXPECT_EQ(acks[0].ack(), kPeerIsn + 10);
    EXPECT_EQ(acks[0].flags(), kAck);
}

TEST_F(TcpTest, RetransmissionsAndOverlaps) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::string>> segments;
        std::string buffered;
        int stored;
    };
    // In the first row 4 bytes are in, so "cdef" at 2 loses its first 2 and adds "ef". In the
    // third, "abcdef" moves the next byte to 6, past the stored segment at 4; that one is not
    // used, and its "g" is not delivered. In the last, "bcd" at 1 adds "cd", which reaches exactly
    // the stored "ef" at 4.
    const Case cases[] = {
        {"overlap appends the new tail", {{0, "abcd"}, {2, "cdef"}}, "abcdef", 0},
        {"wholly old adds nothing", {{0, "abcd"}, {1, "bc"}}, "abcd", 0},
        {"overtaken stored segment stays", {{4, "efg"}, {0, "abcdef"}}, "abcdef", 1},
        {"overlap drains the store", {{0, "ab"}, {4, "ef"}, {1, "bcd"}}, "abcdef", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a freshly reset stack, so no slot or stored segment carries over.
        net_stack_reset();
        host_nic_use_queues();
        up();
        int slot = open();
        for (const auto& [off, bytes] : c.segments) data(off, bytes);
        EXPECT_EQ(read_all(slot), c.buffered);
        EXPECT_EQ(tcp_ooo_count(slot), c.stored);
    }
}

TEST_F(TcpTest, TheStoreHoldsTwentyFour) {
    up();
    int slot = open();
    // The offsets 10, 20 and so on leave a gap before each byte, so none can be delivered and all
    // must be stored. The 25th finds no room.
    for (uint32_t i = 0; i < 25; i++) data(10 + 10 * i, "x");
    EXPECT_EQ(tcp_ooo_count(slot), 24);
    tcp_reset_slots(slot);
    EXPECT_EQ(tcp_ooo_count(slot), 0);
}

TEST_F(TcpTest, FinOnDataClosesAfterDelivery) {
    up();
    int slot = open();
    data(0, "bye", kAck | kFin);
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].flags(), kFin | kAck);
    // "bye" takes 1001 to 1003 and the FIN takes 1004, so 1005 is acknowledged.
    EXPECT_EQ(out[1].ack(), kPeerIsn + 5);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Closed);
    EXPECT_TRUE(tcp_slot(slot).peer_finished);
    uint8_t buf[16];
    // Closing keeps the buffered bytes: the first read still gets all three, and the next returns
    // 0.
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 1000), 3u);
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 1000), 0u);
    // A FIN ahead of missing data is ignored.
    net_stack_reset();
    host_nic_use_queues();
    up();
    slot = open();
    // The next byte expected is at offset 0, so this FIN has a gap before it and must not close
    // the connection.
    data(5, "", kAck | kFin);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Established);
}

TEST_F(TcpTest, ResetsCountOnlyInsideTheWindow) {
    struct Case {
        uint32_t offset;
        TcpState after;
    };
    // Offsets count from the next expected byte. The window is 32768, so 32767 is the last number
    // inside and 32768 the first outside. 0xFFFFFFFF wraps around to one below the next byte,
    // which is old.
    const Case cases[] = {{0, TcpState::Closed}, {32767, TcpState::Closed}, {32768, TcpState::Established},
                          {0xFFFFFFFFu, TcpState::Established}};
    for (const Case& c : cases) {
        net_stack_reset();
        host_nic_use_queues();
        up();
        int slot = open();
        data(0, "kept");
        data(4 + c.offset, "", kRst);
        EXPECT_EQ(tcp_slot(slot).state, c.after) << c.offset;
        // Even a reset that closes the connection leaves the received bytes readable.
        EXPECT_EQ(tcp_slot(slot).buffered, 4u);
    }
}

TEST_F(TcpTest, WindowFollowsTheBuffer) {
    up();
    int slot = open();
    TcpSlot& s = tcp_slot(slot);
    // The window is the free room in a 65536-byte buffer, capped at 32768: with 20000 held, 45536
    // are free and the cap applies; with 40000, the 25536 free are announced.
    const std::pair<size_t, uint16_t> cases[] = {{0, 32768}, {20000, 32768}, {40000, 25536}, {65536, 0}};
    for (auto [buffered, window] : cases) {
        // The fill level is set by hand, which saves sending that much data.
        s.buffered = buffered;
        tcp_send(slot, kAck, nullptr, 0);
        std::vector<Sent> out = sent();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].window(), window) << buffered;
    }
    // A full buffer keeps nothing and acknowledges the old number.
    data(0, "x");
    EXPECT_EQ(s.receive_next, kPeerIsn + 1);
    // A window probe (an empty segment below receive next) is answered...
    sent();
    // The wrapped offset gives kPeerIsn itself, one below the first data byte.
    data(static_cast<uint32_t>(-1), "", kAck);
    ASSERT_EQ(sent().size(), 1u);
    // ...and reading room out of a closed window announces it at once.
    uint8_t buf[2000];
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 1000), 2000u);
    std::vector<Sent> update = sent();
    ASSERT_EQ(update.size(), 1u);
    // Without this frame a peer that saw window 0 would not learn that it may send again until it
    // probed.
    EXPECT_EQ(update[0].window(), 2000);
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 1000), 2000u);
    EXPECT_TRUE(sent().empty());  // the window was open already
}

TEST_F(TcpTest, WritesAreOneSegmentEach) {
    up();
    int slot = open();
    uint32_t before = tcp_slot(slot).send_next;
    std::string big(1401, 'x');
    // One byte over the limit refuses the whole write; nothing is split or sent in part, as the
    // single frame below shows.
    EXPECT_FALSE(tcp_write(slot, reinterpret_cast<const uint8_t*>(big.data()), big.size()));
    EXPECT_TRUE(tcp_write(slot, reinterpret_cast<const uint8_t*>(big.data()), 1400));
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].flags(), kPsh | kAck);
    EXPECT_EQ(out[0].tcp_payload().size(), 1400u);
    EXPECT_EQ(tcp_slot(slot).send_next, before + 1400);
    uint8_t none[1];
    // An index past the last slot reads as no data.
    EXPECT_EQ(tcp_recv_wait(kTcpSlotCount, none, 1, 1000), 0u);
}

TEST_F(TcpTest, LostSynsGoAgainWithTheTimeoutDoubled) {
    up();
    std::vector<uint64_t> syn_times;
    peer = [this, &syn_times] {
        for (Sent& s : sent()) {
            if (s.flags() != kSyn) continue;
            syn_times.push_back(kernel::uptime_us());
            // The first two are lost.
            if (syn_times.size() == 3) deliver(tcp_frame(kServerPort, s.sport(), kPeerIsn, s.seq() + 1, kSyn | kAck));
        }
    };
    // The deadline has to outlast the first timeout and the doubled one together, or the third SYN
    // would not go out.
    TcpConnect c = tcp_connect(kPeerIp, kServerPort, 5000000);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(syn_times.size(), 3u);
    EXPECT_GE(syn_times[1] - syn_times[0], kTcpRtoInitialUs);
    EXPECT_GE(syn_times[2] - syn_times[1], 2 * kTcpRtoInitialUs);
    EXPECT_FALSE(tcp_slot(c.slot).syn_unacked);
    // With the SYN acknowledged the resend timer must be off, or it would fire on an open
    // connection.
    EXPECT_EQ(tcp_slot(c.slot).timer_at_us, 0u);
}

TEST_F(TcpTest, UnacknowledgedDataGoesAgainUntilTheTriesRunOut) {
    up();
    int slot = open();
    uint32_t seq = tcp_slot(slot).send_next;
    ASSERT_TRUE(tcp_write(slot, reinterpret_cast<const uint8_t*>("hello"), 5));
    // Acknowledged after the first resend: nothing more goes out.
    int resends = 0;
    peer = [&] {
        for (Sent& s : sent()) {
            if (s.tcp_payload() != "hello") continue;
            EXPECT_EQ(s.seq(), seq);
            // The count includes the original segment, still queued when the peer first runs, so 2
            // is the first resend.
            if (++resends == 2) deliver(tcp_frame(kServerPort, local_port, kPeerIsn + 1, seq + 5, kAck));
        }
    };
    uint8_t buf[16];
    // The 20 s wait gives a resend that should not happen time to show up.
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 20000000), 0u);
    EXPECT_EQ(resends, 2);
    EXPECT_EQ(tcp_slot(slot).unacked_len, 0u);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Established);

    // Never acknowledged: sent again kTcpMaxRetransmits times, then the connection is gone.
    resends = 0;
    seq += 5;
    peer = [&] {
        for (Sent& s : sent()) resends += s.tcp_payload() == "again";
    };
    ASSERT_TRUE(tcp_write(slot, reinterpret_cast<const uint8_t*>("again"), 5));
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 600000000), 0u);
    // The original and then each permitted resend.
    EXPECT_EQ(resends, 1 + kTcpMaxRetransmits);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Closed);
    // The flag records that the stack ended the connection itself after its tries ran out.
    EXPECT_TRUE(tcp_slot(slot).gave_up);
}

TEST_F(TcpTest, KeepAliveProbesFindASilentPeerGone) {
    up();
    int slot = open();
    tcp_slot(slot).keepalive = true;
    const TcpKeepalive& k = tcp_keepalive();
    // A live peer answers each probe (one below send next) and stays.
    int probes = 0;
    peer = [&] {
        for (Sent& s : sent()) {
            // A probe repeats the number just before send next and carries no data, so it asks for
            // an acknowledgement without adding to the stream.
            if (s.seq() != tcp_slot(slot).send_next - 1 || !s.tcp_payload().empty()) continue;
            probes++;
            deliver(tcp_frame(kServerPort, local_port, kPeerIsn + 1, tcp_slot(slot).send_next, kAck));
        }
    };
    uint8_t buf[16];
    // Three idle periods leave room for at least two probes, since each answer starts the idle
    // time again.
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 3 * k.idle_us), 0u);
    EXPECT_GE(probes, 2);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Established);
    // A crashed one is gone after its probes go unanswered.
    probes = 0;
    peer = [&] {
        for (Sent& s : sent()) probes += s.seq() == tcp_slot(slot).send_next - 1;
    };
    // Long enough for the idle time and for all the probes with their intervals.
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 3 * k.idle_us + 10 * k.interval_us), 0u);
    EXPECT_EQ(probes, k.probes);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Closed);
    EXPECT_TRUE(tcp_slot(slot).gave_up);
}

// A stack that did not run for longer than the whole probing (a loaded machine) still
// spaces its probes an interval apart: a live peer slower to answer than one poll stays.
TEST_F(TcpTest, KeepAliveAfterAStallGivesEachProbeItsInterval) {
    up();
    int slot = open();
    tcp_slot(slot).keepalive = true;
    const TcpKeepalive& k = tcp_keepalive();
    // Moves the clock without polling, so on its next poll the stack finds the idle time and all
    // the probe intervals already past.
    advance_us(k.idle_us + k.probes * k.interval_us + 1000000);
    int probes = 0;
    uint64_t answer_at = 0;
    peer = [&] {
        for (Sent& s : sent()) {
            if (s.seq() != tcp_slot(slot).send_next - 1 || !s.tcp_payload().empty()) continue;
            probes++;
            // Half an interval is far later than the next poll but still before a second probe is
            // due.
            if (answer_at == 0) answer_at = kernel::uptime_us() + k.interval_us / 2;
        }
        if (answer_at != 0 && kernel::uptime_us() >= answer_at) {
            answer_at = 0;
            deliver(tcp_frame(kServerPort, local_port, kPeerIsn + 1, tcp_slot(slot).send_next, kAck));
        }
    };
    uint8_t buf[16];
    EXPECT_EQ(tcp_recv_wait(slot, buf, sizeof buf, 2 * k.interval_us), 0u);
    // Probes sent one per poll to catch up would show here as more than one.
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Established);
    EXPECT_FALSE(tcp_slot(slot).gave_up);
}

class TcpListenTest : public TcpTest {
protected:
    static constexpr uint16_t kLanPort = 7777;
    void syn(uint16_t sport) {
        // The SYN is number 500, so a listener acknowledges 501 and the peer's data starts there.
        deliver(tcp_frame(sport, kLanPort, 500, 0, kSyn));
        eth_poll();
    }
};

TEST_F(TcpListenTest, SynToAListenerOpensASlot) {
    up();
    syn(4000);  // nobody listens yet
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(tcp_listen(kLanPort));
    syn(4000);
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].flags(), kSyn | kAck);
    EXPECT_EQ(out[0].ack(), 501u);
    // The listener keeps slot 0, and the new connection gets a slot of its own.
    EXPECT_EQ(tcp_slot(1).state, TcpState::SynRcvd);
    // This segment both completes the handshake and carries data, and its two bytes must not be
    // lost.
    deliver(tcp_frame(4000, kLanPort, 501, out[0].seq() + 1, kAck, "hi"));
    eth_poll();
    EXPECT_EQ(tcp_slot(1).state, TcpState::Established);
    EXPECT_EQ(tcp_slot(1).buffered, 2u);
    EXPECT_EQ(tcp_slot(0).state, TcpState::Listen);
}

TEST_F(TcpListenTest, StraySynsDoNotHoldEverySlot) {
    up();
    ASSERT_TRUE(tcp_listen(kLanPort));
    // Every slot but the listener's.
    const uint16_t strays = kTcpSlotCount - 1;
    for (uint16_t p = 4000; p < 4000 + strays; p++) syn(p);  // never completed, never accepted
    for (int i = 1; i < kTcpSlotCount; i++) EXPECT_EQ(tcp_slot(i).state, TcpState::SynRcvd);
    sent();
    // An active open still gets a slot, and so does one more SYN.
    int slot = open();
    // Slot 1 held the first stray, from port 4000; the open takes it over. The next SYN then takes
    // slot 2, which shows that the connection just established is left alone.
    EXPECT_EQ(slot, 1);
    syn(5000);
    EXPECT_EQ(tcp_slot(2).remote_port, 5000);
    EXPECT_EQ(tcp_slot(slot).state, TcpState::Established);
    // A slot the service accepted is never taken over.
    for (int i = 2; i < kTcpSlotCount; i++) tcp_slot(i).accepted = true;
    syn(6000);
    EXPECT_EQ(tcp_slot(2).remote_port, 5000);
    // The strays filled slots 1 upwards in port order, so the last slot still holds the last
    // stray's port.
    EXPECT_EQ(tcp_slot(kTcpSlotCount - 1).remote_port, 4000 + strays - 1);
}

}  // namespace
