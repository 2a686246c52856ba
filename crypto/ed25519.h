#pragma once
#include <cstddef>
#include <cstdint>

namespace crypto {

// Ed25519 signature check of RFC 8032 (pure Ed25519, no context): the signature's S must
// be below the group order, the key must decode, and [S]B - [k]A must encode to R.
bool ed25519_verify(const uint8_t public_key[32], const uint8_t* msg, size_t len, const uint8_t sig[64]);

}  // namespace crypto
