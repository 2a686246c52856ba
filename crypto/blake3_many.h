#pragma once
// Several whole BLAKE3 chunks hashed side by side, one chunk per vector lane (NEON on
// the image, SSE2 on the host, AVX2 where the host processor has it).
#include <cstddef>
#include <cstdint>

constexpr uint32_t kBlake3Iv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                   0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr uint32_t kBlake3ChunkStart = 1, kBlake3ChunkEnd = 2;

// The widest batch blake3_hash_chunks takes at once.
constexpr size_t kBlake3MaxBatch = 8;

// The chaining values of `count` (1..kBlake3MaxBatch) consecutive 1024-byte chunks
// starting at `in`, whose first chunk has number `counter`; none of them is the root.
// Gives how many were hashed side by side (the rest is left to the caller): the batch
// width this processor runs, or 0 when count is below it.
size_t blake3_hash_chunks(const uint8_t* in, size_t count, uint64_t counter, uint32_t cvs[][8]);
