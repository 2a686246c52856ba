#include "gfx/raster.h"

#include <cmath>
#include <optional>

#include "base/f64_int.h"

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

using namespace base;

namespace gfx {

namespace {

bool any_nan(std::initializer_list<double> values) {
    for (double v : values)
        if (v != v) return true;
    return false;
}

// [lo, hi) cut to [min, max) as integers; false when empty. lo and hi are not NaN.
bool span(double lo, double hi, int32_t min, int32_t max, int32_t& a, int32_t& b) {
    a = lo <= min ? min : (lo >= max ? max : static_cast<int32_t>(lo));
    b = hi >= max ? max : (hi <= min ? min : static_cast<int32_t>(hi));
    return a < b;
}

int32_t clamp_i32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Snapped rectangle corners: halves away from zero, sums formed before rounding.
void snap(double x, double y, double w, double h, int32_t& x0, int32_t& y0, int32_t& x1,
          int32_t& y1) {
    x0 = f64_to_int<int32_t>(std::round(x));
    y0 = f64_to_int<int32_t>(std::round(y));
    x1 = f64_to_int<int32_t>(std::round(x + w));
    y1 = f64_to_int<int32_t>(std::round(y + h));
}

// A span of whole numbers well inside 32 bits (a triangle's rows): rounding changes
// none of them and their sum is exact, so px_rect's corners follow without rounding.
// False for anything else (fractions, NaN, far out), which takes the general path.
[[gnu::always_inline]] inline bool whole_span(const HSpan& sp, int32_t& x0, int32_t& y0, int32_t& x1) {
    constexpr double limit = 0x1p30;
    if (!(std::fabs(sp.x) < limit && std::fabs(sp.y) < limit && std::fabs(sp.w) < limit)) return false;
    int32_t x = static_cast<int32_t>(sp.x), y = static_cast<int32_t>(sp.y), w = static_cast<int32_t>(sp.w);
    if (x != sp.x || y != sp.y || w != sp.w) return false;
    x0 = x;
    y0 = y;
    x1 = x + (w > 1 ? w : 1);  // never less than one pixel wide
    return true;
}

// Each span's rows cut to the area, handed to paint(first pixel, width).
template <typename Paint>
void paint_spans(Surface& surface, const DrawArea& area, std::span<const HSpan> spans, Paint paint) {
    for (const HSpan& sp : spans) {
        int32_t x0, y0, x1, y1;
        if (whole_span(sp, x0, y0, x1)) {
            y1 = y0 + 1;
        } else {
            // As px_rect with a height of 1.
            if (any_nan({sp.x, sp.y, sp.w, sp.x + sp.w, sp.y + 1})) continue;
            snap(sp.x, sp.y, sp.w, 1, x0, y0, x1, y1);
            x1 = clamp_i32(std::max<int64_t>(x1, int64_t{x0} + 1));
            y1 = clamp_i32(std::max<int64_t>(y1, int64_t{y0} + 1));
        }
        if (x0 < area.l) x0 = area.l;
        if (y0 < area.t) y0 = area.t;
        if (x1 > area.r) x1 = area.r;
        if (y1 > area.b) y1 = area.b;
        if (y0 >= y1 || x0 >= x1) continue;
        for (int32_t y = y0; y < y1; y++) paint(&pixel_at(surface, x0, y), x1 - x0);
    }
}

}  // namespace

void px_rect(Surface& surface, const Pen& pen, double x, double y, double w, double h,
             double colour, double alpha) {
    if (any_nan({x, y, w, h, x + w, y + h})) return;
    int32_t x0, y0, x1, y1;
    snap(x, y, w, h, x0, y0, x1, y1);
    // Never less than one pixel wide or high.
    x1 = clamp_i32(std::max<int64_t>(x1, int64_t{x0} + 1));
    y1 = clamp_i32(std::max<int64_t>(y1, int64_t{y0} + 1));
    fill_rect_alpha(surface, pen, x0, y0, x1, y1, color_to_rgb(pen, colour), static_cast<float>(alpha));
}

void px_hline(Surface& surface, const Pen& pen, double x, double y, double w, double colour,
              double alpha) {
    px_rect(surface, pen, x, y, w, 1, colour, alpha);
}

void px_hspans(Surface& surface, const Pen& pen, std::span<const HSpan> spans, double colour, double alpha) {
    DrawArea area = drawing_area(surface, pen);
    if (area.empty() || spans.empty()) return;
    Rgb rgb = color_to_rgb(pen, colour);
    float a = static_cast<float>(alpha);
    if (a >= 0.999f) {
        uint32_t word = rgb_word(rgb);
        paint_spans(surface, area, spans, [word](uint32_t* row, int32_t w) { fill_row(row, w, word); });
        return;
    }
    if (unit_cover(a)) {
        Blend blend(rgb);
        paint_spans(surface, area, spans,
                    [&blend, a](uint32_t* row, int32_t w) { blend_row_unit(row, w, blend, a); });
        return;
    }
    // The table costs about a thousand blends to build: only a large fill repays it.
    double pixels = 0;
    for (const HSpan& sp : spans) pixels += sp.w > 0 ? sp.w : 1;
    if (pixels >= 1024) {
        BlendTable table(rgb, a);
        paint_spans(surface, area, spans, [&table](uint32_t* row, int32_t w) {
            for (int32_t i = 0; i < w; i++) row[i] = table(row[i]);
        });
        return;
    }
    paint_spans(surface, area, spans, [rgb, a](uint32_t* row, int32_t w) {
        for (int32_t i = 0; i < w; i++) row[i] = blend_pixel(row[i], rgb.r, rgb.g, rgb.b, a);
    });
}

void px_vline(Surface& surface, const Pen& pen, double x, double y, double h, double colour,
              double alpha) {
    px_rect(surface, pen, x, y, 1, h, colour, alpha);
}

void px_outline(Surface& surface, const Pen& pen, double x, double y, double w, double h,
                double colour, double alpha) {
    if (any_nan({x, y, w, h, x + w, y + h})) return;
    int32_t x0, y0, x1, y1;
    snap(x, y, w, h, x0, y0, x1, y1);
    Rgb rgb = color_to_rgb(pen, colour);
    float a = static_cast<float>(alpha);
    int32_t y0n = clamp_i32(int64_t{y0} + 1), y1p = clamp_i32(int64_t{y1} - 1);
    int32_t x0n = clamp_i32(int64_t{x0} + 1), x1p = clamp_i32(int64_t{x1} - 1);
    fill_rect_alpha(surface, pen, x0, y0, x1, y0n, rgb, a);
    fill_rect_alpha(surface, pen, x0, y1p, x1, y1, rgb, a);
    fill_rect_alpha(surface, pen, x0, y0n, x0n, y1p, rgb, a);
    fill_rect_alpha(surface, pen, x1p, y0n, x1, y1p, rgb, a);
}

namespace {

// The area's pixel edges as a closed box, holding nothing for an empty area.
struct AreaBox {
    double l, t, r, b;
#if defined(__SSE2__)
    __m128d low, high;  // (l, t) and (r, b)
    explicit AreaBox(const DrawArea& a)
        : l(a.l), t(a.t), r(a.empty() ? a.l - 1.0 : a.r), b(a.b), low(_mm_set_pd(t, l)), high(_mm_set_pd(b, r)) {}
    // False for a non-finite end too. Both ends' two comparisons at once.
    bool holds(double x0, double y0, double x1, double y1) const {
        __m128d p0 = _mm_set_pd(y0, x0), p1 = _mm_set_pd(y1, x1);
        __m128d in0 = _mm_and_pd(_mm_cmple_pd(low, p0), _mm_cmple_pd(p0, high));
        __m128d in1 = _mm_and_pd(_mm_cmple_pd(low, p1), _mm_cmple_pd(p1, high));
        return _mm_movemask_pd(_mm_and_pd(in0, in1)) == 3;
    }
#else
    explicit AreaBox(const DrawArea& a)
        : l(a.l), t(a.t), r(a.empty() ? a.l - 1.0 : a.r), b(a.b) {}
    // False for a non-finite end too.
    bool holds(double x0, double y0, double x1, double y1) const {
        return (x0 >= l) & (x0 <= r) & (x1 >= l) & (x1 <= r) & (y0 >= t) & (y0 <= b) & (y1 >= t) & (y1 <= b);
    }
#endif
    // True for a line of moderate ends (below 2^20 in size) both more than three pixels
    // beyond one side of the box: every step of its walk then lies at least two pixels
    // beyond that side (its ends round by at most half a pixel and the walk's sums gather
    // far less), so it touches no pixel of the area. False for a non-finite end.
    bool misses(double x0, double y0, double x1, double y1) const {
        constexpr double moderate = 0x1p20;
        if (!(std::fabs(x0) < moderate && std::fabs(y0) < moderate && std::fabs(x1) < moderate &&
              std::fabs(y1) < moderate))
            return false;
        return (x0 < l - 3 && x1 < l - 3) | (x0 > r + 3 && x1 > r + 3) | (y0 < t - 3 && y1 < t - 3) |
               (y0 > b + 3 && y1 > b + 3);
    }
};

// base::round_half_away for |x| < 2^52: the whole number fits 64 bits, so its range
// check and that of the truncation are left out.
inline double round_half_away_small(double x) {
    double y = x + std::copysign(0.49999999999999994, x);
    return std::copysign(static_cast<double>(static_cast<int64_t>(y)), x);
}

// The steps of a line from (x0, y0) to (x1, y1): its end points in major and minor
// order and the slope, then Round(s_major) and Round(e_major).
struct LineEnds {
    bool y_major;
    double s_major, s_minor, e_major, slope;

