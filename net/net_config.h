#pragma once
#include <cstdint>

#include "net/wire.h"

namespace net {

// The wired network's settings, filled by DHCP.
struct NetConfig {
    Ipv4 own{0, 0, 0, 0};
    Ipv4 netmask{255, 255, 255, 0};
    Ipv4 gateway{0, 0, 0, 0};
    Ipv4 dns{1, 1, 1, 1};
    bool gateway_known = false;
    Mac gateway_mac{};
    uint64_t last_gateway_failure_ms = 0;  // 0: none
};

NetConfig& net_config();

// Why the wired network cannot carry a connection now (the port does not start, or no
// lease gave this machine an address); null when it can.
const char* net_unready();

}  // namespace net
