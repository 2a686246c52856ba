#include "net/tcp.h"

#include <cstring>

#include "kernel/uptime.h"
#include "net/arp.h"
#include "net/eth.h"
#include "net/ipv4.h"
#include "net/net_config.h"
#include "net/net_random.h"
#include "net/net_reset.h"

using namespace kernel;

namespace net {

namespace {

TcpSlot slots[kTcpSlotCount];
TcpKeepalive keepalive_settings;

struct OooEntry {
    int slot;
    size_t length;
    uint8_t data[1600];
    uint32_t seq;
    bool valid;
};
OooEntry store[24];

bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
bool after(uint32_t a, uint32_t b) { return before(b, a); }

uint16_t window_of(const TcpSlot& s) {
    size_t room = kTcpBufferSize - s.buffered;
    return static_cast<uint16_t>(room < 32768 ? room : 32768);
}

void clear_for_use(TcpSlot& s) {
    s.buffered = 0;
    s.remote = kNoIp;
    s.send_next = s.receive_next = 0;
    s.remote_port = s.local_port = 0;
    s.peer_finished = false;
    s.accepted = false;
    s.passive = false;
    s.send_unacked = 0;
    s.syn_unacked = false;
    s.unacked_len = 0;
    s.rto_us = kTcpRtoInitialUs;
    s.srtt_us = s.rttvar_us = 0;
    s.timer_at_us = 0;
    s.retransmits = 0;
    s.timing = false;
    s.gave_up = false;
    s.refused = false;
    s.keepalive = false;
    s.last_heard_us = uptime_us();
    s.probes_sent = 0;
    s.probe_at_us = 0;
}

// One segment with another sequence number than send next (a resend or a probe).
bool send_at(int i, uint32_t seq, uint8_t flags, const uint8_t* payload, size_t n) {
    TcpSlot& s = slots[i];
    uint32_t next = s.send_next;
    s.send_next = seq;
    bool ok = tcp_send(i, flags, payload, n);
    s.send_next = next;
    return ok;
}

// RFC 6298 section 2: smoothed round-trip time, its variation, and the timeout from them.
void rtt_sample(TcpSlot& s, uint64_t r) {
    if (s.srtt_us == 0) {
        s.srtt_us = r ? r : 1;
        s.rttvar_us = r / 2;
    } else {
        uint64_t diff = s.srtt_us > r ? s.srtt_us - r : r - s.srtt_us;
        s.rttvar_us = (3 * s.rttvar_us + diff) / 4;
        s.srtt_us = (7 * s.srtt_us + r) / 8;
    }
    uint64_t rto = s.srtt_us + (4 * s.rttvar_us > 1000 ? 4 * s.rttvar_us : 1000);
    s.rto_us = rto < kTcpRtoMinUs ? kTcpRtoMinUs : rto > kTcpRtoMaxUs ? kTcpRtoMaxUs : rto;
}

// The peer acknowledged up to `ack`: drop what it holds now, take an RTT sample, and
// restart or stop the timer (RFC 6298 section 5).
void take_ack(TcpSlot& s, uint32_t ack) {
    if (!after(ack, s.send_unacked) || after(ack, s.send_next)) return;
    uint32_t acked = ack - s.send_unacked;
    if (s.syn_unacked) {
        s.syn_unacked = false;
        acked -= 1;
    }
    size_t k = acked < s.unacked_len ? acked : s.unacked_len;
    memmove(s.unacked, s.unacked + k, s.unacked_len - k);
    s.unacked_len -= k;
    s.send_unacked = ack;
    uint64_t now = uptime_us();
    if (s.timing && !before(ack, s.timed_seq)) {
        s.timing = false;
        rtt_sample(s, now - s.timed_at_us);
    } else if (s.retransmits > 0 && s.srtt_us == 0 && s.unacked_len == 0) {
        s.rto_us = 3000000;  // section 5.7: a resent SYN leaves no sample; start from 3 s
    }
    s.retransmits = 0;
    s.timer_at_us = (s.syn_unacked || s.unacked_len > 0) ? now + s.rto_us : 0;
}

void start_timer(TcpSlot& s, uint32_t end_seq) {
    uint64_t now = uptime_us();
    if (s.timer_at_us == 0) s.timer_at_us = now + s.rto_us;
    if (!s.timing) {
        s.timing = true;
        s.timed_seq = end_seq;
        s.timed_at_us = now;
    }
}

void give_up(TcpSlot& s) {
    s.gave_up = true;
    s.state = TcpState::Closed;
    s.timer_at_us = 0;
}

// The timer of one slot expired: the oldest unacknowledged segment goes again with the
// timeout doubled, until the tries run out.
void retransmit(int i, uint64_t now) {
    TcpSlot& s = slots[i];
    if (s.retransmits >= kTcpMaxRetransmits) {
        give_up(s);
        return;
    }
    s.retransmits++;
    s.timing = false;
    s.rto_us = s.rto_us * 2 > kTcpRtoMaxUs ? kTcpRtoMaxUs : s.rto_us * 2;
    s.timer_at_us = now + s.rto_us;
    if (s.syn_unacked) {
        send_at(i, s.send_unacked, s.state == TcpState::SynRcvd ? (kSyn | kAck) : kSyn, nullptr, 0);
    } else if (s.unacked_len > 0) {
        size_t n = s.unacked_len < kTcpSegmentMax ? s.unacked_len : kTcpSegmentMax;
        send_at(i, s.send_unacked, kPsh | kAck, s.unacked, n);
    } else {
        s.timer_at_us = 0;
    }
}

// An established peer silent past the idle time gets probes (an empty segment one below
// send next, which a live peer answers); when they go unanswered it is gone. Each probe
// waits an interval from the one before, not from when the peer was last heard: after a
// stretch in which the stack did not run, every probe still gets its time for an answer.
void keepalive_check(int i, uint64_t now) {
    TcpSlot& s = slots[i];
    const TcpKeepalive& k = keepalive_settings;
    uint64_t due = s.probes_sent == 0 ? s.last_heard_us + k.idle_us : s.probe_at_us + k.interval_us;
    if (now < due) return;
    if (s.probes_sent >= k.probes) {
        give_up(s);
        return;
    }
    s.probes_sent++;
    s.probe_at_us = now;
    send_at(i, s.send_next - 1, kAck, nullptr, 0);
}

// A slot opened by a SYN to a listening port that no one took as a peer (not yet
// complete, reset, or left behind by a closed service).
bool stray(const TcpSlot& s) {
    return s.passive && !s.accepted &&
           (s.state == TcpState::SynRcvd || s.state == TcpState::Closed || s.state == TcpState::Established);
}

// The first free slot; when none is free, a stray one is taken over (half-open and
// closed ones first) so that stray SYNs cannot hold every slot. -1 when none.
int tcp_slot_alloc() {
    int pick = -1;
    for (int i = 0; i < kTcpSlotCount && pick < 0; i++) {
        if (slots[i].state == TcpState::Free) pick = i;
    }
    for (int i = 0; i < kTcpSlotCount && pick < 0; i++) {
        if (stray(slots[i]) && slots[i].state != TcpState::Established) pick = i;
    }
    for (int i = 0; i < kTcpSlotCount && pick < 0; i++) {
        if (stray(slots[i])) pick = i;
    }
    if (pick < 0) return -1;
    tcp_reset_slots(pick);
    clear_for_use(slots[pick]);
    return pick;
}

void append(TcpSlot& s, const uint8_t* data, size_t k) {
    memcpy(s.buffer + s.buffered, data, k);
    s.buffered += k;
    s.receive_next += static_cast<uint32_t>(k);
}

void tcp_ooo_drain(int i) {
    TcpSlot& s = slots[i];
    for (;;) {
        OooEntry* hit = nullptr;
        for (OooEntry& e : store) {
            if (e.valid && e.slot == i && e.seq == s.receive_next) {
                hit = &e;
                break;
            }
        }
        if (!hit || hit->length > kTcpBufferSize - s.buffered) return;
        append(s, hit->data, hit->length);
        hit->valid = false;
    }
}

void tcp_deliver(int i, uint32_t seq, const uint8_t* data, size_t n) {
    TcpSlot& s = slots[i];
    size_t free = kTcpBufferSize - s.buffered;
    if (seq == s.receive_next) {
        append(s, data, n < free ? n : free);
        if (n <= free) tcp_ooo_drain(i);
    } else if (before(seq, s.receive_next)) {
        size_t skip = s.receive_next - seq;
        if (!before(seq + static_cast<uint32_t>(n), s.receive_next) && skip < n) {
            size_t rest = n - skip;
            append(s, data + skip, rest < free ? rest : free);
            if (rest <= free) tcp_ooo_drain(i);
        }
    } else {
        bool stored = false;
        for (const OooEntry& e : store) stored = stored || (e.valid && e.slot == i && e.seq == seq);
        for (OooEntry& e : store) {
            if (stored) break;
            if (!e.valid) {
                e.slot = i;
                e.length = n;
                memcpy(e.data, data, n);
                e.seq = seq;
                e.valid = true;
                stored = true;
            }
        }
    }
    tcp_send(i, kAck, nullptr, 0);
}

bool reset_counts(const TcpSlot& s, const TcpSegment& g) {
    if (s.state == TcpState::SynSent) return (g.flags & kAck) && g.ack == s.send_next;
    return g.seq - s.receive_next < window_of(s);
}

void tcp_segment_in(int i, const TcpSegment& g) {
    TcpSlot& s = slots[i];
    if (g.flags & kRst) {
        if (reset_counts(s, g)) {
            s.state = TcpState::Closed;
            s.refused = true;
            s.timer_at_us = 0;
        }
        return;
    }
    s.last_heard_us = uptime_us();
    s.probes_sent = 0;
    switch (s.state) {
        case TcpState::Established:
            if (g.flags & kAck) take_ack(s, g.ack);
            if (g.length > 0) tcp_deliver(i, g.seq, g.payload, g.length);
            // An empty segment below receive next is the peer's window probe or
            // keep-alive: without an answer it waits longer and longer for room.
            if (g.length == 0 && !(g.flags & kFin) && before(g.seq, s.receive_next)) tcp_send(i, kAck, nullptr, 0);
            if ((g.flags & kFin) && g.seq + static_cast<uint32_t>(g.length) == s.receive_next) {
                s.receive_next += 1;
                tcp_send(i, kFin | kAck, nullptr, 0);
                s.peer_finished = true;
                s.state = TcpState::Closed;
            }
            break;
        case TcpState::SynRcvd:
            if ((g.flags & kAck) && g.ack == s.send_next) {
                take_ack(s, g.ack);
                s.state = TcpState::Established;
                if (g.length > 0) tcp_deliver(i, g.seq, g.payload, g.length);
            } else if ((g.flags & kSyn) && !(g.flags & kAck) && g.seq + 1 == s.receive_next) {
                // The peer sent its SYN again: our SYN+ACK was lost.
                send_at(i, s.send_unacked, kSyn | kAck, nullptr, 0);
            }
            break;
        case TcpState::SynSent:
            if ((g.flags & kSyn) && (g.flags & kAck) && g.ack == s.send_next) {
                take_ack(s, g.ack);
                s.receive_next = g.seq + 1;
                s.state = TcpState::Established;
                tcp_send(i, kAck, nullptr, 0);
            } else if (g.flags & kAck) {
                // An acknowledgement of something we never sent: the server still holds an
                // old connection on these ports (TIME_WAIT). A reset ends it there, and
                // the SYN sent again gets through (RFC 9293 section 3.10.7.3).
                send_at(i, g.ack, kRst, nullptr, 0);
            }
            break;
        case TcpState::Closed:
            // The peer sent its FIN again: our FIN+ACK was lost.
            if (s.peer_finished && (g.flags & kFin) && g.seq + static_cast<uint32_t>(g.length) + 1 == s.receive_next) {
                tcp_send(i, kFin | kAck, nullptr, 0);
            }
            break;
        default:
            break;
    }
}

// 49,152 + a random start mod 16,000, moved on past ports that another open slot uses:
// two opens would otherwise share a port, and the second one's answers would reach the
// first. The start is random, not the clock's milliseconds: a fresh boot reaches its first
// connect at nearly the same uptime every time, so the clock gave the same port again, and
// a server still holding the last boot's connection in TIME_WAIT answered the new SYN with
// an ACK for the old one, which a stack that never resends its SYN waits out to the deadline.
uint16_t local_port_for(int i, uint64_t start) {
    for (uint64_t k = 0; k < 16000; k++) {
        uint16_t port = static_cast<uint16_t>(0xC000 | ((start + k) % 16000));
        bool used = false;
        for (int j = 0; j < kTcpSlotCount; j++) {
            used = used || (j != i && slots[j].state != TcpState::Free && slots[j].local_port == port);
        }
        if (!used) return port;
    }
    return static_cast<uint16_t>(0xC000 | start);
}

}  // namespace

TcpSlot& tcp_slot(int index) { return slots[index]; }

bool tcp_send(int i, uint8_t flags, const uint8_t* payload, size_t n) {
    if (i < 0 || i >= kTcpSlotCount) return false;
    TcpSlot& s = slots[i];
    size_t header = (flags & kSyn) ? 24 : 20;
    if (34 + header + n > kFrameMax) return false;
    auto mac = arp_next_hop(s.remote);
    if (!mac) return false;
    uint8_t f[kFrameMax] = {};
    put_ipv4_headers(f, *mac, s.remote, kProtoTcp, 0x5645, header + n);  // "VE"
    uint8_t* t = f + 34;
    put16(t, s.local_port);
    put16(t + 2, s.remote_port);
    put32(t + 4, s.send_next);
    put32(t + 8, s.receive_next);
    t[12] = static_cast<uint8_t>(header * 4);
    t[13] = flags;
    s.advertised = window_of(s);
    put16(t + 14, s.advertised);
    if (flags & kSyn) {
        t[20] = 2, t[21] = 4;
        put16(t + 22, kTcpSegmentMax);
    }
    if (n) memcpy(t + header, payload, n);
    uint8_t pseudo[12];
    put_ip(pseudo, net_config().own);
    put_ip(pseudo + 4, s.remote);
    pseudo[8] = 0;
    pseudo[9] = kProtoTcp;
    put16(pseudo + 10, static_cast<uint16_t>(header + n));
    put16(t + 16, ones_fold(ones_sum(t, header + n, ones_sum(pseudo, 12))));
    size_t body = header + n < 26 ? 26 : header + n;
    return eth_send_frame(f, 34 + body);
}

TcpConnect tcp_connect(const Ipv4& address, uint16_t port, uint64_t timeout_us) {
    int i = tcp_slot_alloc();
    if (i < 0) return {false, kTcpSlotCount};
    TcpSlot& s = slots[i];
    s.remote = address;
    s.state = TcpState::SynSent;
    s.remote_port = port;
    s.local_port = local_port_for(i, net_random32() % 16000);
    s.send_next = net_random32();
    s.receive_next = 0;
    if (!tcp_send(i, kSyn, nullptr, 0)) {
        tcp_reset_slots(i);
        return {false, i};
    }
    s.send_unacked = s.send_next;
    s.syn_unacked = true;
    s.send_next += 1;
    start_timer(s, s.send_next);
    uint64_t deadline = uptime_us() + timeout_us;
    for (;;) {
        eth_poll();
        if (s.state == TcpState::Established) return {true, i};
        if (s.state == TcpState::Closed || net_wait_over(deadline)) break;
        net_yield();
    }
    bool refused = s.refused;
    tcp_reset_slots(i);
    return {false, i, refused};
}

bool tcp_write(int i, const uint8_t* data, size_t n) {
    if (i < 0 || i >= kTcpSlotCount || slots[i].state != TcpState::Established || n > kTcpSegmentMax) {
        return false;
    }
    TcpSlot& s = slots[i];
    uint64_t deadline = uptime_us() + kTcpWriteWaitUs;
    while (s.unacked_len + n > kTcpUnackedMax) {
        eth_poll();
        if (s.state != TcpState::Established || net_wait_over(deadline)) return false;
        if (s.unacked_len + n <= kTcpUnackedMax) break;
        net_yield();
    }
    if (!tcp_send(i, kPsh | kAck, data, n)) return false;
    memcpy(s.unacked + s.unacked_len, data, n);
    s.unacked_len += n;
    s.send_next += static_cast<uint32_t>(n);
    start_timer(s, s.send_next);
    return true;
}

size_t tcp_recv_wait(int i, uint8_t* buffer, size_t capacity, uint64_t timeout_us) {
    if (i < 0 || i >= kTcpSlotCount) return 0;
    TcpSlot& s = slots[i];
    uint64_t deadline = uptime_us() + timeout_us;
    for (;;) {
        eth_poll();
        if (capacity > 0 && s.buffered > 0) {
            size_t k = s.buffered < capacity ? s.buffered : capacity;
            memcpy(buffer, s.buffer, k);
            memmove(s.buffer, s.buffer + k, s.buffered - k);
            s.buffered -= k;
            // The peer stops at a window below one segment and only probes it, more and
            // more rarely; tell it at once that reading made room.
            if (s.state == TcpState::Established && s.advertised < kTcpSegmentMax && window_of(s) >= kTcpSegmentMax) {
                tcp_send(i, kAck, nullptr, 0);
            }
            return k;
        }
        if (s.state == TcpState::Closed && s.buffered == 0) return 0;
        if (net_wait_over(deadline)) return 0;
        net_yield();
    }
}

void tcp_close(int i) {
    if (i < 0 || i >= kTcpSlotCount) return;
    if (slots[i].state == TcpState::Established) tcp_send(i, kFin | kAck, nullptr, 0);
    tcp_reset_slots(i);
}

void tcp_reset_slots(int i) {
    if (i < 0 || i >= kTcpSlotCount) return;
    for (OooEntry& e : store) {
        if (e.slot == i) e.valid = false;
    }
    TcpSlot& s = slots[i];
    s.state = TcpState::Free;
    s.peer_finished = false;
    s.buffered = 0;
    s.accepted = false;
    s.passive = false;
    s.timer_at_us = 0;
    s.unacked_len = 0;
    s.syn_unacked = false;
    s.keepalive = false;
}

bool tcp_listener_exists(uint16_t port) {
    for (const TcpSlot& s : slots) {
        if (s.state == TcpState::Listen && s.local_port == port) return true;
    }
    return false;
}

bool tcp_listen(uint16_t port) {
    for (TcpSlot& s : slots) {
        if (s.state != TcpState::Free) continue;
        clear_for_use(s);
        s.local_port = port;
        s.state = TcpState::Listen;
        return true;
    }
    return false;
}

void tcp_intake(const TcpSegment& g) {
    for (int i = 0; i < kTcpSlotCount; i++) {
        const TcpSlot& s = slots[i];
        bool live = s.state == TcpState::SynSent || s.state == TcpState::SynRcvd ||
                    s.state == TcpState::Established || s.state == TcpState::Closed;
        if (live && s.remote == g.source && s.remote_port == g.source_port && s.local_port == g.dest_port) {
            tcp_segment_in(i, g);
            return;
        }
    }
    if (!(g.flags & kSyn) || (g.flags & kAck) || !tcp_listener_exists(g.dest_port)) return;
    int i = tcp_slot_alloc();
    if (i < 0) return;
    TcpSlot& s = slots[i];
    s.state = TcpState::SynRcvd;
    s.passive = true;
    s.remote = g.source;
    s.remote_port = g.source_port;
    s.local_port = g.dest_port;
    s.receive_next = g.seq + 1;
    s.send_next = net_random32();
    tcp_send(i, kSyn | kAck, nullptr, 0);
    s.send_unacked = s.send_next;
    s.syn_unacked = true;
    s.send_next += 1;
    start_timer(s, s.send_next);
}

TcpKeepalive& tcp_keepalive() { return keepalive_settings; }

void tcp_timers() {
    static bool running = false;  // a resend may wait on ARP, which must not come back here
    if (running) return;
    running = true;
    uint64_t now = uptime_us();
    for (int i = 0; i < kTcpSlotCount; i++) {
        TcpSlot& s = slots[i];
        bool open = s.state == TcpState::SynSent || s.state == TcpState::SynRcvd || s.state == TcpState::Established;
        if (!open) continue;
        if (s.timer_at_us != 0 && now >= s.timer_at_us) retransmit(i, now);
        if (s.keepalive && s.state == TcpState::Established) keepalive_check(i, now);
    }
    running = false;
}

int tcp_ooo_count(int i) {
    int n = 0;
    for (const OooEntry& e : store) n += e.valid && e.slot == i;
    return n;
}

void tcp_forget() {
    for (int i = 0; i < kTcpSlotCount; i++) {
        tcp_reset_slots(i);
        clear_for_use(slots[i]);
    }
}

}  // namespace net
