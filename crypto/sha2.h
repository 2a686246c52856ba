#pragma once
#include <bearssl.h>
#include <cstddef>
#include <cstdint>

namespace crypto {

// Running SHA-256; a copy of the state hashes on from the same point.
struct Sha256 {
    br_sha256_context ctx;
};

void sha256_init(Sha256& h);
void sha256_update(Sha256& h, const void* data, size_t len);
// The digest so far; the state itself goes on.
void sha256_peek(const Sha256& h, uint8_t out[32]);
struct Sha512Stream {
    br_sha512_context ctx;
};
void sha512_init(Sha512Stream& h);
void sha512_update(Sha512Stream& h, const void* data, size_t len);
void sha512_final(Sha512Stream& h, uint8_t out[64]);

void sha256(const void* data, size_t len, uint8_t out[32]);
void sha384(const void* data, size_t len, uint8_t out[48]);
void sha512(const void* data, size_t len, uint8_t out[64]);

// Hash ids of the signature checks.
enum class Hash : uint8_t { sha256, sha384 };
size_t hash_len(Hash h);
void hash(Hash h, const void* data, size_t len, uint8_t* out);

}  // namespace crypto
