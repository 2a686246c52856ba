#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/wire.h"

// Address resolution: a 16-entry cache that is never aged, requests with bounded waits,
// and the gateway's address cached apart with a 20 s back-off after a failure.
namespace net {

void arp_handle(const uint8_t* frame, size_t length);
void arp_cache_put(const Ipv4& address, const Mac& mac);
std::optional<Mac> arp_cache_get(const Ipv4& address);
// Hardware address for an IPv4 packet to `dest` (the gateway's when off the subnet).
std::optional<Mac> arp_next_hop(const Ipv4& dest);
std::optional<Mac> arp_resolve_gateway();

}  // namespace net