    LineEnds(double x0, double y0, double x1, double y1) {
        y_major = std::fabs(y1 - y0) > std::fabs(x1 - x0);
        double p0_major = y_major ? y0 : x0, p0_minor = y_major ? x0 : y0;
        double p1_major = y_major ? y1 : x1, p1_minor = y_major ? x1 : y1;
        bool swap = p1_major < p0_major;
        s_major = swap ? p1_major : p0_major, s_minor = swap ? p1_minor : p0_minor;
        e_major = swap ? p0_major : p1_major;
        double e_minor = swap ? p0_minor : p1_minor;
        slope = std::fabs(e_major - s_major) < 1e-9 ? 1.0 : (e_minor - s_minor) / (e_major - s_major);
    }
};

// round_half_away_small, or for Unsigned the same for x at least 0 with minus zero rounded
// to plus zero: a walk that starts or ends at plus for minus zero takes the same steps.
template <bool Unsigned>
inline double round_end(double x) {
    if constexpr (Unsigned) return static_cast<double>(static_cast<int64_t>(x + 0.49999999999999994));
    return round_half_away_small(x);
}

// line_steps for a line whose ends both lie in the area's box: each rounded end is then
// within half a pixel of the box, inside the two-pixel reach, so nothing is cut. Unsigned
// for a box of no negative edge.
template <bool Unsigned = false>
inline LineSteps steps_inside(double x0, double y0, double x1, double y1) {
    LineEnds l(x0, y0, x1, y1);
    double a = round_end<Unsigned>(l.s_major);
    return {l.y_major, a, round_end<Unsigned>(l.e_major), l.s_minor + l.slope * (a - l.s_major), l.slope};
}

// line_steps for any line.
bool steps_cut(const DrawArea& area, double x0, double y0, double x1, double y1, LineSteps& out) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    if (area.empty()) return false;
    LineEnds l(x0, y0, x1, y1);
    double m = l.slope;
    double a = base::round_half_away(l.s_major), b = base::round_half_away(l.e_major);
    double lo = l.y_major ? area.t - 2.0 : area.l - 2.0;
    double hi = l.y_major ? area.b + 2.0 : area.r + 2.0;
    double e = std::max(a, lo), f = std::min(b, hi);
    if (e > f) return false;
    double g = l.s_minor + m * (a - l.s_major);
    if (a < lo) g = g + m * (lo - a);
    out = {l.y_major, e, f, g, m};
    return true;
}

}  // namespace

