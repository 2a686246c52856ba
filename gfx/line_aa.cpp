// The anti-aliased line: each step along the major axis blends the two pixels across
// the minor coordinate by how near each lies, on the blend kernel of lanes.h.
#include <algorithm>
#include <cmath>

#include "base/f64_int.h"
#include "gfx/raster.h"

namespace gfx {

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

// The colour and alpha in every lane, made ready once for the lines that share them.
template <typename L>
struct LineLanes {
    typename L::Colour colour;
    typename L::Floats alpha;
    explicit LineLanes(const LinePaint& paint) : colour(paint.blend.lanes<L>()), alpha(L::floats(paint.alpha)) {}
};

// One step whose two pixels both lie inside the area: q0 and the next pixel across,
// blended with coverages 1 - frac and frac of alpha, a coverage of zero leaving its pixel
// as it is. Adjacent: the two lie side by side in a row.
template <typename L, bool Adjacent>
[[gnu::always_inline]] inline void blend_step(uint32_t* q0, int64_t minor_step, double frac, const LineLanes<L>& k) {
    typename L::Floats cover = L::mul(L::narrow(1.0 - frac, frac), k.alpha);
    typename L::Words old;
    if constexpr (Adjacent)
        old = L::load_pair(q0);
    else
        old = L::gather_pair(q0, q0 + minor_step);
    typename L::Words out = L::keep_uncovered(L::blend(old, L::parts(cover, k.colour)), old, cover);
    if constexpr (Adjacent)
        L::store_pair(q0, out);
    else
        L::scatter_pair(q0, q0 + minor_step, out);
}

// blend_step of two steps at once: the pair from a0 with fraction fa, then the pair from
// b0 with fb.
template <typename L, bool Adjacent>
[[gnu::always_inline]] inline void blend_steps(uint32_t* a0, uint32_t* b0, int64_t minor_step, double fa, double fb,
                                               const LineLanes<L>& k) {
    typename L::Floats cover = L::mul(L::narrow(1.0 - fa, fa, 1.0 - fb, fb), k.alpha);
    typename L::Words old;
    if constexpr (Adjacent)
        old = L::load_pairs(a0, b0);
    else
        old = L::gather(a0, a0 + minor_step, b0, b0 + minor_step);
    typename L::Words out = L::keep_uncovered(L::blend(old, L::parts(cover, k.colour)), old, cover);
    if constexpr (Adjacent)
        L::store_pairs(a0, b0, out);
    else
        L::scatter(a0, a0 + minor_step, b0, b0 + minor_step, out);
}

// The walk: the step at major position e touches minor pixels floor(g) and floor(g) + 1
// with coverages 1 - frac and frac of alpha (frac = g - floor(g)), and g grows by the
// slope each step; the first step is not before the area's major range. For a
// coverage in 0..1 (Unit) a step whose two pixels lie inside the area takes the kernel,
// together with the next step when its pixels lie inside too, and a coverage of zero
// leaves its pixel as it is; otherwise every pixel reached takes the limited blend.
// YMajor: a step's two pixels lie side by side in a row. The caller keeps the start
// within 2^40 and the slope at most 1 in size, so every floor of the walk (at most 2^32
// steps) stays far inside 64 bits.
template <typename L, bool Unit, bool YMajor>
[[gnu::always_inline]] inline void walk(const LinePaint& paint, const LineLanes<L>& k, const LineSteps& steps) {
    const LineAxes& ax = paint.axes[YMajor];
    double e = steps.first, g = steps.minor, m = steps.slope;
    double last = std::min(steps.last, static_cast<double>(ax.major_hi - 1));
    if (!(e <= last)) return;
    // Kept in locals: the pixel stores may alias anything.
    const int64_t minor_lo = ax.minor_lo, minor_hi = ax.minor_hi, major_step = ax.major_step;
    const int64_t minor_step = YMajor ? 1 : ax.minor_step;
    // Both pixels inside: minor - minor_lo below this, as an unsigned number.
    const uint64_t pair_room = static_cast<uint64_t>(minor_hi - 1 - minor_lo);
    const float alpha = paint.alpha;
    const Blend& blend = paint.blend;
    int64_t count = static_cast<int64_t>(last - e) + 1;
    uint32_t* row = paint.pixels + static_cast<int64_t>(e) * major_step;
    // floor(g) with g far inside 2^52 (minus zero comes out as 0, a frac of -0 whose
    // coverage of zero leaves the pixel just the same).
    for (; count > 0; count--, row += major_step, g = g + m) {
        int64_t minor = base::floor_i64(g);
        double frac = g - static_cast<double>(minor);
        if constexpr (Unit) {
            if (static_cast<uint64_t>(minor - minor_lo) < pair_room) {
                uint32_t* q0 = row + minor * minor_step;
                if (count >= 2) {
                    double g2 = g + m;
                    int64_t minor2 = base::floor_i64(g2);
                    if (static_cast<uint64_t>(minor2 - minor_lo) < pair_room) {
                        blend_steps<L, YMajor>(q0, row + major_step + minor2 * minor_step, minor_step, frac,
                                               g2 - static_cast<double>(minor2), k);
                        count--, row += major_step, g = g2;
                        continue;
                    }
                }
                blend_step<L, YMajor>(q0, minor_step, frac, k);
                continue;
            }
        }
        float near = alpha * static_cast<float>(1.0 - frac), far = alpha * static_cast<float>(frac);
        if (minor >= minor_lo && minor < minor_hi && !(Unit && near == 0.0f)) {
            uint32_t& px = row[minor * minor_step];
            px = Unit ? blend.unit<L>(px, near) : blend(px, near);
        }
        if (minor + 1 >= minor_lo && minor + 1 < minor_hi && !(Unit && far == 0.0f)) {
            uint32_t& px = row[(minor + 1) * minor_step];
            px = Unit ? blend.unit<L>(px, far) : blend(px, far);
        }
    }
}

template <typename L, bool Unit>
void walk_either(const LinePaint& paint, const LineLanes<L>& k, const LineSteps& steps) {
    if (steps.y_major)
        walk<L, Unit, true>(paint, k, steps);
    else
        walk<L, Unit, false>(paint, k, steps);
}

// line_aa within an area worked out by the caller. A line of no strength leaves every
// pixel as it is (each coverage is then zero): the caller skips it.
template <typename L>
void line_in(const LinePaint& paint, double x0, double y0, double x1, double y1) {
    LineSteps steps;
    if (paint.box.holds(x0, y0, x1, y1)) {
        // Such a line reaches the area's minor range too.
        steps = steps_inside(x0, y0, x1, y1);
    } else {
        if (paint.box.misses(x0, y0, x1, y1)) return;
        if (!steps_cut(paint.area, x0, y0, x1, y1, steps)) return;
        if (misses_minor_range(steps, paint.axes[steps.y_major])) return;
    }
    // A slope is at most 1 in size or not a number, and the walk takes at most 2^32 + 5
    // steps: from a start 2^40 out its minor coordinate stays far beyond any area, and
    // a slope that is no number makes every one no number. Neither touches a pixel.
    if (!(std::fabs(steps.minor) < 0x1p40 && std::fabs(steps.slope) <= 1)) return;
    // The steps before the area's major range only advance the minor coordinate.
    const double major_lo = static_cast<double>(paint.axes[steps.y_major].major_lo);
    while (steps.first <= steps.last && steps.first < major_lo) {
        steps.first = steps.first + 1;
        steps.minor = steps.minor + steps.slope;
    }
    const LineLanes<L> k(paint);
    if (paint.unit)
        walk_either<L, true>(paint, k, steps);
    else
        walk_either<L, false>(paint, k, steps);
}

}  // namespace

