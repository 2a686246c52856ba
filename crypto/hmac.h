#pragma once
#include <cstddef>
#include <cstdint>

namespace crypto {

// HMAC-SHA-256 and the two halves of HKDF over it.
void hmac_sha256(const uint8_t* key, size_t key_len, const uint8_t* data, size_t len, uint8_t out[32]);
void hkdf_extract(const uint8_t* salt, size_t salt_len, const uint8_t* ikm, size_t ikm_len,
                  uint8_t prk[32]);
// out_len at most 255 * 32.
void hkdf_expand(const uint8_t prk[32], const uint8_t* info, size_t info_len, uint8_t* out,
                 size_t out_len);

}  // namespace crypto
