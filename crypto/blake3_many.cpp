#include "crypto/blake3_many.h"

#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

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

// Each 32-bit word turned right by kBytes whole bytes: result byte i is byte
// (i + kBytes) mod 4 of the same word (both targets are little-endian).
template <int kBytes, class B, int... I>
[[gnu::always_inline]] inline void rotr_bytes(B& b, std::integer_sequence<int, I...>) {
    b = __builtin_shufflevector(b, b, ((I & ~3) | ((I + kBytes) & 3))...);
}

// Vectors pass by reference only: a wide vector by value changes the calling convention.
// With kShuffle the 16- and 8-bit rotations move whole bytes, one byte shuffle where the
// processor has one (AVX2), rather than two shifts and a merge.
template <bool kShuffle, class V>
[[gnu::always_inline]] inline void xor_rotr(V& x, const V& y, int n) {
    x ^= y;
    if constexpr (kShuffle) {
        typedef uint8_t B __attribute__((vector_size(sizeof(V))));
        constexpr auto kBytes = std::make_integer_sequence<int, sizeof(V)>();
        if (n == 16 || n == 8) {
            B b = reinterpret_cast<B>(x);
            if (n == 16) rotr_bytes<2>(b, kBytes);
            else rotr_bytes<1>(b, kBytes);
            x = reinterpret_cast<V>(b);
            return;
        }
    }
    x = (x >> n) | (x << (32 - n));
}

template <bool kShuffle, class V>
[[gnu::always_inline]] inline void g(V* s, int a, int b, int c, int d, const V& x, const V& y) {
    s[a] = s[a] + s[b] + x;
    xor_rotr<kShuffle>(s[d], s[a], 16);
    s[c] = s[c] + s[d];
    xor_rotr<kShuffle>(s[b], s[c], 12);
    s[a] = s[a] + s[b] + y;
    xor_rotr<kShuffle>(s[d], s[a], 8);
    s[c] = s[c] + s[d];
    xor_rotr<kShuffle>(s[b], s[c], 7);
}

// N chunks, lane k holding chunk k: the same compression as the one-chunk code, on
// vectors of N words.
template <int N, bool kShuffle = false>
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
#pragma GCC unroll 7
        for (int r = 0; r < 7; r++) {
            const uint8_t* p = kSchedule[r];
            g<kShuffle>(s, 0, 4, 8, 12, m[p[0]], m[p[1]]);
            g<kShuffle>(s, 1, 5, 9, 13, m[p[2]], m[p[3]]);
            g<kShuffle>(s, 2, 6, 10, 14, m[p[4]], m[p[5]]);
            g<kShuffle>(s, 3, 7, 11, 15, m[p[6]], m[p[7]]);
            g<kShuffle>(s, 0, 5, 10, 15, m[p[8]], m[p[9]]);
            g<kShuffle>(s, 1, 6, 11, 12, m[p[10]], m[p[11]]);
            g<kShuffle>(s, 2, 7, 8, 13, m[p[12]], m[p[13]]);
            g<kShuffle>(s, 3, 4, 9, 14, m[p[14]], m[p[15]]);
        }
        for (int i = 0; i < 8; i++) cv[i] = s[i] ^ s[i + 8];
    }
    for (int k = 0; k < N; k++)
        for (int i = 0; i < 8; i++) cvs[k][i] = cv[i][k];
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void hash8_avx2(const uint8_t* in, uint64_t counter, uint32_t cvs[][8]) {
    hash_lanes<8, true>(in, counter, cvs);
}

// Four lanes with the AVX2 host's instruction set (byte shuffles for the 8- and 16-bit
// rotations, lane inserts for the message words): a 4 KiB veskfs block has four chunks.
[[gnu::target("avx2")]] void hash4_avx2(const uint8_t* in, uint64_t counter, uint32_t cvs[][8]) {
    hash_lanes<4, true>(in, counter, cvs);
}

// Asked of the processor on first use: __builtin_cpu_supports would link the compiler
// library's feature probe, which runs a string of cpuid at every process start (each
// one a trap under a hypervisor), also in runs that never hash.
bool has_avx2() {
    static const bool yes = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
        unsigned lo, hi;
        asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        if ((lo & 6) != 6) return false;  // the system saves the SSE and AVX registers
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
    }();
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
#if defined(__x86_64__)
    if (has_avx2()) {
        hash4_avx2(in, counter, cvs);
        return 4;
    }
#endif
    hash4(in, counter, cvs);
    return 4;
}
