#include "crypto/blake3.h"

#include <cstring>

#include "crypto/blake3_many.h"

namespace {

constexpr const uint32_t* kIv = kBlake3Iv;
constexpr uint8_t kPermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};

constexpr uint32_t kChunkStart = kBlake3ChunkStart, kChunkEnd = kBlake3ChunkEnd, kParent = 4, kRoot = 8;
constexpr size_t kBlockLen = 64;
constexpr size_t kChunkLen = 1024;

uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

uint32_t load32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Inlined so that the state stays in registers: a call per mix costs more than the mix.
[[gnu::always_inline]] inline void g(uint32_t* s, int a, int b, int c, int d, uint32_t x, uint32_t y) {
    s[a] = s[a] + s[b] + x;
    s[d] = rotr(s[d] ^ s[a], 16);
    s[c] = s[c] + s[d];
    s[b] = rotr(s[b] ^ s[c], 12);
    s[a] = s[a] + s[b] + y;
    s[d] = rotr(s[d] ^ s[a], 8);
    s[c] = s[c] + s[d];
    s[b] = rotr(s[b] ^ s[c], 7);
}

// The compression function; writes the first 8 words of its output (all a chaining value needs).
void compress(const uint32_t cv[8], const uint8_t block[64], uint32_t block_len, uint64_t counter,
              uint32_t flags, uint32_t out[8]) {
    uint32_t m[16];
    for (int i = 0; i < 16; i++) m[i] = load32(block + 4 * i);
    uint32_t s[16] = {cv[0], cv[1], cv[2], cv[3], cv[4], cv[5], cv[6], cv[7],
                      kIv[0], kIv[1], kIv[2], kIv[3], static_cast<uint32_t>(counter),
                      static_cast<uint32_t>(counter >> 32), block_len, flags};
    for (int round = 0; round < 7; round++) {
        g(s, 0, 4, 8, 12, m[0], m[1]);
        g(s, 1, 5, 9, 13, m[2], m[3]);
        g(s, 2, 6, 10, 14, m[4], m[5]);
        g(s, 3, 7, 11, 15, m[6], m[7]);
        g(s, 0, 5, 10, 15, m[8], m[9]);
        g(s, 1, 6, 11, 12, m[10], m[11]);
        g(s, 2, 7, 8, 13, m[12], m[13]);
        g(s, 3, 4, 9, 14, m[14], m[15]);
        if (round == 6) break;
        uint32_t p[16];
        for (int i = 0; i < 16; i++) p[i] = m[kPermutation[i]];
        memcpy(m, p, sizeof m);
    }
    for (int i = 0; i < 8; i++) out[i] = s[i] ^ s[i + 8];
}

void parent_cv(const uint32_t left[8], const uint32_t right[8], uint32_t flags, uint32_t out[8]) {
    uint8_t block[64];
    for (int i = 0; i < 8; i++) {
        for (int b = 0; b < 4; b++) {
            block[4 * i + b] = static_cast<uint8_t>(left[i] >> (8 * b));
            block[32 + 4 * i + b] = static_cast<uint8_t>(right[i] >> (8 * b));
        }
    }
    compress(kIv, block, kBlockLen, 0, kParent | flags, out);
}

size_t chunk_len(const Blake3Hasher& h) { return size_t{h.blocks_compressed} * kBlockLen + h.block_len; }

uint32_t start_flag(const Blake3Hasher& h) { return h.blocks_compressed == 0 ? kChunkStart : 0; }

// Pushes a finished chunk's chaining value, first merging the subtrees that it completes:
// after chunk n (counting from 1), as many merges as n has trailing zero bits.
void push_chunk_cv(Blake3Hasher& h, uint32_t cv[8], uint64_t total_chunks) {
    while ((total_chunks & 1) == 0) {
        h.cv_stack_len--;
        parent_cv(h.cv_stack[h.cv_stack_len], cv, 0, cv);
        total_chunks >>= 1;
    }
    memcpy(h.cv_stack[h.cv_stack_len++], cv, 32);
}

}  // namespace

void blake3_init(Blake3Hasher& h) {
    memset(&h, 0, sizeof h);
    memcpy(h.chunk_cv, kBlake3Iv, sizeof kBlake3Iv);
}

