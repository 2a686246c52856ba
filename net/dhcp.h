#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/wire.h"

// DISCOVER, OFFER, REQUEST, ACK on broadcast frames; two attempts of 2 s per reply.
namespace net {

struct DhcpReply {
    Ipv4 offered, mask, router, dns, server;
    uint8_t type;
};

constexpr uint8_t kDhcpOffer = 2, kDhcpAck = 5, kDhcpNak = 6;

// True when NetConfig was set from a lease. Prints nothing.
bool dhcp_lease();
// The reply in a received frame when it is one for this transaction id.
std::optional<DhcpReply> dhcp_parse(const uint8_t* frame, size_t length, uint32_t xid);

}  // namespace net