bool line_steps(const DrawArea& area, double x0, double y0, double x1, double y1, LineSteps& out) {
    if (AreaBox(area).holds(x0, y0, x1, y1)) {
        out = steps_inside(x0, y0, x1, y1);
        return true;
    }
    return steps_cut(area, x0, y0, x1, y1, out);
}

namespace {

// std::floor, to the bit (minus zero, NaN and infinities included), without the library
// call the host build makes of it.
inline double floor_of(double g) {
    if (!(std::fabs(g) < 0x1p52)) return g;  // whole already, or not a number
    double t = static_cast<double>(static_cast<int64_t>(g));
    if (t == g) return g;
    return t > g ? t - 1 : t;
}

// The area and the surface's strides along the line's major and minor axes: pixel
// (major, minor) of the line is major * major_step + minor * minor_step.
struct LineAxes {
    int64_t major_lo, major_hi, minor_lo, minor_hi, major_step, minor_step;
};

LineAxes line_axes(const Surface& surface, const DrawArea& area, bool y_major) {
    int64_t stride = static_cast<int64_t>(surface.stride);
    if (y_major) return {area.t, area.b, area.l, area.r, stride, 1};
    return {area.l, area.r, area.t, area.b, 1, stride};
}

// One step's first minor pixel (floor of g) and the coverage of it and the next.
struct StepCover {
    double i;
    float near, far;
};

inline StepCover step_cover(double g, float alpha) {
    double i = floor_of(g);
    double frac = g - i;
    return {i, alpha * static_cast<float>(1.0 - frac), alpha * static_cast<float>(frac)};
}

// The walk of line_aa with the pixel blend as a parameter: blend(pixel, coverage).
template <typename BlendFn>
void line_walk(Surface& surface, const DrawArea& area, const LineSteps& steps, float alpha, BlendFn blend) {
    double e = steps.first, f = steps.last, g = steps.minor, m = steps.slope;
    LineAxes ax = line_axes(surface, area, steps.y_major);
    uint32_t* pixels = surface.pixels.data();
    while (e <= f) {
        StepCover c = step_cover(g, alpha);
        int64_t major = static_cast<int64_t>(e);
        // A minor coordinate this far out misses the area; keep it from overflowing.
        if (std::fabs(c.i) < 0x1p62 && major >= ax.major_lo && major < ax.major_hi) {
            int64_t minor = static_cast<int64_t>(c.i), base = major * ax.major_step;
            if (minor >= ax.minor_lo && minor < ax.minor_hi) {
                uint32_t& p = pixels[base + minor * ax.minor_step];
                p = blend(p, c.near);
            }
            if (minor + 1 >= ax.minor_lo && minor + 1 < ax.minor_hi) {
                uint32_t& p = pixels[base + (minor + 1) * ax.minor_step];
                p = blend(p, c.far);
            }
        }
        e = e + 1;
        g = g + m;
    }
}

// The pair blend of the unit walk, its colour and alpha made ready once a line.
struct PairBlend {
#if defined(__SSE2__)
    __m128 colour, alpha;
    LaneColour lanes;  // for two steps at once
    PairBlend(const Blend& blend, float a)
        : colour(_mm_setr_ps(blend.b, blend.g, blend.r, 0.0f)), alpha(_mm_set1_ps(a)), lanes(blend) {}
#elif defined(__ARM_NEON)
    float32x4_t colour;
    float32x2_t alpha;
    PairBlend(const Blend& blend, float a) : alpha(vdup_n_f32(a)) {
        const float c[4] = {blend.b, blend.g, blend.r, 0.0f};
        colour = vld1q_f32(c);
    }
#else
    const Blend& blend;
    float alpha;
    PairBlend(const Blend& b, float a) : blend(b), alpha(a) {}
#endif
};

// One step of the unit walk whose two pixels both lie inside the area: q0 and q1 blended
// with coverages 1 - frac and frac of alpha, a coverage of zero leaving its pixel as it is.
// Adjacent: q1 is q0 + 1, read and written as one pair.
template <bool Adjacent>
[[gnu::always_inline]] inline void blend_step(uint32_t* q0, uint32_t* q1, double frac, const PairBlend& pb) {
#if defined(__SSE2__)
    // The same single-precision steps as Blend::unit2, the two coverages side by side.
    const __m128i zero = _mm_setzero_si128();
    __m128 cover = _mm_mul_ps(_mm_cvtpd_ps(_mm_set_pd(frac, 1.0 - frac)), pb.alpha);
    __m128 keep = _mm_sub_ps(_mm_set1_ps(1.0f), cover);
    __m128i old;
    if constexpr (Adjacent) {
        old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q0));
    } else {
        old = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(*q0)),
                                 _mm_cvtsi32_si128(static_cast<int32_t>(*q1)));
    }
    __m128i wide = _mm_unpacklo_epi8(_mm_and_si128(old, _mm_set1_epi32(0xFFFFFF)), zero);
    __m128 d0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(wide, zero));
    __m128 d1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(wide, zero));
    __m128 v0 = _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(cover, cover, 0x00), pb.colour),
                           _mm_mul_ps(_mm_shuffle_ps(keep, keep, 0x00), d0));
    __m128 v1 = _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(cover, cover, 0x55), pb.colour),
                           _mm_mul_ps(_mm_shuffle_ps(keep, keep, 0x55), d1));
    __m128i t = _mm_packs_epi32(_mm_cvttps_epi32(v0), _mm_cvttps_epi32(v1));
    __m128i fresh = _mm_packus_epi16(t, t);
    // Lanes 0 and 1 of the coverage line up with the two pixel words.
    __m128i unchanged = _mm_castps_si128(_mm_cmpeq_ps(cover, _mm_setzero_ps()));
    __m128i out = _mm_or_si128(_mm_and_si128(unchanged, old), _mm_andnot_si128(unchanged, fresh));
    if constexpr (Adjacent) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q0), out);
    } else {
        *q0 = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        *q1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
    }
