#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/wire.h"

// DISCOVER, OFFER, REQUEST, ACK on broadcast frames under one transaction id, each
// attempt waiting twice as long for each reply as the one before: for the desktop start
// 4 s, then 8 s (a silent network ends after 12 s, the worst case after 24 s); for the
// console's `dhcp` 4, 8, 16 and 32 s, each moved by up to 1 s either way (a silent
// network ends after about a minute, the worst case after about two). A
// lease with a time is kept (RFC 2131 section 4.4.5): renewed from its server at T1,
// rebound by broadcast at T2, and when it runs out or the server refuses it, the address
// is given up and the console says so.
namespace net {

struct DhcpReply {
    Ipv4 offered, mask, router, dns, server;
    uint8_t type;
    uint32_t lease_s, t1_s, t2_s;  // options 51, 58 and 59; 0 when absent
};

constexpr uint8_t kDhcpOffer = 2, kDhcpAck = 5, kDhcpNak = 6;

// How long dhcp_lease keeps asking (see above).
enum class DhcpPatience : uint8_t { kStart, kCommand };
// True when NetConfig was set from a lease. Prints nothing: `waiting`, when given, is
// called once when the first wait has run out with no lease and asking goes on.
bool dhcp_lease(DhcpPatience patience = DhcpPatience::kStart, void (*waiting)() = nullptr);
// The reply in a received frame when it is one for this transaction id.
std::optional<DhcpReply> dhcp_parse(const uint8_t* frame, size_t length, uint32_t xid);

// Starts the clock of a lease just taken (nothing to keep without a lease time).
void dhcp_lease_taken(const DhcpReply& lease);
// From every receive pass: a renewal or rebinding request when one is due, the end of
// an expired lease.
void dhcp_keep();
// From the frame and from sleeps: once T1 has come, a receive pass (which runs dhcp_keep
// and takes the server's answer), so a machine that makes no network calls keeps its
// lease. Nothing before T1, or without a lease.
void dhcp_keep_idle();
// A received frame that answers the running renewal; true when it was taken.
bool dhcp_intake(const uint8_t* frame, size_t length);
// Whether a lease is held and when its stages come, in milliseconds since boot.
struct DhcpLeaseClock {
    bool held;
    Ipv4 address, server;
    uint64_t t1_ms, t2_ms, end_ms, next_try_ms;
    uint32_t xid;
};
const DhcpLeaseClock& dhcp_lease_clock();
// Tests run lease time faster: every lease time is divided by this (1 normally).
void dhcp_set_time_divisor(uint32_t divisor);

}  // namespace net
