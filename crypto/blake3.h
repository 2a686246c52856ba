#pragma once
#include <cstddef>
#include <cstdint>

// BLAKE3 in its plain hashing mode (no key, no context string), 32-byte digests.
// veskfs names every object by this digest.

struct Blake3Hasher {
    uint32_t cv_stack[54][8];  // chaining values of finished subtrees, one per level in use
    uint8_t cv_stack_len;
    uint32_t chunk_cv[8];      // state of the chunk being filled
    uint64_t chunk_counter;
    uint8_t block[64];
    uint8_t block_len;
    uint8_t blocks_compressed;  // within the current chunk
};

void blake3_init(Blake3Hasher& h);
void blake3_update(Blake3Hasher& h, const void* data, size_t len);
void blake3_final(const Blake3Hasher& h, uint8_t out[32]);

// One-shot digest of len bytes.
void blake3_hash(const void* data, size_t len, uint8_t out[32]);
