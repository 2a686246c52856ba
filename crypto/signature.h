#pragma once
#include <cstddef>
#include <cstdint>

#include "crypto/sha2.h"

namespace crypto {

// Public keys of the signature checks: RSA (big-endian modulus and exponent), P-256
// (uncompressed point) or Ed25519 (32 bytes). The pointers refer to the caller's data.
enum class KeyType : uint8_t { none, rsa, p256, ed25519 };

struct PublicKey {
    KeyType type = KeyType::none;
    const uint8_t* n = nullptr;  // RSA modulus, or the P-256 point, or the Ed25519 key
    size_t n_len = 0;
    const uint8_t* e = nullptr;  // RSA exponent
    size_t e_len = 0;
};

// RSASSA-PSS with MGF1 over the same hash and a salt as long as the hash.
bool rsa_pss_verify(const PublicKey& key, Hash h, const uint8_t* msg, size_t len, const uint8_t* sig,
                    size_t sig_len);
// ECDSA over P-256 with SHA-256, the signature in its DER form.
bool p256_verify(const PublicKey& key, const uint8_t* msg, size_t len, const uint8_t* sig, size_t sig_len);

}  // namespace crypto