#elif defined(__ARM_NEON)
    // The same steps in the image's vector unit.
    float32x2_t cover = vmul_f32(vcvt_f32_f64(vsetq_lane_f64(frac, vdupq_n_f64(1.0 - frac), 1)), pb.alpha);
    float32x2_t keep = vsub_f32(vdup_n_f32(1.0f), cover);
    uint32x2_t old = Adjacent ? vld1_u32(q0) : vset_lane_u32(*q1, vdup_n_u32(*q0), 1);
    uint16x8_t wide = vmovl_u8(vreinterpret_u8_u32(vand_u32(old, vdup_n_u32(0xFFFFFF))));
    float32x4_t d0 = vcvtq_f32_u32(vmovl_u16(vget_low_u16(wide)));
    float32x4_t d1 = vcvtq_f32_u32(vmovl_high_u16(wide));
    // Every sum lies in 0..256 (a coverage in 0..1): truncation alone limits it.
    float32x4_t v0 = vaddq_f32(vmulq_lane_f32(pb.colour, cover, 0), vmulq_lane_f32(d0, keep, 0));
    float32x4_t v1 = vaddq_f32(vmulq_lane_f32(pb.colour, cover, 1), vmulq_lane_f32(d1, keep, 1));
    uint8x8_t fresh = vmovn_u16(vcombine_u16(vmovn_u32(vcvtq_u32_f32(v0)), vmovn_u32(vcvtq_u32_f32(v1))));
    uint32x2_t out = vbsl_u32(vceq_f32(cover, vdup_n_f32(0.0f)), old, vreinterpret_u32_u8(fresh));
    if constexpr (Adjacent) {
        vst1_u32(q0, out);
    } else {
        *q0 = vget_lane_u32(out, 0);
        *q1 = vget_lane_u32(out, 1);
    }
#else
    float near = pb.alpha * static_cast<float>(1.0 - frac), far = pb.alpha * static_cast<float>(frac);
    uint32_t n0 = *q0, n1 = *q1;
    pb.blend.unit2(n0, near, n1, far);
    *q0 = near == 0.0f ? *q0 : n0;
    *q1 = far == 0.0f ? *q1 : n1;
#endif
}

#if defined(__SSE2__)
// Two steps of the unit walk whose four pixels all lie inside the area: pixels a0 and a1
// of the first with coverages 1 - fa and fa of alpha, b0 and b1 of the second with 1 - fb
// and fb, in the single-precision steps of blend_step.
template <bool Adjacent>
[[gnu::always_inline]] inline void blend_steps2(uint32_t* a0, uint32_t* a1, uint32_t* b0, uint32_t* b1, double fa,
                                                double fb, const PairBlend& pb) {
    __m128 cover = _mm_mul_ps(_mm_movelh_ps(_mm_cvtpd_ps(_mm_set_pd(fa, 1.0 - fa)), _mm_cvtpd_ps(_mm_set_pd(fb, 1.0 - fb))),
                              pb.alpha);
    __m128i old;
    if constexpr (Adjacent) {
        old = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0)),
                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b0)));
    } else {
        old = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(*a0)),
                                                    _mm_cvtsi32_si128(static_cast<int32_t>(*a1))),
                                 _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(*b0)),
                                                    _mm_cvtsi32_si128(static_cast<int32_t>(*b1))));
    }
    __m128i out = blend_lanes(old, cover, pb.lanes);
    if constexpr (Adjacent) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(a0), out);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(b0), _mm_unpackhi_epi64(out, out));
    } else {
        *a0 = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        *a1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
        *b0 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
        *b1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 12)));
    }
}
#endif

