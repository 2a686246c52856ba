// Sorting of received frames: ARP to its handler, UDP to the one inbox, TCP to the intake.
// No checksum is verified; the MAC passes only frames for us and broadcasts.
#include <cstring>

#include "net/arp.h"
#include "net/dhcp.h"
#include "net/eth.h"
#include "net/tcp.h"
#include "net/udp.h"

namespace net {

void eth_dispatch(const uint8_t* f, size_t n) {
    if (n < 14 || f[12] != 0x08) return;
    if (f[13] == 0x06) {
        arp_handle(f, n);
        return;
    }
    if (f[13] != 0x00 || n < 42) return;
    size_t h = size_t{f[14] & 0x0Fu} * 4;
    if (f[23] == 17 && 14 + h + 4 <= n && get16(f + 14 + h + 2) == 68 && dhcp_intake(f, n)) return;
    UdpInbox& in = udp_inbox();
    if (n >= 42 && f[23] == 17 && in.bound_port != 0) {
        size_t u = 14 + h;
        if (u + 8 <= n && get16(f + u + 2) == in.bound_port) {
            size_t field = get16(f + u + 4);
            size_t k = field > 8 ? field - 8 : 0;
            if (k > n - u - 8) k = n - u - 8;
            if (k > kUdpMax) k = kUdpMax;
            memcpy(in.data, f + u + 8, k);
            in.length = k;
            in.source = get_ip(f + 26);
            in.ready = true;
            return;
        }
    }
    if (n >= 54 && f[23] == 6 && 14 + h + 20 <= n) {
        const uint8_t* t = f + 14 + h;
        TcpSegment s;
        s.source = get_ip(f + 26);
        s.source_port = get16(t);
        s.dest_port = get16(t + 2);
        s.seq = get32(t + 4);
        s.ack = get32(t + 8);
        s.flags = t[13];
        size_t start = 14 + h + static_cast<size_t>(t[12] >> 4) * 4;
        size_t end = 14 + size_t{get16(f + 16)};
        if (end > n) end = n;
        s.payload = f + (start < n ? start : n);
        s.length = end > start ? end - start : 0;
        tcp_intake(s);
    }
}

}  // namespace net