void blake3_update(Blake3Hasher& h, const void* data, size_t len) {
    auto* in = static_cast<const uint8_t*>(data);
    while (len > 0) {
        if (chunk_len(h) == kChunkLen) {
            // The chunk is full and more input follows, so it is not the root: finish it.
            uint32_t cv[8];
            compress(h.chunk_cv, h.block, kBlockLen, h.chunk_counter, start_flag(h) | kChunkEnd, cv);
            push_chunk_cv(h, cv, h.chunk_counter + 1);
            h.chunk_counter++;
            memcpy(h.chunk_cv, kBlake3Iv, sizeof kBlake3Iv);
            h.blocks_compressed = 0;
            h.block_len = 0;
        }
        // Whole chunks with more input after them are never the root: hash them side by side.
        if (chunk_len(h) == 0 && len > kChunkLen * 4) {
            uint32_t cvs[kBlake3MaxBatch][8];
            size_t whole = (len - 1) / kChunkLen;
            size_t done = blake3_hash_chunks(in, whole < kBlake3MaxBatch ? whole : kBlake3MaxBatch,
                                             h.chunk_counter, cvs);
            for (size_t k = 0; k < done; k++) {
                push_chunk_cv(h, cvs[k], h.chunk_counter + 1);
                h.chunk_counter++;
            }
            in += done * kChunkLen;
            len -= done * kChunkLen;
            if (done > 0) continue;
        }
        if (h.block_len == kBlockLen) {
            compress(h.chunk_cv, h.block, kBlockLen, h.chunk_counter, start_flag(h), h.chunk_cv);
            h.blocks_compressed++;
            h.block_len = 0;
        }
        size_t take = kBlockLen - h.block_len;
        if (take > len) take = len;
        memcpy(h.block + h.block_len, in, take);
        h.block_len = static_cast<uint8_t>(h.block_len + take);
        in += take;
        len -= take;
    }
}

void blake3_final(const Blake3Hasher& h, uint8_t out[32]) {
    uint8_t block[64] = {};
    memcpy(block, h.block, h.block_len);
    uint32_t flags = start_flag(h) | kChunkEnd;
    uint32_t words[8];
    if (h.cv_stack_len == 0) {
        compress(h.chunk_cv, block, h.block_len, h.chunk_counter, flags | kRoot, words);
    } else {
        uint32_t cv[8];
        compress(h.chunk_cv, block, h.block_len, h.chunk_counter, flags, cv);
        for (int i = h.cv_stack_len - 1; i >= 0; i--)
            parent_cv(h.cv_stack[i], cv, i == 0 ? kRoot : 0, cv);
        memcpy(words, cv, sizeof words);
    }
    for (int i = 0; i < 8; i++)
        for (int b = 0; b < 4; b++) out[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
}

namespace {

// A whole number of chunks, four or more and a multiple of four (a 4 KiB block is
// four): every chunk goes through the batched path, the last one too, which the
// streaming update cannot do since it holds the last chunk back for the root.
bool hash_whole_chunks(const uint8_t* in, size_t len, uint8_t out[32]) {
    size_t n = len / kChunkLen;
    if (len % kChunkLen != 0 || n < 4 || n % 4 != 0) return false;
    Blake3Hasher h;
    blake3_init(h);
    uint32_t cvs[kBlake3MaxBatch][8], last[8];
    for (size_t c = 0; c < n;) {
        size_t want = n - c < kBlake3MaxBatch ? n - c : kBlake3MaxBatch;
        size_t done = blake3_hash_chunks(in + c * kChunkLen, want, c, cvs);
        if (done == 0) return false;
        for (size_t k = 0; k < done; k++) {
            if (c + k + 1 == n) memcpy(last, cvs[k], sizeof last);
            else push_chunk_cv(h, cvs[k], c + k + 1);
        }
        c += done;
    }
    // As blake3_final folds the stack over the last chunk's chaining value.
    for (int i = h.cv_stack_len - 1; i >= 0; i--) parent_cv(h.cv_stack[i], last, i == 0 ? kRoot : 0, last);
    for (int i = 0; i < 8; i++)
        for (int b = 0; b < 4; b++) out[4 * i + b] = static_cast<uint8_t>(last[i] >> (8 * b));
    return true;
}

}  // namespace

void blake3_hash(const void* data, size_t len, uint8_t out[32]) {
    if (hash_whole_chunks(static_cast<const uint8_t*>(data), len, out)) return;
    Blake3Hasher h;
    blake3_init(h);
    blake3_update(h, data, len);
    blake3_final(h, out);
}
