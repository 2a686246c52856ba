#pragma once
#include <cstddef>
#include <cstdint>

#include "net/wire.h"

namespace net {

constexpr size_t kUdpMax = 512;

// The one datagram kept for the bound port (the LAN service's discovery); a newer
// datagram overwrites one not yet taken.
struct UdpInbox {
    uint16_t bound_port;  // 0: no reception
    bool ready;
    Ipv4 source;
    size_t length;
    uint8_t data[kUdpMax];
};
UdpInbox& udp_inbox();

// One datagram of at most 512 bytes (identification 0, no checksum), padded to a
// 60-byte frame; false when too long or the port is not running.
bool udp_send(const Mac& dst_mac, const Ipv4& dest, uint16_t dst_port, uint16_t src_port,
              const uint8_t* payload, size_t length);

}  // namespace net
