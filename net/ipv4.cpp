#include "net/ipv4.h"

#include "net/eth.h"
#include "net/net_config.h"

namespace net {

uint32_t ones_sum(const uint8_t* p, size_t n, uint32_t sum) {
    for (size_t i = 0; i + 1 < n; i += 2) sum += get16(p + i);
    if (n & 1) sum += uint32_t{p[n - 1]} << 8;
    return sum;
}

uint16_t ones_fold(uint32_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void put_ipv4_headers(uint8_t* frame, const Mac& dst, const Ipv4& dest, uint8_t protocol,
                      uint16_t identification, size_t payload) {
    put_mac(frame, dst);
    put_mac(frame + 6, eth_mac());
    put16(frame + 12, 0x0800);
    uint8_t* ip = frame + kEthHeader;
    ip[0] = 0x45;
    ip[1] = 0;
    put16(ip + 2, static_cast<uint16_t>(kIpHeader + payload));
    put16(ip + 4, identification);
    put16(ip + 6, 0x4000);
    ip[8] = 64;
    ip[9] = protocol;
    put16(ip + 10, 0);
    put_ip(ip + 12, net_config().own);
    put_ip(ip + 16, dest);
    put16(ip + 10, ones_fold(ones_sum(ip, kIpHeader)));
}

bool off_subnet(const Ipv4& dest) {
    const NetConfig& c = net_config();
    for (int i = 0; i < 4; i++) {
        if ((c.own[i] ^ dest[i]) & c.netmask[i]) return true;
    }
    return false;
}

}  // namespace net
