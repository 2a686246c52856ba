#pragma once
// The blend kernel in the host's vector unit: the members of PlainLanes (lanes_plain.h
// says what each does), the same single-precision steps in each lane.
#include <emmintrin.h>

#include <cstdint>

namespace gfx {

struct Sse2Lanes {
    using Words = __m128i;
    using Floats = __m128;
    struct Colour {
        __m128 r, g, b;
        Colour(float red, float green, float blue)
            : r(_mm_set1_ps(red)), g(_mm_set1_ps(green)), b(_mm_set1_ps(blue)) {}
    };

    static Words load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint32_t* p, Words w) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w); }
    static Words load_pairs(const uint32_t* p, const uint32_t* q) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
    }
    static void store_pairs(uint32_t* p, uint32_t* q, Words w) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), w);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q), _mm_unpackhi_epi64(w, w));
    }
    static Words gather(const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d) {
        return _mm_unpacklo_epi64(_mm_unpacklo_epi32(word(*a), word(*b)), _mm_unpacklo_epi32(word(*c), word(*d)));
    }
    static void scatter(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, Words w) {
        *a = static_cast<uint32_t>(_mm_cvtsi128_si32(w));
        *b = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(w, 4)));
        *c = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(w, 8)));
        *d = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(w, 12)));
    }
    static Words load_pair(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void store_pair(uint32_t* p, Words w) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), w); }
    static Words gather_pair(const uint32_t* a, const uint32_t* b) { return _mm_unpacklo_epi32(word(*a), word(*b)); }
    static void scatter_pair(uint32_t* a, uint32_t* b, Words w) {
        *a = static_cast<uint32_t>(_mm_cvtsi128_si32(w));
        *b = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(w, 4)));
    }
    static Words words(uint32_t w) { return _mm_set1_epi32(static_cast<int32_t>(w)); }
    static uint32_t last(Words w) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(w, 12))); }
    static bool equal(Words a, Words b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }

    static Floats floats(float f) { return _mm_set1_ps(f); }
    static Floats narrow(double a, double b, double c, double d) {
        return _mm_movelh_ps(_mm_cvtpd_ps(_mm_set_pd(b, a)), _mm_cvtpd_ps(_mm_set_pd(d, c)));
    }
    static Floats narrow(double a, double b) { return _mm_cvtpd_ps(_mm_set_pd(b, a)); }
    static Floats mul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
    static Floats cover_bytes(uint32_t four) {
        const __m128i zero = _mm_setzero_si128();
        __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(word(four), zero), zero);
        return _mm_div_ps(_mm_cvtepi32_ps(c), _mm_set1_ps(255.0f));
    }

    // The formula a * c + (1 - a) * d in two steps, so that a row of one coverage takes
    // the first once: the colour's share a * c and the old value's weight 1 - a, then
    // share + weight * d truncated toward zero. Every sum lies in 0..256 (a coverage in
    // 0..1), so truncation alone limits it.
    struct Parts {
        __m128 r, g, b, keep;
    };
    static __m128 weight(__m128 a) { return _mm_sub_ps(_mm_set1_ps(1.0f), a); }
    static __m128i sum(__m128 share, __m128 keep, __m128 d) {
        return _mm_cvttps_epi32(_mm_add_ps(share, _mm_mul_ps(keep, d)));
    }
    static Parts parts(Floats cover, const Colour& c) {
        return {_mm_mul_ps(cover, c.r), _mm_mul_ps(cover, c.g), _mm_mul_ps(cover, c.b), weight(cover)};
    }
    // A channel a lane: blue, green and red apart.
    static Words blend(Words old, const Parts& p) {
        const __m128i byte = _mm_set1_epi32(0xFF);
        __m128i nb = sum(p.b, p.keep, _mm_cvtepi32_ps(_mm_and_si128(old, byte)));
        __m128i ng = sum(p.g, p.keep, _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 8), byte)));
        __m128i nr = sum(p.r, p.keep, _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 16), byte)));
        return _mm_or_si128(nb, _mm_or_si128(_mm_slli_epi32(ng, 8), _mm_slli_epi32(nr, 16)));
    }
    static Words keep_uncovered(Words fresh, Words old, Floats cover) {
        __m128i none = _mm_castps_si128(_mm_cmpeq_ps(cover, _mm_setzero_ps()));
        return _mm_or_si128(_mm_and_si128(none, old), _mm_andnot_si128(none, fresh));
    }
    // One word's three channels side by side in one register (blue, green, red, none).
    static uint32_t blend_one(uint32_t p, float a, float r, float g, float b) {
        const __m128i zero = _mm_setzero_si128();
        __m128i old = _mm_unpacklo_epi16(_mm_unpacklo_epi8(word(p & 0xFFFFFF), zero), zero);
        __m128 cover = _mm_set1_ps(a);
        __m128i t = sum(_mm_mul_ps(cover, _mm_setr_ps(b, g, r, 0.0f)), weight(cover), _mm_cvtepi32_ps(old));
        t = _mm_packs_epi32(t, t);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(t, t)));
    }

private:
    static __m128i word(uint32_t w) { return _mm_cvtsi32_si128(static_cast<int32_t>(w)); }
};

}  // namespace gfx
