#pragma once
#include <cstddef>
#include <cstdint>

#include "net/wire.h"

// A small polled TCP: twelve slots with 64 KiB receive buffers, one shared store of 24
// out-of-order segments and an ACK for every data segment. What this side sends (SYN,
// SYN+ACK and data) is kept until acknowledged and sent again on RFC 6298's backed-off
// timer, a bounded number of times. Nothing runs between calls: connect, receive and the
// LAN service poll the port themselves, and each receive pass runs the timers.
//
// A byte-stream user (HTTP, TLS) calls tcp_connect, then tcp_write (one segment of at
// most 1400 bytes per call) and tcp_recv_wait, then tcp_close. Waits pause with
// net_yield (net/eth.h) and measure time with uptime_us (kernel/uptime.h).
namespace net {

// The LAN host's 8 peers and its listener, with room left for a fetch beside them.
constexpr int kTcpSlotCount = 12;
constexpr size_t kTcpBufferSize = 65536;
constexpr size_t kTcpSegmentMax = 1400;
// Sent bytes kept for retransmission per slot; a write waits for acknowledgements
// when they would not fit.
constexpr size_t kTcpUnackedMax = 16384;
// RFC 6298: 1 s at first and as the floor, doubled on every expiry up to 60 s.
constexpr uint64_t kTcpRtoInitialUs = 1000000;
constexpr uint64_t kTcpRtoMinUs = 1000000;
constexpr uint64_t kTcpRtoMaxUs = 60000000;
// Expiries of one segment's timer before the connection is given up.
constexpr int kTcpMaxRetransmits = 6;
// Longest a write waits for room in the retransmission buffer.
constexpr uint64_t kTcpWriteWaitUs = 10000000;

// Keep-alive for connections that may go quiet for good (a LAN peer that crashed):
// after `idle_us` without a segment from the peer, a probe every `interval_us`; after
// `probes` unanswered probes the connection counts as gone (closed, reset).
struct TcpKeepalive {
    uint64_t idle_us = 20000000;
    uint64_t interval_us = 5000000;
    int probes = 3;
};
TcpKeepalive& tcp_keepalive();

enum TcpFlag : uint8_t { kFin = 0x01, kSyn = 0x02, kRst = 0x04, kPsh = 0x08, kAck = 0x10 };

enum class TcpState : uint8_t { Free = 0, Listen = 1, SynSent = 2, SynRcvd = 3, Established = 4, Closed = 5 };

struct TcpSlot {
    uint8_t buffer[kTcpBufferSize];  // in-order payload not yet read
    size_t buffered;
    Ipv4 remote;
    uint32_t send_next;
    uint32_t receive_next;
    uint16_t remote_port;
    uint16_t local_port;
    TcpState state;
    bool peer_finished;
    bool accepted;  // taken by the LAN service as a peer
    bool passive;   // opened by a SYN to a listening port
    uint16_t advertised;  // window of the last segment sent
    // Retransmission: the oldest unacknowledged sequence number, whether the SYN (or
    // SYN+ACK) is still unacknowledged, and the data bytes from after it to send next.
    uint32_t send_unacked;
    bool syn_unacked;
    size_t unacked_len;
    uint8_t unacked[kTcpUnackedMax];
    uint64_t rto_us;
    uint64_t srtt_us, rttvar_us;  // 0 srtt: no sample yet
    uint64_t timer_at_us;         // 0: timer off
    int retransmits;              // expiries since the last new acknowledgement
    bool timing;                  // an RTT sample is running (Karn: never on a resend)
    uint32_t timed_seq;
    uint64_t timed_at_us;
    bool gave_up;                 // retransmissions or keep-alive ran out
    bool refused;                 // the peer answered with a reset
    bool keepalive;               // probe the peer when it goes quiet
    uint64_t last_heard_us;
    int probes_sent;
    uint64_t probe_at_us;  // when the last keep-alive probe went out
};
TcpSlot& tcp_slot(int index);

struct TcpConnect {
    bool ok;
    int slot;  // kTcpSlotCount when no slot was free
    bool refused = false;  // the peer answered with a reset
};
// Active open; on failure the slot tried is free again.
TcpConnect tcp_connect(const Ipv4& address, uint16_t port, uint64_t timeout_us);
// One segment with the slot's numbers; changes nothing in the slot.
bool tcp_send(int slot, uint8_t flags, const uint8_t* payload, size_t length);
// Data on an established slot, at most 1400 bytes, as one PSH+ACK segment kept until
// acknowledged; send next advances only when it went out. Waits (polling) while the
// retransmission buffer has no room.
bool tcp_write(int slot, const uint8_t* data, size_t length);
// Polls until data can be moved out (its count), the connection is closed and empty,
// or the deadline passes (0). Capacity 0 only pumps the port.
size_t tcp_recv_wait(int slot, uint8_t* buffer, size_t capacity, uint64_t timeout_us);
// FIN+ACK when established, then the slot is freed without waiting.
void tcp_close(int slot);
// Frees one slot and its stored segments.
void tcp_reset_slots(int slot);
// Makes a free slot listen on `port` (the LAN host); false when none is free.
bool tcp_listen(uint16_t port);
bool tcp_listener_exists(uint16_t port);

// One received segment, from eth_dispatch.
struct TcpSegment {
    Ipv4 source;
    uint16_t source_port;
    uint16_t dest_port;
    uint32_t seq;
    uint32_t ack;
    uint8_t flags;
    const uint8_t* payload;
    size_t length;
};
void tcp_intake(const TcpSegment& segment);

// Runs the retransmission and keep-alive timers of every slot (each receive pass).
void tcp_timers();

// Stored out-of-order segments of a slot (tests).
int tcp_ooo_count(int slot);

}  // namespace net
