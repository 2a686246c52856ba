/*
 * Reads and writes big-endian numbers and addresses at a raw byte pointer, one byte at a time, so
 * neither alignment nor the machine's byte order matters. No length is passed: the caller makes
 * sure that the 2, 4 or 6 bytes are there.
 */
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/text.h"

// Wire-order fields of frames: big-endian numbers, IPv4 and hardware addresses.
namespace net {

using Ipv4 = std::array<uint8_t, 4>;
using Mac = std::array<uint8_t, 6>;

constexpr Mac kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Ipv4 kBroadcastIp{255, 255, 255, 255};
constexpr Ipv4 kNoIp{0, 0, 0, 0};

// Dotted decimal, for lines and builtin answers.
inline std::string ip_text(const Ipv4& a) {
    // The four bytes are copied unswapped, so v holds them in memory order; get32 would give
    // another number on a little-endian machine.
    uint32_t v;
    memcpy(&v, a.data(), 4);
    return base::ipv4_text(v);
}

inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t get32(const uint8_t* p) {
    // Widened before the shift, since a first byte of 0x80 or more would not fit a signed int.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
inline void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
inline Ipv4 get_ip(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
inline Mac get_mac(const uint8_t* p) { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }
inline void put_ip(uint8_t* p, const Ipv4& a) {
    for (int i = 0; i < 4; i++) p[i] = a[i];
}
inline void put_mac(uint8_t* p, const Mac& m) {
    for (int i = 0; i < 6; i++) p[i] = m[i];
}

}  // namespace net
