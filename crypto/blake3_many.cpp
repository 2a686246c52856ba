#include "crypto/blake3_many.h"

#include <cstring>

namespace {

constexpr const uint32_t* kIv = kBlake3Iv;
constexpr uint8_t kSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};
constexpr uint32_t kChunkStart = kBlake3ChunkStart, kChunkEnd = kBlake3ChunkEnd;

template <int N>
struct Lanes {
    typedef uint32_t V __attribute__((vector_size(4 * N)));
};

// Vectors pass by reference only: a wide vector by value changes the calling convention.
template <class V>
[[gnu::always_inline]] inline void xor_rotr(V& x, const V& y, int n) {
    x ^= y;
    x = (x >> n) | (x << (32 - n));
}

template <class V>
[[gnu::always_inline]] inline void g(V* s, int a, int b, int c, int d, const V& x, const V& y) {
    s[a] = s[a] + s[b] + x;
    xor_rotr(s[d], s[a], 16);
    s[c] = s[c] + s[d];
    xor_rotr(s[b], s[c], 12);
    s[a] = s[a] + s[b] + y;
    xor_rotr(s[d], s[a], 8);
    s[c] = s[c] + s[d];
    xor_rotr(s[b], s[c], 7);
}

// N chunks, lane k holding chunk k: the same compression as the one-chunk code, on
// vectors of N words.
template <int N>
[[gnu::always_inline]] inline void hash_lanes(const uint8_t* in, uint64_t counter, uint32_t cvs[][8]) {
    using V = typename Lanes<N>::V;
    V cv[8], lo, hi;
    for (int i = 0; i < 8; i++) {
        V w;
        for (int k = 0; k < N; k++) w[k] = kIv[i];
        cv[i] = w;
    }
    for (int k = 0; k < N; k++) {
        lo[k] = static_cast<uint32_t>(counter + k);
        hi[k] = static_cast<uint32_t>((counter + k) >> 32);
    }
    for (int block = 0; block < 16; block++) {
        V m[16];
        for (int k = 0; k < N; k++) {
            uint32_t words[16];
            memcpy(words, in + 1024 * k + 64 * block, 64);  // both targets are little-endian
            for (int i = 0; i < 16; i++) m[i][k] = words[i];
        }
        uint32_t flags = (block == 0 ? kChunkStart : 0) | (block == 15 ? kChunkEnd : 0);
        V s[16];
        for (int i = 0; i < 8; i++) s[i] = cv[i];
        for (int i = 0; i < 4; i++) {
            V w;
            for (int k = 0; k < N; k++) w[k] = kIv[i];
            s[8 + i] = w;
        }
        s[12] = lo;
        s[13] = hi;
        V len, fl;
        for (int k = 0; k < N; k++) len[k] = 64, fl[k] = flags;
        s[14] = len;
        s[15] = fl;
        for (int r = 0; r < 7; r++) {
            const uint8_t* p = kSchedule[r];
            g(s, 0, 4, 8, 12, m[p[0]], m[p[1]]);
            g(s, 1, 5, 9, 13, m[p[2]], m[p[3]]);
            g(s, 2, 6, 10, 14, m[p[4]], m[p[5]]);
            g(s, 3, 7, 11, 15, m[p[6]], m[p[7]]);
            g(s, 0, 5, 10, 15, m[p[8]], m[p[9]]);
            g(s, 1, 6, 11, 12, m[p[10]], m[p[11]]);
            g(s, 2, 7, 8, 13, m[p[12]], m[p[13]]);
            g(s, 3, 4, 9, 14, m[p[14]], m[p[15]]);
        }
        for (int i = 0; i < 8; i++) cv[i] = s[i] ^ s[i + 8];
    }
    for (int k = 0; k < N; k++)
        for (int i = 0; i < 8; i++) cvs[k][i] = cv[i][k];
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void hash8_avx2(const uint8_t* in, uint64_t counter, uint32_t cvs[][8]) {
    hash_lanes<8>(in, counter, cvs);
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

void hash4(const uint8_t* in, uint64_t counter, uint32_t cvs[][8]) { hash_lanes<4>(in, counter, cvs); }

}  // namespace

size_t blake3_hash_chunks(const uint8_t* in, size_t count, uint64_t counter, uint32_t cvs[][8]) {
#if defined(__x86_64__)
    if (count >= 8 && has_avx2()) {
        hash8_avx2(in, counter, cvs);
        return 8;
    }
#endif
    if (count < 4) return 0;
    hash4(in, counter, cvs);
    return 4;
}