// The steps of line_walk_unit from e to last, both whole numbers inside the area's major
// range, g and m as at e.
template <bool Adjacent>
[[gnu::always_inline]] inline void unit_steps(uint32_t* pixels, const LineAxes& ax, double e, double last, double g,
                                              double m, float alpha, const Blend& blend, const PairBlend& pb) {
    // Kept in locals: the pixel stores may alias anything.
    const int64_t minor_lo = ax.minor_lo, minor_hi = ax.minor_hi, major_step = ax.major_step;
    const int64_t minor_step = Adjacent ? 1 : ax.minor_step;
    // Both pixels inside: minor - minor_lo below this, as an unsigned number.
    const uint64_t pair_room = static_cast<uint64_t>(minor_hi - 1 - minor_lo);
    int64_t count = static_cast<int64_t>(last - e) + 1;
    uint32_t* row = pixels + static_cast<int64_t>(e) * major_step;
    // floor(g) with g far inside 2^52 (minus zero comes out as 0, a frac of -0 whose
    // coverage of zero leaves the pixel just the same).
    for (; count > 0; count--, row += major_step, g = g + m) {
        int64_t minor = base::floor_i64(g);
        double frac = g - static_cast<double>(minor);
        if (static_cast<uint64_t>(minor - minor_lo) < pair_room) {
            uint32_t* q0 = row + minor * minor_step;
#if defined(__SSE2__)
            // This step and the next together, when the next one's pixels lie inside too.
            if (count >= 2) {
                double g2 = g + m;
                int64_t minor2 = base::floor_i64(g2);
                if (static_cast<uint64_t>(minor2 - minor_lo) < pair_room) {
                    uint32_t* q2 = row + major_step + minor2 * minor_step;
                    blend_steps2<Adjacent>(q0, q0 + minor_step, q2, q2 + minor_step, frac,
                                           g2 - static_cast<double>(minor2), pb);
                    count--, row += major_step, g = g2;
                    continue;
                }
            }
#endif
            blend_step<Adjacent>(q0, q0 + minor_step, frac, pb);
            continue;
        }
        float near = alpha * static_cast<float>(1.0 - frac), far = alpha * static_cast<float>(frac);
        if (minor >= minor_lo && minor < minor_hi && near != 0.0f) {
            uint32_t& px = row[minor * minor_step];
            px = blend.unit(px, near);
        }
        if (minor + 1 >= minor_lo && minor + 1 < minor_hi && far != 0.0f) {
            uint32_t& px = row[(minor + 1) * minor_step];
            px = blend.unit(px, far);
        }
    }
}

// line_walk for a coverage in 0..1 and a minor coordinate well inside 64 bits: the
// steps outside the area's major range only advance g, and a step whose two pixels both
// lie inside the area blends them together without further checks. The same pixels as
// line_walk with the unit blend.
template <bool Adjacent>
void line_walk_unit(uint32_t* pixels, const LineAxes& ax, const LineSteps& steps, float alpha, const Blend& blend) {
    double e = steps.first, f = steps.last, g = steps.minor, m = steps.slope;
    while (e <= f && e < static_cast<double>(ax.major_lo)) {
        e = e + 1;
        g = g + m;
    }
    double last = std::min(f, static_cast<double>(ax.major_hi - 1));
    if (!(e <= last)) return;
    unit_steps<Adjacent>(pixels, ax, e, last, g, m, alpha, blend, PairBlend(blend, alpha));
}

// True when no step of the walk can touch a pixel of the area's minor range: each step
// touches floor(g) and floor(g) + 1, and g runs from the start to the end value. Only
// for moderate lines (|g| < 2^30, at most 2^20 steps), where the rounding the walk's
// sums gather stays far below the two-pixel margin kept here.
bool misses_minor_range(const LineSteps& steps, const LineAxes& ax) {
    double steps_n = steps.last - steps.first;
    if (!(steps_n <= 0x1p20)) return false;
    double g0 = steps.minor, g1 = steps.minor + steps.slope * steps_n;
    if (!(std::fabs(g0) < 0x1p30 && std::fabs(g1) < 0x1p30)) return false;
    double lo = std::min(g0, g1), hi = std::max(g0, g1);
    return hi < static_cast<double>(ax.minor_lo) - 3 || lo > static_cast<double>(ax.minor_hi) + 2;
}

// What every line of one colour and alpha shares: the area, both orientations' axes
// and the blend, worked out once.
struct LinePaint {
    uint32_t* pixels;
    DrawArea area;
    AreaBox box;
    LineAxes axes[2];  // x-major, y-major
    Blend blend;
    float alpha;
    bool unit;

    LinePaint(Surface& surface, const DrawArea& a, Rgb rgb, float al)
        : pixels(surface.pixels.data()),
          area(a),
          box(a),
          axes{line_axes(surface, a, false), line_axes(surface, a, true)},
          blend(rgb),
          alpha(al),
          unit(unit_cover(al)) {}
};

