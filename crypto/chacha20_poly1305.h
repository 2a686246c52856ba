#pragma once
#include <cstddef>
#include <cstdint>

namespace crypto {

// The ChaCha20-Poly1305 AEAD of RFC 8439, in place.
void aead_seal(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, uint8_t tag[16]);
// Checks the tag before anything is decrypted; on a mismatch the data is left as it was.
bool aead_open(const uint8_t key[32], const uint8_t nonce[12], const uint8_t* aad, size_t aad_len,
               uint8_t* data, size_t len, const uint8_t tag[16]);

}  // namespace crypto