template <typename L>
void line_aa_on(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb, float alpha) {
    if (alpha == 0.0f) return;
    line_in<L>(LinePaint(surface, drawing_area(surface, pen), rgb, alpha), x0, y0, x1, y1);
}

template <typename L>
void px_lines_on(Surface& surface, const Pen& pen, std::span<const LineSeg> lines, double colour, double alpha) {
    float a = static_cast<float>(alpha);
    DrawArea area = drawing_area(surface, pen);
    if (a == 0.0f || area.empty()) return;
    LinePaint paint(surface, area, color_to_rgb(pen, colour), a);
    if (!paint.unit) {
        for (const LineSeg& l : lines) line_in<L>(paint, l.x0, l.y0, l.x1, l.y1);
        return;
    }
    // Most lines of a wire scene are short and lie in the area: those take the walk
    // without line_in's checks, which such a line always passes.
    const LineLanes<L> k(paint);
    for (const LineSeg& l : lines) {
        if (paint.box.holds(l.x0, l.y0, l.x1, l.y1)) {
            // A drawing area starts at 0 or after.
            LineSteps steps = steps_inside<true>(l.x0, l.y0, l.x1, l.y1);
            if (steps.y_major)
                walk<L, true, true>(paint, k, steps);
            else
                walk<L, true, false>(paint, k, steps);
        } else {
            line_in<L>(paint, l.x0, l.y0, l.x1, l.y1);
        }
    }
}

template void line_aa_on<PlainLanes>(Surface&, const Pen&, double, double, double, double, Rgb, float);
template void line_aa_on<VectorLanes>(Surface&, const Pen&, double, double, double, double, Rgb, float);
template void px_lines_on<PlainLanes>(Surface&, const Pen&, std::span<const LineSeg>, double, double);
template void px_lines_on<VectorLanes>(Surface&, const Pen&, std::span<const LineSeg>, double, double);

void line_aa(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb,
             float alpha) {
    line_aa_on<VectorLanes>(surface, pen, x0, y0, x1, y1, rgb, alpha);
}

void px_lines(Surface& surface, const Pen& pen, std::span<const LineSeg> lines, double colour, double alpha) {
    px_lines_on<VectorLanes>(surface, pen, lines, colour, alpha);
}

void px_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1,
             double colour, double alpha) {
    line_aa(surface, pen, x0, y0, x1, y1, color_to_rgb(pen, colour), static_cast<float>(alpha));
}

void draw_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1) {
    line_aa(surface, pen, x0, y0, x1, y1, color_to_rgb(pen, pen.colour), 1.0f);
}

}  // namespace gfx