// line_aa within an area worked out by the caller. A line of no strength leaves every
// pixel as it is (each coverage is then zero): the caller skips it.
void line_in(Surface& surface, const LinePaint& paint, double x0, double y0, double x1, double y1) {
    LineSteps steps;
    if (paint.box.holds(x0, y0, x1, y1)) {
        // Such a line reaches the area's minor range too.
        steps = steps_inside(x0, y0, x1, y1);
    } else {
        if (paint.box.misses(x0, y0, x1, y1)) return;
        if (!steps_cut(paint.area, x0, y0, x1, y1, steps)) return;
        if (misses_minor_range(steps, paint.axes[steps.y_major])) return;
    }
    const LineAxes& ax = paint.axes[steps.y_major];
    const Blend& blend = paint.blend;
    float alpha = paint.alpha;
    if (!paint.unit) {
        line_walk(surface, paint.area, steps, alpha, [&blend](uint32_t p, float a) { return blend(p, a); });
        return;
    }
    // Every coverage is then in 0..1 too; a coverage of zero leaves the pixel as it is.
    // The slope is at most 1 in size, so a start this close keeps every minor coordinate
    // of the walk (at most 2^32 steps) far inside 64 bits.
    if (std::fabs(steps.minor) < 0x1p40 && std::fabs(steps.slope) <= 1) {
        // A y-major line's two pixels of a step lie side by side in a row.
        if (steps.y_major)
            line_walk_unit<true>(paint.pixels, ax, steps, alpha, blend);
        else
            line_walk_unit<false>(paint.pixels, ax, steps, alpha, blend);
        return;
    }
    line_walk(surface, paint.area, steps, alpha,
              [&blend](uint32_t p, float a) { return a == 0.0f ? p : blend.unit(p, a); });
}

// line_in's unit walk of a line whose ends lie in the area's box. Its first step is then
// the rounding of an end at or past the area's first major pixel edge, a whole number
// no smaller than it; its slope, the smaller end difference over the larger, is at most
// 1 in size; and its minor coordinate lies within a pixel of the area.
template <bool YMajor>
[[gnu::always_inline]] inline void walk_inside(const LinePaint& paint, const PairBlend& pb, const LineSteps& steps) {
    const LineAxes& ax = paint.axes[YMajor];
    double last = std::min(steps.last, static_cast<double>(ax.major_hi - 1));
    if (!(steps.first <= last)) return;
    unit_steps<YMajor>(paint.pixels, ax, steps.first, last, steps.minor, steps.slope, paint.alpha, paint.blend, pb);
}

}  // namespace

void line_aa(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb,
             float alpha) {
    if (alpha == 0.0f) return;
    line_in(surface, LinePaint(surface, drawing_area(surface, pen), rgb, alpha), x0, y0, x1, y1);
}

void px_lines(Surface& surface, const Pen& pen, std::span<const LineSeg> lines, double colour, double alpha) {
    float a = static_cast<float>(alpha);
    DrawArea area = drawing_area(surface, pen);
    if (a == 0.0f || area.empty()) return;
    LinePaint paint(surface, area, color_to_rgb(pen, colour), a);
    if (!paint.unit) {
        for (const LineSeg& l : lines) line_in(surface, paint, l.x0, l.y0, l.x1, l.y1);
        return;
    }
    // Most lines of a wire scene are short and lie in the area: those take line_in's unit
    // walk without its checks, which such a line always passes.
    const PairBlend pb(paint.blend, a);
    for (const LineSeg& l : lines) {
        if (paint.box.holds(l.x0, l.y0, l.x1, l.y1)) {
            // A drawing area starts at 0 or after.
            LineSteps steps = steps_inside<true>(l.x0, l.y0, l.x1, l.y1);
            if (steps.y_major)
                walk_inside<true>(paint, pb, steps);
            else
                walk_inside<false>(paint, pb, steps);
        } else {
            line_in(surface, paint, l.x0, l.y0, l.x1, l.y1);
        }
    }
}

void px_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1,
             double colour, double alpha) {
    line_aa(surface, pen, x0, y0, x1, y1, color_to_rgb(pen, colour), static_cast<float>(alpha));
}

void draw_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1) {
    line_aa(surface, pen, x0, y0, x1, y1, color_to_rgb(pen, pen.colour), 1.0f);
}

