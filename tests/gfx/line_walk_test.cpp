#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gfx/raster.h"
#include "tests/gfx/canvas_fixture.h"

using namespace gfx;

namespace {

// The anti-aliased line's walk as it was before the step loop counted its steps, blended
// both coverages of a step in one register and shared the blend and area set-up between
// the lines of one colour: the drawing routines must give exactly these pixels.
namespace before {

double floor_of(double g) {
    if (!(std::fabs(g) < 0x1p52)) return g;
    double t = static_cast<double>(static_cast<int64_t>(g));
    if (t == g) return g;
    return t > g ? t - 1 : t;
}

struct LineAxes {
    int64_t major_lo, major_hi, minor_lo, minor_hi, major_step, minor_step;
};

LineAxes line_axes(const Surface& surface, const DrawArea& area, bool y_major) {
    int64_t stride = static_cast<int64_t>(surface.stride);
    if (y_major) return {area.t, area.b, area.l, area.r, stride, 1};
    return {area.l, area.r, area.t, area.b, 1, stride};
}

struct StepCover {
    double i;
    float near, far;
};

StepCover step_cover(double g, float alpha) {
    double i = floor_of(g);
    double frac = g - i;
    return {i, alpha * static_cast<float>(1.0 - frac), alpha * static_cast<float>(frac)};
}

template <typename BlendFn>
void line_walk(Surface& surface, const DrawArea& area, const LineSteps& steps, float alpha, BlendFn blend) {
    double e = steps.first, f = steps.last, g = steps.minor, m = steps.slope;
    LineAxes ax = line_axes(surface, area, steps.y_major);
    uint32_t* pixels = surface.pixels.data();
    while (e <= f) {
        StepCover c = step_cover(g, alpha);
        int64_t major = static_cast<int64_t>(e);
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

void line_walk_unit(Surface& surface, const DrawArea& area, const LineSteps& steps, float alpha,
                    const Blend& blend) {
    double e = steps.first, f = steps.last, g = steps.minor, m = steps.slope;
    LineAxes ax = line_axes(surface, area, steps.y_major);
    uint64_t pair_room = static_cast<uint64_t>(ax.minor_hi - 1 - ax.minor_lo);
    uint32_t* pixels = surface.pixels.data();
    while (e <= f && e < static_cast<double>(ax.major_lo)) {
        e = e + 1;
        g = g + m;
    }
    double last = std::min(f, static_cast<double>(ax.major_hi - 1));
    while (e <= last) {
        StepCover c = step_cover(g, alpha);
        int64_t minor = static_cast<int64_t>(c.i);
        uint32_t* p = pixels + static_cast<int64_t>(e) * ax.major_step;
        if (static_cast<uint64_t>(minor - ax.minor_lo) < pair_room) {
            uint32_t* q0 = p + minor * ax.minor_step;
            uint32_t* q1 = q0 + ax.minor_step;
            uint32_t n0 = blend.unit<PlainLanes>(*q0, c.near), n1 = blend.unit<PlainLanes>(*q1, c.far);
            *q0 = c.near == 0.0f ? *q0 : n0;
            *q1 = c.far == 0.0f ? *q1 : n1;
        } else {
            if (minor >= ax.minor_lo && minor < ax.minor_hi && c.near != 0.0f) {
                uint32_t& px = p[minor * ax.minor_step];
                px = blend.unit(px, c.near);
            }
            if (minor + 1 >= ax.minor_lo && minor + 1 < ax.minor_hi && c.far != 0.0f) {
                uint32_t& px = p[(minor + 1) * ax.minor_step];
                px = blend.unit(px, c.far);
            }
        }
        e = e + 1;
        g = g + m;
    }
}

bool misses_minor_range(const LineSteps& steps, const LineAxes& ax) {
    double steps_n = steps.last - steps.first;
    if (!(steps_n <= 0x1p20)) return false;
    double g0 = steps.minor, g1 = steps.minor + steps.slope * steps_n;
    if (!(std::fabs(g0) < 0x1p30 && std::fabs(g1) < 0x1p30)) return false;
    double lo = std::min(g0, g1), hi = std::max(g0, g1);
    return hi < static_cast<double>(ax.minor_lo) - 3 || lo > static_cast<double>(ax.minor_hi) + 2;
}

void line_aa(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb, float alpha) {
    DrawArea area = drawing_area(surface, pen);
    if (alpha == 0.0f) return;
    LineSteps steps;
    if (!line_steps(area, x0, y0, x1, y1, steps)) return;
    if (misses_minor_range(steps, line_axes(surface, area, steps.y_major))) return;
    Blend blend(rgb);
    if (!unit_cover(alpha)) {
        line_walk(surface, area, steps, alpha, [&blend](uint32_t p, float a) { return blend(p, a); });
        return;
    }
    if (std::fabs(steps.minor) < 0x1p40 && std::fabs(steps.slope) <= 1) {
        line_walk_unit(surface, area, steps, alpha, blend);
        return;
    }
    line_walk(surface, area, steps, alpha, [&blend](uint32_t p, float a) { return a == 0.0f ? p : blend.unit(p, a); });
}

}  // namespace before

bool same_pixels(const Surface& a, const Surface& b) {
    return std::equal(a.pixels.data(), a.pixels.data() + a.pixels.size(), b.pixels.data());
}

}  // namespace

// Random lines over random pixels whose top bytes are set too (a coverage of zero keeps
// them, any other clears them), drawn one at a time and many at once, on the blend
// kernel's vector form and on its plain form: the pixels of the walk as it was. The cases lean on what the step loop decides: whole and half ends (a
// far coverage of exactly zero), minus zero, coverages small enough to vanish, steep and
// flat lines along and across the area's edges, both orientations' pixel pairs, clips,
// strides wider than the rows and alphas outside 0..1; and what decides which lines are
// left out before their steps: ends beyond a side by about three pixels, or 2^20 out.
TEST(LineWalk, EqualsTheWalkAsItWas) {
    std::mt19937 rng(64);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const float alphas[] = {1.0f, 0.25f, 0.5f, 1e-40f, 1e-45f, 0x1p-126f, 1.2f, -0.1f, NAN, 0.9f, 0.0f};
    for (int round = 0; round < 600; round++) {
        WindowCanvas start = random_canvas_pair(rng, round).a;
        if (round % 2 == 0)
            for (uint64_t i = 0; i < start.surface.pixels.size(); i++) start.surface.pixels.data()[i] |= rng() & 0xFF000000u;
        WindowCanvas a = start, b = start;
        DrawArea area = drawing_area(a.surface, a.pen);
        std::vector<LineSeg> lines(1 + rng() % 30);
        for (size_t n = 0; n < lines.size(); n++) {
            double reach = n % 4 == 0 ? 300 : 110;
            LineSeg l{uni(-reach / 3, reach), uni(-reach / 3, reach), uni(-reach / 3, reach), uni(-reach / 3, reach)};
            int kind = static_cast<int>(rng() % 10);
            switch (kind) {
                case 0: l = {std::round(l.x0), std::round(l.y0), std::round(l.x1), std::round(l.y1)}; break;
                case 1: l = {std::floor(l.x0) + 0.5, std::floor(l.y0) + 0.5, std::floor(l.x1) + 0.5, l.y1}; break;
                case 2: l.y1 = l.y0 = std::round(l.y0); break;  // flat on a whole row
                case 3: l.x1 = l.x0 = std::round(l.x0); break;  // upright on a whole column
                case 4: l.x1 = l.x0 + uni(-0.5, 0.5); break;
                case 5: {  // along an edge of the area, just inside or outside it
                    bool flat = rng() % 2;
                    double edge = (rng() % 2 ? (flat ? area.t : area.l) : (flat ? area.b : area.r)) + uni(-2.5, 2.5);
                    if (rng() % 2) edge = std::round(edge);
                    if (flat) l.y0 = edge, l.y1 = edge + uni(-2, 2);
                    else l.x0 = edge, l.x1 = edge + uni(-2, 2);
                    break;
                }
                case 6: {  // minus zero and the double below a half at the area's first edges
                    double z = rng() % 2 ? -0.0 : 0.49999999999999994;
                    int way = static_cast<int>(rng() % 3);
                    if (way == 0) l = {z, uni(0, 50), z, uni(0, 50)};
                    if (way == 1) l = {z, uni(0, 5), uni(0, 80), uni(0, 5)};
                    if (way == 2) l = {uni(0, 5), z, uni(0, 5), uni(0, 80)};
                    break;
                }
                case 7:
                case 8: {
                    // Both ends beyond one side of the area, by about the three pixels past
                    // which a line is left out before its steps are worked out, or (8) with
                    // an end about 2^20 out, where that stops.
                    bool flat = rng() % 2, before = rng() % 2;
                    double edge = flat ? (before ? area.t : area.b) : (before ? area.l : area.r);
                    double out = before ? -1 : 1;
                    auto beyond = [&] {
                        double d = rng() % 4 == 0 ? 3.0 : rng() % 2 ? uni(0.25, 2) : uni(1, 5);
                        if (rng() % 3 == 0) d = std::round(d * 2) / 2;
                        if (rng() % 2) d = std::nextafter(d, rng() % 2 ? 0.0 : 9.0);
                        return edge + out * d;
                    };
                    double a0 = beyond(), a1 = beyond();
                    (flat ? l.y0 : l.x0) = a0;
                    (flat ? l.y1 : l.x1) = a1;
                    // Short, so that the far end of a slope near 1 reaches half a pixel closer.
                    if (rng() % 2) (flat ? l.x1 : l.y1) = (flat ? l.x0 : l.y0) + uni(-1.5, 1.5);
                    if (kind == 8) {
                        // Past 2^52 the walk's sums may land a step pixels away.
                        double big = std::nextafter(0x1p20, rng() % 2 ? 0.0 : 0x1p21);
                        if (rng() % 3 == 0) big = 0x1p60 * uni(1, 2);
                        // Out along the side's own axis, along the side, or both.
                        int way = static_cast<int>(rng() % 3);
                        if (way != 1) (flat ? l.y1 : l.x1) = out * big;
                        if (way != 0) (flat ? l.x1 : l.y1) = (rng() % 2 ? -1 : 1) * big * (way == 2 ? 2 : 1);
                    }
                    break;
                }
                default: break;
            }
            lines[n] = l;
        }
        Rgb rgb{static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 256)};
        float alpha = round % 3 == 0 ? static_cast<float>(uni(0, 1)) : alphas[rng() % std::size(alphas)];
        // The kernel's plain form (c) beside the build's vector form (a).
        WindowCanvas c = start;
        for (const LineSeg& l : lines) {
            line_aa(a.surface, a.pen, l.x0, l.y0, l.x1, l.y1, rgb, alpha);
            line_aa_on<PlainLanes>(c.surface, c.pen, l.x0, l.y0, l.x1, l.y1, rgb, alpha);
            before::line_aa(b.surface, b.pen, l.x0, l.y0, l.x1, l.y1, rgb, alpha);
        }
        ASSERT_TRUE(same_pixels(a.surface, b.surface)) << "round " << round;
        ASSERT_TRUE(same_pixels(c.surface, b.surface)) << "round " << round << ", plain";
        // Many at once through a colour number, the theme remap every fifth round.
        a = start, b = start, c = start;
        a.pen.theme = b.pen.theme = c.pen.theme = round % 5 == 0;
        double colour = round % 5 == 0 ? 0x8C9098 : static_cast<double>(rng() & 0xFFFFFF);
        px_lines(a.surface, a.pen, lines, colour, alpha);
        px_lines_on<PlainLanes>(c.surface, c.pen, lines, colour, alpha);
        for (const LineSeg& l : lines)
            before::line_aa(b.surface, b.pen, l.x0, l.y0, l.x1, l.y1, color_to_rgb(b.pen, colour), alpha);
        ASSERT_TRUE(same_pixels(a.surface, b.surface)) << "round " << round << ", many at once";
        ASSERT_TRUE(same_pixels(c.surface, b.surface)) << "round " << round << ", many at once, plain";
    }
}

// Short lines beyond each side of a clip, on a grid of distances and slopes about the
// three pixels past which a line is left out before its steps are worked out (the walk
// reaches half a pixel past an end, and a step touches the pixel after its own): the
// pixels of the walk as it was, one at a time and many at once. Each group of lines
// starts afresh and takes its own colour, so that no pixel is blended toward one colour
// until a missing line no longer shows.
TEST(LineWalk, LinesBesideTheAreaEqualTheWalkAsItWas) {
    std::mt19937 rng(67);
    WindowCanvas start = make_canvas(60, 50);
    for (uint64_t i = 0; i < start.surface.pixels.size(); i++) start.surface.pixels.data()[i] = rng() & 0xFFFFFF;
    start.pen.clip_on = 1;
    start.pen.clip_x0 = 10, start.pen.clip_y0 = 8, start.pen.clip_x1 = 50, start.pen.clip_y1 = 40;
    DrawArea area = drawing_area(start.surface, start.pen);
    int touched = 0;
    for (int side = 0; side < 4; side++) {
        bool flat = side % 2, before = side < 2;
        double edge = flat ? (before ? area.t : area.b) : (before ? area.l : area.r), out = before ? -1 : 1;
        for (int i = 0; i <= 32; i++) {
            std::vector<LineSeg> lines;
            for (int j = 0; j <= 8; j++)
                for (int k = -8; k <= 8; k++)
                    for (double u0 : {20.3, 20.49, 20.51}) {  // rounded up to half a pixel along
                        double c0 = edge + out * i / 8.0, c1 = edge + out * (i / 8.0 + j / 4.0);
                        double u1 = u0 + k / 4.0;
                        lines.push_back(flat ? LineSeg{u0, c0, u1, c1} : LineSeg{c0, u0, c1, u1});
                    }
            uint32_t colour = rng() & 0xFFFFFF;
            Rgb rgb{colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF};
            WindowCanvas a = start, b = start;
            for (const LineSeg& l : lines) {
                line_aa(a.surface, a.pen, l.x0, l.y0, l.x1, l.y1, rgb, 0.9f);
                before::line_aa(b.surface, b.pen, l.x0, l.y0, l.x1, l.y1, rgb, 0.9f);
                ASSERT_TRUE(same_pixels(a.surface, b.surface)) << side << " " << l.x0 << " " << l.y0 << " " << l.x1 << " " << l.y1;
            }
            touched += !same_pixels(a.surface, start.surface);
            a = start;
            px_lines(a.surface, a.pen, lines, colour, 0.9);
            ASSERT_TRUE(same_pixels(a.surface, b.surface)) << side << " " << i << ", many at once";
            a = start;
            px_lines_on<PlainLanes>(a.surface, a.pen, lines, colour, 0.9);
            ASSERT_TRUE(same_pixels(a.surface, b.surface)) << side << " " << i << ", many at once, plain";
        }
    }
    EXPECT_GE(touched, 4 * 4);  // each side's nearest groups reach the area
}
