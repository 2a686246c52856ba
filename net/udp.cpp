#include "net/udp.h"

#include <cstring>

#include "net/eth.h"
#include "net/ipv4.h"
#include "net/net_reset.h"

namespace net {

namespace {
UdpInbox inbox;
}

UdpInbox& udp_inbox() { return inbox; }

bool udp_send(const Mac& dst_mac, const Ipv4& dest, uint16_t dst_port, uint16_t src_port,
              const uint8_t* payload, size_t n) {
    if (n > kUdpMax) return false;
    size_t area = n < 18 ? 18 : n;
    uint8_t f[42 + kUdpMax] = {};
    put_ipv4_headers(f, dst_mac, dest, kProtoUdp, 0, 8 + n);
    uint8_t* u = f + 34;
    put16(u, src_port);
    put16(u + 2, dst_port);
    put16(u + 4, static_cast<uint16_t>(n + 8));
    put16(u + 6, 0);
    if (n) memcpy(u + 8, payload, n);
    return eth_send_frame(f, 42 + area);
}

void udp_forget() { inbox = UdpInbox{}; }

}  // namespace net
