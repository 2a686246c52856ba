#pragma once
#include <cstddef>
#include <cstdint>

#include "net/wire.h"

// A small polled TCP: four slots with 64 KiB receive buffers, one shared store of 24
// out-of-order segments, an ACK for every data segment and no retransmission. Nothing
// runs between calls: connect, receive and the LAN service poll the port themselves.
//
// A byte-stream user (HTTP, TLS) calls tcp_connect, then tcp_write (one segment of at
// most 1400 bytes per call) and tcp_recv_wait, then tcp_close. Waits pause with
// net_yield (net/eth.h) and measure time with uptime_us (kernel/uptime.h).
namespace net {

constexpr int kTcpSlotCount = 4;
constexpr size_t kTcpBufferSize = 65536;
constexpr size_t kTcpSegmentMax = 1400;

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
};
TcpSlot& tcp_slot(int index);

struct TcpConnect {
    bool ok;
    int slot;  // kTcpSlotCount when no slot was free
};
// Active open; on failure the slot tried is free again.
TcpConnect tcp_connect(const Ipv4& address, uint16_t port, uint64_t timeout_us);
// One segment with the slot's numbers; changes nothing in the slot.
bool tcp_send(int slot, uint8_t flags, const uint8_t* payload, size_t length);
// Data on an established slot, at most 1400 bytes, as one PSH+ACK segment; send next
// advances only when it went out.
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

// Stored out-of-order segments of a slot (tests).
int tcp_ooo_count(int slot);

}  // namespace net