namespace {

// Coverage below this is no coverage: such pixels are neither read nor written.
constexpr double kNoCover = 0x1p-150;

template <typename Cover>
void round_shape(Surface& surface, const Pen& pen, double cx, double cy, double r, double colour,
                 double alpha, Cover cover) {
    if (any_nan({cx, cy, r})) return;
    DrawArea area = drawing_area(surface, pen);
    int32_t c0, c1, r0, r1;
    if (!span(std::floor(cx - r - 1), std::ceil(cx + r + 1), area.l, area.r, c0, c1)) return;
    if (!span(std::floor(cy - r - 1), std::ceil(cy + r + 1), area.t, area.b, r0, r1)) return;
    Rgb rgb = color_to_rgb(pen, colour);
    float a = static_cast<float>(alpha);
    for (int32_t row = r0; row < r1; row++) {
        double dy = row + 0.5 - cy;
        for (int32_t col = c0; col < c1; col++) {
            double dx = col + 0.5 - cx;
            double d = std::sqrt(dy * dy + dx * dx);
            double k = cover(d);
            if (k < 0) k = 0;
            if (k > 1) k = 1;
            if (!(k > kNoCover)) continue;
            uint32_t& p = pixel_at(surface, col, row);
            p = blend_pixel(p, rgb.r, rgb.g, rgb.b, a * static_cast<float>(k));
        }
    }
}

void rrect(Surface& surface, const Pen& pen, double x, double y, double w, double h, double radius,
           double colour, double alpha, bool outline) {
    if (any_nan({x, y, w, h, x + w, y + h})) return;
    DrawArea area = drawing_area(surface, pen);
    int32_t c0, c1, r0, r1;
    if (!span(std::floor(x), std::ceil(x + w), area.l, area.r, c0, c1)) return;
    if (!span(std::floor(y), std::ceil(y + h), area.t, area.b, r0, r1)) return;
    double hw = w / 2, hh = h / 2;
    double rad = std::fmin(std::fmin(radius, hw), hh);
    rad = std::fmax(rad, 0.0);
    double cx = x + hw, cy = y + hh;
    Rgb rgb = color_to_rgb(pen, colour);
    float a = static_cast<float>(alpha);
    // A filled shape's inner pixels all take the same blend: one table for them, once the
    // shape is large enough to repay building it. An opaque one's inner run is stored
    // outright and its edges blend below full coverage, so it needs none.
    std::optional<BlendTable> inner;
    if (!outline && a != 1.0f && int64_t{c1 - c0} * (r1 - r0) >= 256) inner.emplace(rgb, a);
    Blend blend(rgb);
    // With every number finite and moderate, the distance below only grows from the
    // middle of a row outward (each step of it keeps order), so the pixels it puts fully
    // inside (filled) or clear of the band (outline) are one run in the middle of the
    // row: each row is worked out from both ends until that run, which takes one blend or
    // none. Anything else is worked out pixel by pixel.
    constexpr double moderate = 0x1p40;
    bool runs = std::fabs(x) < moderate && std::fabs(y) < moderate && std::fabs(w) < moderate &&
                std::fabs(h) < moderate;
    double middle = outline ? -1.0 : -0.5;
    for (int32_t row = r0; row < r1; row++) {
        double qy = (rad - hh) + std::fabs(row + 0.5 - cy);
        uint32_t* line = &pixel_at(surface, 0, row);
        auto distance = [&](int32_t col) {
            double qx = (rad - hw) + std::fabs(col + 0.5 - cx);
            double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
            // Away from the corners the root is of zero: skip it, the sum stays the same.
            double corner = ox == 0 && oy == 0 ? 0.0 : std::sqrt(ox * ox + oy * oy);
            return std::min(std::max(qx, qy), 0.0) + corner - rad;
        };
        auto paint = [&](int32_t col, double d) {
            if (outline) d = std::fabs(d + 0.5);
            double k = 0.5 - d;
            if (k < 0) k = 0;
            if (k > 1) k = 1;
            if (!(k > kNoCover)) return;
            uint32_t& p = line[col];
            float cover = a * static_cast<float>(k);
            // A coverage in 0..1 (any alpha in 0..1) takes the vector blend, the same pixel.
            p = inner && k == 1 ? (*inner)(p) : unit_cover(cover) ? blend.unit(p, cover) : blend(p, cover);
        };
        int32_t lo = c0, hi = c1;
        for (; lo < hi; lo++) {
            double d = distance(lo);
            if (runs && d <= middle) break;
            paint(lo, d);
        }
        for (; hi > lo; hi--) {
            double d = distance(hi - 1);
            if (runs && d <= middle) break;
            paint(hi - 1, d);
        }
        // [lo, hi): a filled shape's full coverage, as paint gives it; an outline's nothing.
        if (outline || lo >= hi) continue;
        if (a == 1.0f)
            fill_row(line + lo, hi - lo, rgb_word(rgb));
        else if (inner)
            blend_row(line + lo, hi - lo, [&inner](uint32_t p) { return (*inner)(p); });
        else
            blend_row(line + lo, hi - lo, [&blend, a](uint32_t p) { return blend(p, a); });
    }
}

}  // namespace

void px_disc(Surface& surface, const Pen& pen, double cx, double cy, double r, double colour,
             double alpha) {
    round_shape(surface, pen, cx, cy, r, colour, alpha, [r](double d) { return r - d + 0.5; });
}

void px_ring(Surface& surface, const Pen& pen, double cx, double cy, double r, double colour,
             double alpha) {
    round_shape(surface, pen, cx, cy, r, colour, alpha, [r](double d) { return 1 - std::fabs(d - r); });
}

void px_rrect(Surface& surface, const Pen& pen, double x, double y, double w, double h,
              double radius, double colour, double alpha) {
    rrect(surface, pen, x, y, w, h, radius, colour, alpha, false);
}

void px_rrect_outline(Surface& surface, const Pen& pen, double x, double y, double w, double h,
                      double radius, double colour, double alpha) {
    rrect(surface, pen, x, y, w, h, radius, colour, alpha, true);
}

