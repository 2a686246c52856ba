#pragma once
#include <cstddef>
#include <cstdint>

#include "net/wire.h"

namespace net {

constexpr size_t kEthHeader = 14;
constexpr size_t kIpHeader = 20;
constexpr uint8_t kProtoTcp = 6;
constexpr uint8_t kProtoUdp = 17;

// One's-complement sum of 16-bit big-endian words (an odd last byte is the high byte),
// added to `sum`, not yet folded or complemented.
uint32_t ones_sum(const uint8_t* p, size_t n, uint32_t sum = 0);
// Folds and complements a sum into a checksum.
uint16_t ones_fold(uint32_t sum);

// Writes the Ethernet header (dst, own MAC, IPv4) and the 20-byte IPv4 header from the
// own address to `dest` at frame[0..34). `payload` is the transport header and data.
void put_ipv4_headers(uint8_t* frame, const Mac& dst, const Ipv4& dest, uint8_t protocol,
                      uint16_t identification, size_t payload);

// Whether `dest` lies outside the own subnet.
bool off_subnet(const Ipv4& dest);

}  // namespace net
