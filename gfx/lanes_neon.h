#pragma once
// The blend kernel in the image's vector unit: the members of PlainLanes (lanes_plain.h
// says what each does), the same single-precision steps in each lane.
#include <arm_neon.h>

#include <cstdint>

namespace gfx {

struct NeonLanes {
    using Words = uint32x4_t;
    using Floats = float32x4_t;
    struct Colour {
        float32x4_t r, g, b;
        Colour(float red, float green, float blue)
            : r(vdupq_n_f32(red)), g(vdupq_n_f32(green)), b(vdupq_n_f32(blue)) {}
    };

    static Words load(const uint32_t* p) { return vld1q_u32(p); }
    static void store(uint32_t* p, Words w) { vst1q_u32(p, w); }
    static Words load_pairs(const uint32_t* p, const uint32_t* q) { return vcombine_u32(vld1_u32(p), vld1_u32(q)); }
    static void store_pairs(uint32_t* p, uint32_t* q, Words w) {
        vst1_u32(p, vget_low_u32(w));
        vst1_u32(q, vget_high_u32(w));
    }
    static Words gather(const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d) {
        Words w = vdupq_n_u32(*a);
        w = vsetq_lane_u32(*b, w, 1);
        w = vsetq_lane_u32(*c, w, 2);
        return vsetq_lane_u32(*d, w, 3);
    }
    static void scatter(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, Words w) {
        *a = vgetq_lane_u32(w, 0);
        *b = vgetq_lane_u32(w, 1);
        *c = vgetq_lane_u32(w, 2);
        *d = vgetq_lane_u32(w, 3);
    }
    static Words load_pair(const uint32_t* p) { return vcombine_u32(vld1_u32(p), vdup_n_u32(0)); }
    static void store_pair(uint32_t* p, Words w) { vst1_u32(p, vget_low_u32(w)); }
    static Words gather_pair(const uint32_t* a, const uint32_t* b) {
        return vcombine_u32(vset_lane_u32(*b, vdup_n_u32(*a), 1), vdup_n_u32(0));
    }
    static void scatter_pair(uint32_t* a, uint32_t* b, Words w) {
        *a = vgetq_lane_u32(w, 0);
        *b = vgetq_lane_u32(w, 1);
    }
    static Words words(uint32_t w) { return vdupq_n_u32(w); }
    static uint32_t last(Words w) { return vgetq_lane_u32(w, 3); }
    static bool equal(Words a, Words b) { return vminvq_u32(vceqq_u32(a, b)) == 0xFFFFFFFFu; }

    static Floats floats(float f) { return vdupq_n_f32(f); }
    static Floats narrow(double a, double b, double c, double d) {
        float64x2_t lo = vsetq_lane_f64(b, vdupq_n_f64(a), 1), hi = vsetq_lane_f64(d, vdupq_n_f64(c), 1);
        return vcvt_high_f32_f64(vcvt_f32_f64(lo), hi);
    }
    static Floats narrow(double a, double b) {
        return vcombine_f32(vcvt_f32_f64(vsetq_lane_f64(b, vdupq_n_f64(a), 1)), vdup_n_f32(0.0f));
    }
    static Floats mul(Floats a, Floats b) { return vmulq_f32(a, b); }
    static Floats cover_bytes(uint32_t four) {
        uint32x4_t c = vmovl_u16(vget_low_u16(vmovl_u8(vcreate_u8(four))));
        return vdivq_f32(vcvtq_f32_u32(c), vdupq_n_f32(255.0f));
    }

    // The formula a * c + (1 - a) * d in two steps, so that a row of one coverage takes
    // the first once: the colour's share a * c and the old value's weight 1 - a, then
    // share + weight * d truncated toward zero. Every sum lies in 0..256 (a coverage in
    // 0..1), so truncation alone limits it.
    struct Parts {
        float32x4_t r, g, b, keep;
    };
    static float32x4_t weight(float32x4_t a) { return vsubq_f32(vdupq_n_f32(1.0f), a); }
    static uint32x4_t sum(float32x4_t share, float32x4_t keep, float32x4_t d) {
        return vcvtq_u32_f32(vaddq_f32(share, vmulq_f32(keep, d)));
    }
    static Parts parts(Floats cover, const Colour& c) {
        return {vmulq_f32(cover, c.r), vmulq_f32(cover, c.g), vmulq_f32(cover, c.b), weight(cover)};
    }
    // A channel a lane: blue, green and red apart.
    static Words blend(Words old, const Parts& p) {
        const uint32x4_t byte = vdupq_n_u32(0xFF);
        uint32x4_t nb = sum(p.b, p.keep, vcvtq_f32_u32(vandq_u32(old, byte)));
        uint32x4_t ng = sum(p.g, p.keep, vcvtq_f32_u32(vandq_u32(vshrq_n_u32(old, 8), byte)));
        uint32x4_t nr = sum(p.r, p.keep, vcvtq_f32_u32(vandq_u32(vshrq_n_u32(old, 16), byte)));
        return vorrq_u32(nb, vorrq_u32(vshlq_n_u32(ng, 8), vshlq_n_u32(nr, 16)));
    }
    static Words keep_uncovered(Words fresh, Words old, Floats cover) {
        return vbslq_u32(vceqq_f32(cover, vdupq_n_f32(0.0f)), old, fresh);
    }
    // One word's three channels side by side in one register (blue, green, red, none).
    static uint32_t blend_one(uint32_t p, float a, float r, float g, float b) {
        uint32x4_t old = vmovl_u16(vget_low_u16(vmovl_u8(vcreate_u8(p & 0xFFFFFF))));
        const float colour[4] = {b, g, r, 0.0f};
        float32x4_t cover = vdupq_n_f32(a);
        uint32x4_t t = sum(vmulq_f32(cover, vld1q_f32(colour)), weight(cover), vcvtq_f32_u32(old));
        uint8x8_t bytes = vmovn_u16(vcombine_u16(vmovn_u32(t), vdup_n_u16(0)));
        return vget_lane_u32(vreinterpret_u32_u8(bytes), 0);
    }
};

}  // namespace gfx
