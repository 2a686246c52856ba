// The blended row of one colour and coverage, four pixels a step with the vector unit
// of either build (SSE2 on the host, NEON in the image). Each lane takes the single-
// precision steps of Blend::unit, so the pixels are the same.
#include <cstdint>
#include <cstring>

#include "gfx/canvas.h"

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace gfx {

namespace {

constexpr uint32_t kChannels = 0xFFFFFF;

#if defined(__SSE2__)
using Quad = __m128i;
Quad load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(uint32_t* p, Quad q) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q); }
Quad splat(uint32_t w) { return _mm_set1_epi32(static_cast<int32_t>(w)); }
bool all_equal(Quad a, Quad b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }

// The colour's part per lane (blue, green, red, none) and the old value's weight.
struct Parts {
    __m128 src, keep;
    Parts(const Blend& b, float a)
        : src(_mm_mul_ps(_mm_set1_ps(a), _mm_setr_ps(b.b, b.g, b.r, 0.0f))), keep(_mm_set1_ps(1.0f - a)) {}
};

Quad blend4(const Parts& k, Quad px) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
    auto one = [&k, &zero](__m128i wide, bool upper) {
        __m128i lanes = upper ? _mm_unpackhi_epi16(wide, zero) : _mm_unpacklo_epi16(wide, zero);
        return _mm_cvttps_epi32(_mm_add_ps(k.src, _mm_mul_ps(k.keep, _mm_cvtepi32_ps(lanes))));
    };
    __m128i t01 = _mm_packs_epi32(one(lo, false), one(lo, true));
    __m128i t23 = _mm_packs_epi32(one(hi, false), one(hi, true));
    return _mm_and_si128(_mm_packus_epi16(t01, t23), splat(kChannels));
}
#elif defined(__ARM_NEON)
using Quad = uint32x4_t;
Quad load(const uint32_t* p) { return vld1q_u32(p); }
void store(uint32_t* p, Quad q) { vst1q_u32(p, q); }
Quad splat(uint32_t w) { return vdupq_n_u32(w); }
bool all_equal(Quad a, Quad b) { return vminvq_u32(vceqq_u32(a, b)) == 0xFFFFFFFFu; }

struct Parts {
    float32x4_t src, keep;
    Parts(const Blend& b, float a) : keep(vdupq_n_f32(1.0f - a)) {
        const float c[4] = {b.b, b.g, b.r, 0.0f};
        src = vmulq_f32(vdupq_n_f32(a), vld1q_f32(c));
    }
};

Quad blend4(const Parts& k, Quad px) {
    uint8x16_t bytes = vreinterpretq_u8_u32(px);
    uint16x8_t lo = vmovl_u8(vget_low_u8(bytes)), hi = vmovl_high_u8(bytes);
    // Every sum lies in 0..256 (a coverage in 0..1): truncation alone limits it.
    auto one = [&k](uint32x4_t lanes) {
        return vmovn_u32(vcvtq_u32_f32(vaddq_f32(k.src, vmulq_f32(k.keep, vcvtq_f32_u32(lanes)))));
    };
    uint16x8_t t01 = vcombine_u16(one(vmovl_u16(vget_low_u16(lo))), one(vmovl_high_u16(lo)));
    uint16x8_t t23 = vcombine_u16(one(vmovl_u16(vget_low_u16(hi))), one(vmovl_high_u16(hi)));
    uint8x16_t out = vcombine_u8(vmovn_u16(t01), vmovn_u16(t23));
    return vandq_u32(vreinterpretq_u32_u8(out), splat(kChannels));
}
#endif

}  // namespace

void blend_row_unit(uint32_t* row, int64_t n, const Blend& blend, float a) {
    if (n <= 0) return;
    uint32_t in = row[0], out = blend.unit(in, a);
    int64_t i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    if (n >= 4) {
        const Parts parts(blend, a);
        Quad in4 = splat(in), out4 = splat(out);
        for (; i + 4 <= n; i += 4) {
            Quad px = load(row + i);
            if (all_equal(px, in4)) {
                store(row + i, out4);
                continue;
            }
            Quad done = blend4(parts, px);
            store(row + i, done);
            // The run goes on from the last of the four.
            uint32_t last_in;
            memcpy(&last_in, reinterpret_cast<const char*>(&px) + 12, 4);
            uint32_t last_out;
            memcpy(&last_out, reinterpret_cast<const char*>(&done) + 12, 4);
            in = last_in, out = last_out;
            in4 = splat(in), out4 = splat(out);
        }
    }
#endif
    for (; i < n; i++) {
        uint32_t p = row[i];
        if (p != in) {
            in = p;
            out = blend.unit(p, a);
        }
        row[i] = out;
    }
}

}  // namespace gfx
