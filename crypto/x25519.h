#pragma once
#include <cstdint>

namespace crypto {

// X25519 of RFC 7748: out = scalar * point (u-coordinates, little-endian). The scalar is
// clamped here. False when the result is all zero (a low-order point).
bool x25519(const uint8_t scalar[32], const uint8_t point[32], uint8_t out[32]);
void x25519_public(const uint8_t scalar[32], uint8_t out[32]);

}  // namespace crypto