void draw_pixel(Surface& surface, const Pen& pen, double x, double y) {
    if (any_nan({x, y})) return;
    int64_t ix = f64_to_int<int64_t>(x), iy = f64_to_int<int64_t>(y);
    if (drawing_area(surface, pen).contains(ix, iy)) pixel_at(surface, ix, iy) = pen.colour;
}

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Largest s with s * s <= n.
uint64_t isqrt128(u128 n) {
    uint64_t lo = 0, hi = UINT64_MAX;
    while (lo < hi) {
        uint64_t mid = lo + (hi - lo) / 2 + 1;
        if (u128{mid} * mid <= n)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

struct Plotter {
    Surface& surface;
    DrawArea area;
    uint32_t word;
    void plot(i128 x, i128 y) {
        if (x >= area.l && x < area.r && y >= area.t && y < area.b)
            pixel_at(surface, static_cast<int64_t>(x), static_cast<int64_t>(y)) = word;
    }
    void octants(i128 x, i128 y, i128 px, i128 py) {
        plot(x + px, y + py);
        plot(x + py, y + px);
        plot(x - py, y + px);
        plot(x - px, y + py);
        plot(x - px, y - py);
        plot(x - py, y - px);
        plot(x + py, y - px);
        plot(x + px, y - py);
    }
};

// Radii up to this are walked step by step; larger ones visit only the rows and columns
// that can reach the drawing area.
constexpr int64_t kWalkRadius = 1 << 16;

}  // namespace

int64_t midpoint_circle_x(int64_t r, int64_t q) {
    // The walk keeps the largest n with (n - 1/2)^2 < r^2 - q^2, i.e. (2n - 1)^2 < 4(r^2 - q^2).
    u128 n4 = (u128(r) * u128(r) - u128(q) * u128(q)) * 4;
    uint64_t s = isqrt128(n4);
    if (u128{s} * s == n4) return static_cast<int64_t>(s / 2);
    return static_cast<int64_t>((u128{s} + 1) / 2);
}

void draw_circle(Surface& surface, const Pen& pen, double xd, double yd, double rd) {
    if (any_nan({xd, yd, rd})) return;
    int64_t x = f64_to_int<int64_t>(xd), y = f64_to_int<int64_t>(yd), r = f64_to_int<int64_t>(rd);
    if (r < 0) return;
    Plotter p{surface, drawing_area(surface, pen), pen.colour};
    if (p.area.empty()) return;
    if (i128{x} + r < p.area.l || i128{x} - r >= p.area.r || i128{y} + r < p.area.t ||
        i128{y} - r >= p.area.b)
        return;
    if (r <= kWalkRadius) {
        int64_t px = r, py = 0, e = 1 - r;
        for (;;) {
            p.octants(x, y, px, py);
            if (e < 0) {
                e = e + 2 * py + 3;
            } else {
                int64_t old = px;
                px = px - 1;
                e = e + 2 * (py - old) + 5;
            }
            py = py + 1;
            if (px < py) break;
        }
        return;
    }
    // Offsets q whose points can land: y +- q inside the rows or x +- q inside the columns.
    i128 ranges[4][2] = {{i128{p.area.t} - y, i128{p.area.b} - 1 - y},
                         {i128{y} - (p.area.b - 1), i128{y} - p.area.t},
                         {i128{p.area.l} - x, i128{p.area.r} - 1 - x},
                         {i128{x} - (p.area.r - 1), i128{x} - p.area.l}};
    for (auto& range : ranges) {
        i128 lo = range[0] < 0 ? 0 : range[0];
        i128 hi = range[1] > r ? r : range[1];
        for (i128 q = lo; q <= hi; q++) {
            int64_t px = midpoint_circle_x(r, static_cast<int64_t>(q));
            if (px < q) break;  // the walk stops before this offset
            p.octants(x, y, px, q);
        }
    }
}

void draw_filled_circle(Surface& surface, const Pen& pen, double xd, double yd, double rd) {
    if (any_nan({xd, yd, rd})) return;
    int64_t x = f64_to_int<int64_t>(xd), y = f64_to_int<int64_t>(yd), r = f64_to_int<int64_t>(rd);
    if (r < 0) return;
    DrawArea area = drawing_area(surface, pen);
    if (area.empty()) return;
    i128 first = std::max<i128>(area.t, i128{y} - r);
    i128 last = std::min<i128>(area.b - 1, i128{y} + r);
    for (i128 row = first; row <= last; row++) {
        i128 i = row - y + r;
        i128 product = i * (i128{2} * r - i);
        i128 hw = f64_to_int<int64_t>(std::trunc(std::sqrt(static_cast<double>(product))));
        i128 c0 = std::max<i128>(i128{x} - hw, area.l);
        i128 c1 = std::min<i128>(i128{x} + hw, area.r - 1);
        for (i128 col = c0; col <= c1; col++)
            pixel_at(surface, static_cast<int64_t>(col), static_cast<int64_t>(row)) = pen.colour;
    }
}

void set_color_hsl(Pen& pen, double h, double s, double l) {
    auto unit = [](double v) {
        v = v / 100;
        if (!(v > 0)) return 0.0;
        return v > 1 ? 1.0 : v;
    };
    s = unit(s);
    l = unit(l);
    double q = l < 0.5 ? l * (s + 1) : s + l - s * l;
    double p = 2 * l - q;
    double t = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 360.0;
    auto channel = [p, q](double v) {
        if (v < 0) v = v + 1;
        if (v > 1) v = v - 1;
        if (v < 1.0 / 6) return p + v * ((q - p) * 6);
        if (v < 1.0 / 2) return q;
        if (v < 2.0 / 3) return p + (2.0 / 3 - v) * (q - p) * 6;
        return p;
    };
    auto byte = [](double v) {
        v = v * 255;
        if (!(v > 0)) return 0u;
        return v >= 255 ? 255u : static_cast<uint32_t>(v);
    };
    pen.colour = (byte(channel(t + 1.0 / 3)) << 16) | (byte(channel(t)) << 8) | byte(channel(t - 1.0 / 3));
}

}  // namespace gfx
