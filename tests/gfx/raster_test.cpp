/*
 * Checks the drawing of rectangles, lines, circles, rounded shapes and spans in two ways. The
 * first tests compare small canvases with pixels and counts worked out by hand, including clipped,
 * huge and non-finite input. The later ones draw random shapes on two canvases that start alike,
 * one through the routine under test and one through a slow reference or one call at a time, and
 * require every word to match. That comparison is exact, so a change in the order of
 * floating-point steps or of blends can fail it. The random generators have fixed seeds, so a
 * failing round number can be reproduced.
 */
#include <cmath>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <limits>
#include <vector>

#include "gfx/raster.h"
#include "tests/gfx/canvas_fixture.h"
#include "tests/gfx/old_blend.h"

using namespace gfx;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Pixels set to `word` as a set of (x, y) for small canvases.
std::vector<std::pair<int, int>> lit(WindowCanvas& c, uint32_t word) {
    std::vector<std::pair<int, int>> out;
    // Rows are the outer loop, so the pairs come out sorted by y, then x; expected lists must be
    // written in that order because they are compared as vectors.
    for (uint64_t y = 0; y < c.surface.height; y++)
        for (uint64_t x = 0; x < c.surface.width; x++)
            if (pixel_at(c.surface, x, y) == word) out.push_back({int(x), int(y)});
    return out;
}
}  // namespace

// Both edges are rounded on their own, not the width: x = -2.5 with w = 4 ends at 1.5, rounded to
// 2, so column 1 is lit. Starting at -3 and adding 4 would have stopped at column 0. A size of
// zero or less still gives one column or row.
TEST(Rect, SnapsHalvesAwayFromZeroAndIsNeverEmpty) {
    struct Case {
        double x, y, w, h;
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
        {10, 10, 0, 0, {{10, 10}}},
        {10, 10, -5, 3, {{10, 10}, {10, 11}, {10, 12}}},
        {2.5, 0, 1, 1, {{3, 0}}},
        {-2.5, 0, 4, 1, {{0, 0}, {1, 0}}},  // -2.5 rounds to -3, 1.5 to 2: columns -3..1
    };
    for (const Case& k : cases) {
        WindowCanvas c = make_canvas(16, 16);
        px_rect(c.surface, c.pen, k.x, k.y, k.w, k.h, 0xFFFFFF, 1);
        EXPECT_EQ(lit(c, 0xFFFFFF), k.pixels) << k.x << "," << k.w;
    }
}

TEST(Rect, ClipAndThemeAndBars) {
    WindowCanvas c = make_canvas(20, 20);
    c.pen.clip_on = 1, c.pen.clip_x0 = 0, c.pen.clip_y0 = 0, c.pen.clip_x1 = 4, c.pen.clip_y1 = 4;
    // The same oversized rectangle is drawn twice: the clip leaves 4 * 4 = 16 pixels, and with
    // clip_on at 0 the stale clip fields must be ignored, giving 20 * 20 = 400.
    px_rect(c.surface, c.pen, -10, -10, 100, 100, 0xFFFFFF, 1);
    EXPECT_EQ(count_not(c.surface), 16);
    c.pen.clip_on = 0;
    px_rect(c.surface, c.pen, -10, -10, 100, 100, 0xFFFFFF, 1);
    EXPECT_EQ(count_not(c.surface), 400);

    WindowCanvas t = make_canvas(4, 2);
    t.pen.theme = 1;
    px_rect(t.surface, t.pen, 0, 0, 1, 1, 0x1B1B1B, 1);
    // A different word is placed first so that the write by draw_pixel shows. The theme remaps a
    // colour passed as an argument, here 0x1B1B1B to 0, while pen.colour is written as it stands.
    pixel_at(t.surface, 1, 0) = 0x123456;
    t.pen.colour = 0x1B1B1B;
    draw_pixel(t.surface, t.pen, 1, 0);
    EXPECT_EQ(px(t.surface, 0, 0), 0x000000u);
    EXPECT_EQ(px(t.surface, 1, 0), 0x1B1B1Bu);
    // The fifth argument is a length, not an end point: from x = 0, a length of 3 covers columns 0
    // to 2, and the vertical bar covers rows 0 and 1.
    px_hline(t.surface, t.pen, 0, 1, 3, 0xFF, 1);
    px_vline(t.surface, t.pen, 3, 0, 2, 0xFF00, 1);
    EXPECT_EQ(lit(t, 0xFF), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(lit(t, 0xFF00), (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}}));
}

TEST(Rect, OutlineBandsBlendTwiceWhenTheyOverlap) {
    WindowCanvas c = make_canvas(8, 4);
    // With a height of 1 the top and bottom bands fall on the same row, which is why it blends
    // twice. The end pixels read the same 0xBF, so the side bands must not blend the corners
    // again.
    px_outline(c.surface, c.pen, 0, 0, 5, 1, 0xFFFFFF, 0.5);
    EXPECT_EQ(px(c.surface, 0, 0), 0xBFBFBFu);  // 127 then 127 + 64
    EXPECT_EQ(px(c.surface, 4, 0), 0xBFBFBFu);
    EXPECT_EQ(px(c.surface, 5, 0), 0u);
    WindowCanvas d = make_canvas(8, 8);
    // A 4 by 4 outline is 16 pixels less the 2 by 2 inside, which makes 12.
    px_outline(d.surface, d.pen, 1, 1, 4, 4, 0xFF0000, 1);
    EXPECT_EQ(count_not(d.surface), 12);
    EXPECT_EQ(px(d.surface, 2, 2), 0u);
    EXPECT_EQ(px(d.surface, 4, 3), 0xFF0000u);
}

TEST(Line, CoverageSplitsAcrossTheMinorAxis) {
    WindowCanvas c = make_canvas(16, 16);
    // A minor position of 10.5 gives rows 10 and 11 half the colour each: 127.5 is cut to 127, or
    // 0x7F. Both end points count, so columns 0 to 9 make 20 pixels.
    px_line(c.surface, c.pen, 0, 10.5, 9, 10.5, 0xFFFFFF, 1);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(px(c.surface, x, 10), 0x7F7F7Fu) << x;
        EXPECT_EQ(px(c.surface, x, 11), 0x7F7F7Fu) << x;
    }
    EXPECT_EQ(px(c.surface, 10, 10), 0u);
    EXPECT_EQ(count_not(c.surface), 20);

    WindowCanvas d = make_canvas(4, 4);
    // The second pixel of a step gets zero coverage when the line sits on a whole coordinate, and
    // must then keep its old word. The dot and this word are the two pixels counted below, as the
    // non-finite lines draw nothing.
    pixel_at(d.surface, 0, 1) = 0x123456;
    px_line(d.surface, d.pen, 0, 0, 0, 0, 0xFFFFFF, 1);
    EXPECT_EQ(px(d.surface, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(px(d.surface, 0, 1), 0x123456u);
    px_line(d.surface, d.pen, 0, 0, kInf, 3, 0xFF, 1);
    px_line(d.surface, d.pen, NAN, 0, 3, 3, 0xFF, 1);
    EXPECT_EQ(count_not(d.surface), 2);

    // Steep lines step along y; end points are swapped to run upward.
    WindowCanvas e = make_canvas(8, 8);
    e.pen.colour = 0x00FF00;
    draw_line(e.surface, e.pen, 3, 6, 3, 1);
    // Both ends are included, rows 1 to 6, which is six pixels.
    EXPECT_EQ(lit(e, 0x00FF00).size(), 6u);
    EXPECT_EQ(px(e.surface, 3, 0), 0u);
}

TEST(Line, FarEndPointsAreCutToTheArea) {
    WindowCanvas c = make_canvas(10, 10);
    c.pen.clip_on = 1, c.pen.clip_x0 = 2, c.pen.clip_y0 = 0, c.pen.clip_x1 = 5, c.pen.clip_y1 = 10;
    px_line(c.surface, c.pen, -1e300, 5, 1e300, 5, 0xFFFFFF, 1);
    EXPECT_EQ(lit(c, 0xFFFFFF), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}, {4, 5}}));
    // Moving the start to the area must not lose the fraction: whole numbers of this size are
    // still exact in a double (below 2^53), so a diagonal with slope 1 still passes through (3,
    // 3).
    px_line(c.surface, c.pen, -1e15, -1e15, 1e15, 1e15, 0xFF, 1);  // a diagonal through the area
    EXPECT_EQ(px(c.surface, 3, 3), 0xFFu);
}

TEST(RoundShapes, DiscRingAndRoundedRectCoverage) {
    WindowCanvas c = make_canvas(20, 20);
    // Coverage depends on the distance from the pixel's centre. Pixel (13, 10) has its centre at
    // (13.5, 10.5), exactly 3 from the middle, so it is half covered; the next one is 4 away and
    // gets nothing.
    px_disc(c.surface, c.pen, 10.5, 10.5, 3, 0xFFFFFF, 1);
    EXPECT_EQ(px(c.surface, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(px(c.surface, 13, 10), 0x7F7F7Fu);
    EXPECT_EQ(px(c.surface, 14, 10), 0u);

    WindowCanvas r = make_canvas(20, 20);
    px_ring(r.surface, r.pen, 10, 10, 4, 0xFFFFFF, 1);
    EXPECT_EQ(px(r.surface, 10, 10), 0u);
    EXPECT_NE(px(r.surface, 13, 10), 0u);

    WindowCanvas a = make_canvas(12, 12), b = make_canvas(12, 12);
    // A radius is held to half the shorter side, so 100 acts as 5 and both canvases must match
    // word for word. A negative radius, further down, acts as 0 and fills all 100 pixels.
    px_rrect(a.surface, a.pen, 0, 0, 10, 10, 100, 0xFFFFFF, 1);
    px_rrect(b.surface, b.pen, 0, 0, 10, 10, 5, 0xFFFFFF, 1);
    EXPECT_EQ(std::vector<uint32_t>(a.surface.pixels.data(), a.surface.pixels.data() + 144),
              std::vector<uint32_t>(b.surface.pixels.data(), b.surface.pixels.data() + 144));
    EXPECT_NE(px(a.surface, 0, 0), 0xFFFFFFu);
    WindowCanvas sq = make_canvas(12, 12);
    px_rrect(sq.surface, sq.pen, 0, 0, 10, 10, -4, 0xFFFFFF, 1);
    EXPECT_EQ(lit(sq, 0xFFFFFF).size(), 100u);

    WindowCanvas o = make_canvas(12, 12);
    // The stroke's centre line lies on the centres of the border pixels, where coverage peaks at
    // one half, hence 0x7F and not full white. The border of a 10 by 10 square is 4 * 10 - 4 = 36
    // pixels.
    px_rrect_outline(o.surface, o.pen, 0, 0, 10, 10, 0, 0xFFFFFF, 1);
    EXPECT_EQ(lit(o, 0x7F7F7F).size(), 36u);
    EXPECT_EQ(count_not(o.surface), 36);
    EXPECT_EQ(px(o.surface, 1, 1), 0u);
}

TEST(Hsl, ChannelsTruncateAfterDoubleArithmetic) {
    struct Case {
        double h, s, l;
        uint32_t word;
    } cases[] = {
        {0, 70, 50, 0xD82626}, {120, 100, 50, 0x00FF00}, {-120, 100, 50, 0x0000FF},
        {60, 100, 50, 0xFEFF00}, {0, 0, 100, 0xFFFFFF}, {NAN, NAN, NAN, 0x000000},
    };
    // Only the pen is used here, so the canvas needs no pixels. For {0, 70, 50} red is 0.85 * 255
    // = 216.75, cut to 0xD8, and the others are 0.15 * 255 = 38.25, cut to 0x26. At hue 60 red
    // lands just under 255 and is cut to 0xFE. Hue -120 wraps to 240, and NaN gives black.
    WindowCanvas c;
    for (const Case& k : cases) {
        set_color_hsl(c.pen, k.h, k.s, k.l);
        EXPECT_EQ(c.pen.colour, k.word) << k.h;
    }
}

TEST(Circle, SmallRadiiAndFilledRows) {
    WindowCanvas c = make_canvas(8, 8);
    // A radius of 0 is a single pixel, while a negative one draws nothing. The colour is the white
    // that the pen starts with.
    draw_circle(c.surface, c.pen, 3, 3, 0);
    draw_circle(c.surface, c.pen, 5, 5, -1);
    EXPECT_EQ(lit(c, 0xFFFFFF), (std::vector<std::pair<int, int>>{{3, 3}}));

    WindowCanvas f = make_canvas(8, 8);
    // A filled row is narrower than the outline's walk would make it: for radius 2, row 1 has half
    // width 1, the whole part of sqrt(4 - 1), while the midpoint walk below gives 2 for the same
    // row.
    draw_filled_circle(f.surface, f.pen, 0, 0, 2);
    // Rows 0..2 with half widths 2, 1, 0 of which columns >= 0 land.
    EXPECT_EQ(lit(f, 0xFFFFFF),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));

    WindowCanvas o = make_canvas(16, 16);
    draw_circle(o.surface, o.pen, 8, 8, 5);
    EXPECT_EQ(px(o.surface, 13, 8), 0xFFFFFFu);
    EXPECT_EQ(px(o.surface, 8, 3), 0xFFFFFFu);
    EXPECT_EQ(px(o.surface, 8, 8), 0u);
}

// The direct formula that serves huge radii must agree with the midpoint walk.
TEST(Circle, DirectColumnMatchesTheWalk) {
    for (int64_t r : {0, 1, 2, 3, 7, 10, 99, 1000, 4095, 65537, 1000003}) {
        // e is (py + 1)^2 + (px - 1/2)^2 - r^2 - 1/4, which tells whether the midpoint between the
        // next two candidates is inside the circle. At (r, 0) that is 1 - r. For r = 3 the walk
        // gives (3, 0), (3, 1) and (2, 2), then stops.
        int64_t px = r, py = 0, e = 1 - r;
        for (;;) {
            ASSERT_EQ(midpoint_circle_x(r, py), px) << "r " << r << " q " << py;
            if (e < 0) {
                e += 2 * py + 3;
            } else {
                px--;
                // px was already lowered, so px + 1 is the column the error term was computed for.
                e += 2 * (py - (px + 1)) + 5;
            }
            py++;
            // The walk covers one eighth of the circle. The direct formula must also fall below
            // the row number here, so that a loop built on it would stop at the same row.
            if (px < py) {
                EXPECT_LT(midpoint_circle_x(r, py), py);
                break;
            }
        }
    }
    // The square of this radius does not fit in 64 bits, so the formula has to reach the answer
    // without overflowing.
    EXPECT_EQ(midpoint_circle_x(INT64_MAX, 0), INT64_MAX);
}

TEST(Circle, HugeRadiusDrawsOnlyTheVisibleArc) {
    WindowCanvas c = make_canvas(64, 64);
    // Centre far to the left: the arc crosses the canvas near x = 32.
    draw_circle(c.surface, c.pen, 32 - 1e12, 32, 1e12);
    EXPECT_EQ(px(c.surface, 32, 32), 0xFFFFFFu);
    // Within 32 rows of the centre the arc bends by only about 32^2 / 2e12 of a pixel, so it is
    // one column of 64 pixels.
    EXPECT_EQ(count_not(c.surface), 64);
    WindowCanvas f = make_canvas(64, 64);
    // The radius is just under 2^63, near the top of what a 64-bit integer can hold.
    draw_filled_circle(f.surface, f.pen, 0, 0, 9e18);
    EXPECT_EQ(count_not(f.surface), 64 * 64);
}

TEST(Robustness, NaNAndHugeValuesFinishQuickly) {
    WindowCanvas c = make_canvas(32, 32);
    // None of the calls up to the count may leave a pixel: they have NaN or infinite input, or lie
    // far outside the canvas. The long text also must not be walked at a cost that shows.
    draw_circle(c.surface, c.pen, 0, 0, 1e300);
    draw_circle(c.surface, c.pen, NAN, 0, 5);
    draw_filled_circle(c.surface, c.pen, 1e300, 1e300, 1e300);
    draw_pixel(c.surface, c.pen, NAN, 0);
    px_rect(c.surface, c.pen, NAN, 0, 5, 5, 0xFF, 1);
    px_rect(c.surface, c.pen, 1e300, -1e300, 1e300, 1e300, 0xFF, 1);
    px_disc(c.surface, c.pen, 0, 0, NAN, 0xFF, 1);
    px_ring(c.surface, c.pen, 1e300, 0, 1e300, 0xFF, 1);
    px_rrect(c.surface, c.pen, NAN, 0, 4, 4, 1, 0xFF, 1);
    px_rrect_outline(c.surface, c.pen, 0, 0, kInf, 4, 1, 0xFF, 1);
    px_text8(c.surface, c.pen, 0, 1e300, 0xFF, "A", 1);
    px_text8(c.surface, c.pen, -1e300, 0, 0xFF, std::string(100000, 'A'), 1);
    EXPECT_EQ(count_not(c.surface), 0);
    px_text8(c.surface, c.pen, 0, 0, 0xFF, "\\\\", 1e300);  // the top-left block covers everything
    EXPECT_EQ(count_not(c.surface), 32 * 32);
    // The width of this polygon is 2e308, which overflows a double to infinity, although both
    // corners are finite. The fill must still cover all 64 pixels.
    PointD far[] = {{-1e308, 0}, {1e308, 0}, {1e308, 40}, {-1e308, 40}};
    WindowCanvas p = make_canvas(8, 8);
    draw_poly_fill(p.surface, p.pen, far, 4, 0xFF);
    EXPECT_EQ(count_not(p.surface), 64);
}

// Spans drawn together give the pixels of the same spans drawn one px_hline at a time:
// random rows, widths, colours, alphas (opaque, light and large blended fills), clips,
// the theme remap and NaN or huge coordinates.
TEST(Spans, EqualOneHlineAtATime) {
    std::mt19937 rng(77);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        gfx::WindowCanvas a = make_canvas(97, 61), b = make_canvas(97, 61);
        same_random_start(a, b, rng, round % 3 == 0);
        a.pen.theme = b.pen.theme = round % 7 == 0;
        std::vector<gfx::HSpan> spans;
        // The count may be 0, so an empty list is tried too.
        int n = static_cast<int>(uni(0, round % 5 == 0 ? 400 : 40));
        for (int i = 0; i < n; i++) {
            gfx::HSpan s{std::round(uni(-20, 110)), std::round(uni(-5, 66)), std::round(uni(-3, 90))};
            if (i == 3 && round % 11 == 0) s.x = NAN;
            if (i == 4 && round % 13 == 0) s.w = 1e300;
            // Fractions, halves and numbers at the edge of 32 bits take the rounding path.
            if (round % 2 == 1 && i % 3 == 0) s = {uni(-20, 110), uni(-5, 66), uni(-3, 90)};
            if (i == 5 && round % 3 == 1) s.x = std::round(uni(-20, 110)) + 0.5;
            // Far-left starts with matching widths put the right edge back on the canvas: -2^30
            // plus 2^30 + 40 ends at column 40.
            if (i == 6 && round % 5 == 1) s = {-0x1p30, 10, 0x1p30 + 40};
            if (i == 7 && round % 5 == 2) s = {-0x1p31, std::round(uni(0, 60)), 0x1p31 + 50};
            if (i == 8 && round % 5 == 3) s.y = -0.0;
            spans.push_back(s);
        }
        // The theme is on in multiples of 7, so this fixed colour meets it in rounds 0, 119 and
        // 238.
        double colour = round % 17 == 0 ? 0x508EDF : std::floor(uni(0, 0x1000000));
        double alpha = round % 4 == 0 ? 1 : uni(0, 1);
        gfx::px_hspans(a.surface, a.pen, spans, colour, alpha);
        // The order must be that of the list, because translucent spans that overlap blend over
        // each other.
        for (const gfx::HSpan& s : spans) gfx::px_hline(b.surface, b.pen, s.x, s.y, s.w, colour, alpha);
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}

namespace {
// The anti-aliased line as it was first written: every pixel checked against the area
// and blended on its own. The drawing routine must give exactly these pixels.
void line_one_pixel_at_a_time(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1,
                              Rgb rgb, float alpha) {
    // The area and the steps come from the library itself, so this reference checks only the walk
    // and the blend. The steps have their own test, StepsEqualThoseOfTheLibraryRound.
    DrawArea area = drawing_area(surface, pen);
    LineSteps steps;
    if (!line_steps(area, x0, y0, x1, y1, steps)) return;
    auto blend_at = [&](int64_t x, int64_t y, float cover) {
        if (!area.contains(x, y)) return;
        uint32_t& p = pixel_at(surface, x, y);
        p = old_blend_pixel(p, rgb, cover);
    };
    bool y_major = steps.y_major;
    double e = steps.first, f = steps.last, g = steps.minor, m = steps.slope;
    while (e <= f) {
        double i = std::floor(g);
        double frac = g - i;
        // The fraction splits the alpha between two neighbours: at minor position 10.25, pixel 10
        // gets three quarters and pixel 11 one quarter.
        float near = alpha * static_cast<float>(1.0 - frac);
        float far = alpha * static_cast<float>(frac);
        int64_t major = static_cast<int64_t>(e);
        // Converting a double outside the 64-bit range is undefined, so such positions are
        // skipped; the limit also leaves room for minor + 1. NaN fails the comparison and is
        // skipped as well.
        if (std::fabs(i) < 0x1p62) {
            int64_t minor = static_cast<int64_t>(i);
            if (y_major) {
                blend_at(minor, major, near);
                blend_at(minor + 1, major, far);
            } else {
                blend_at(major, minor, near);
                blend_at(major, minor + 1, far);
            }
        }
        e = e + 1;
        g = g + m;
    }
}
}  // namespace

// Random lines (steep and flat, short and far-reaching, both directions, end points off
// the canvas, huge and non-finite ones, along the area's edges) with random colours
// (channels above 255 too), alphas (NaN and zero included), clips and strides, over
// random pixels: the same pixels as the pixel-by-pixel blend.
TEST(Line, EqualsThePixelByPixelBlend) {
    std::mt19937 rng(51);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 400; round++) {
        auto [a, b] = random_canvas_pair(rng, round);
        for (int n = 0; n < 20; n++) {
            double reach = n % 4 == 0 ? 400 : 120;
            double x0 = uni(-reach, reach), y0 = uni(-reach, reach), x1 = uni(-reach, reach), y1 = uni(-reach, reach);
            // Less than half a pixel of sideways movement gives a slope close to zero.
            if (n == 5) x1 = x0 + uni(-0.5, 0.5);  // nearly vertical
            if (n == 6) y1 = y0;                   // flat
            if (n == 7 && round % 7 == 0) x0 = 1e300;
            if (n == 8 && round % 11 == 0) y1 = kInf;
            if (n == 9 && round % 13 == 0) y0 = -1e18;
            if (n == 11 || n == 12) {
                // Along the area's edges, just inside and just outside them.
                DrawArea area = drawing_area(a.surface, a.pen);
                bool flat = n == 11;
                // The offset of up to 4.5 on either side reaches past the 2-pixel margin that the
                // steps keep around the area, so lines with one, both or neither pixel of a pair
                // inside are tried.
                double edge = (rng() % 2 ? (flat ? area.t : area.l) : (flat ? area.b : area.r)) + uni(-4.5, 4.5);
                double tilt = uni(-3, 3);
                if (flat) y0 = edge, y1 = edge + tilt;
                else x0 = edge, x1 = edge + tilt;
            }
            // Channels up to 299 can be passed because this call takes an Rgb; a packed colour
            // word could not hold them.
            Rgb rgb{static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 256)};
            float alpha = n == 10 && round % 17 == 0 ? NAN : static_cast<float>(uni(-0.2, 1.3));
            // Odd rounds use 0.0 and even ones -0.0, since a zero alpha may be skipped only if the
            // pixels stay the same.
            if (n == 13 && round % 3 == 0) alpha = round % 2 ? 0.0f : -0.0f;
            line_aa(a.surface, a.pen, x0, y0, x1, y1, rgb, alpha);
            line_one_pixel_at_a_time(b.surface, b.pen, x0, y0, x1, y1, rgb, alpha);
        }
        // All 20 lines are drawn before comparing, so later lines also blend over the results of
        // earlier ones.
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}

namespace {
// The line's set-up as it was first written, rounding its ends with the library.
bool line_steps_with_library_round(const DrawArea& area, double x0, double y0, double x1, double y1,
                                   LineSteps& out) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    if (area.empty()) return false;
    // The comparison is strict, so an exact diagonal steps along x.
    bool y_major = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    double p0_major = y_major ? y0 : x0, p0_minor = y_major ? x0 : y0;
    double p1_major = y_major ? y1 : x1, p1_minor = y_major ? x1 : y1;
    bool swap = p1_major < p0_major;
    double s_major = swap ? p1_major : p0_major, s_minor = swap ? p1_minor : p0_minor;
    double e_major = swap ? p0_major : p1_major, e_minor = swap ? p0_minor : p1_minor;
    // Ends that nearly coincide along the major axis would divide by almost zero. As that is the
    // longer axis, the line is then a dot and any finite slope will do.
    double m = std::fabs(e_major - s_major) < 1e-9 ? 1.0 : (e_minor - s_minor) / (e_major - s_major);
    double a = std::round(s_major), b = std::round(e_major);
    // The 2-pixel margin beyond the area bounds the number of steps, however far away the ends
    // are.
    double lo = y_major ? area.t - 2.0 : area.l - 2.0;
    double hi = y_major ? area.b + 2.0 : area.r + 2.0;
    double e = std::max(a, lo), f = std::min(b, hi);
    if (e > f) return false;
    // The minor position belongs to the rounded start, not the given one, and is then moved on to
    // the cut. From (-10, 0) to (10, 10) with lo = -2, the slope is 0.5 and g goes from 0 to 4.
    // The two additions stay separate because the results are compared bit for bit.
    double g = s_minor + m * (a - s_major);
    if (a < lo) g = g + m * (lo - a);
    out = {y_major, e, f, g, m};
    return true;
}

// Unlike ==, this tells -0.0 from 0.0 and accepts two NaNs with the same bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Ends on and beside halves (both signs, the double just below a half, minus zero),
// whole, huge beyond 2^52, not finite, far out and in the area (on its edges too, and
// empty areas): the same steps, to the bit, as the library round.
TEST(Line, StepsEqualThoseOfTheLibraryRound) {
    std::mt19937 rng(52);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // These catch rounding done as floor(x + 0.5): for 0.49999999999999994 the sum is itself
    // rounded to 1, and beyond 2^52, where doubles have no fraction, adding a half can move an odd
    // number to the next even one.
    const double specials[] = {0.5, -0.5, 1.5, -2.5, 0.49999999999999994, -0.49999999999999994, -0.0, 0.0,
                               -0.3, 7, -7, 0x1p52 + 1, -0x1p53, 0x1p52 - 0.5, -(0x1p52 - 0.5), 1e300, 4503599627370495.5, kInf, -kInf, NAN};
    auto pick = [&](int k) {
        switch (k % 4) {
            case 0: return specials[rng() % std::size(specials)];
            case 1: return std::floor(uni(-300, 300)) + 0.5;
            case 2: return std::nextafter(std::floor(uni(-300, 300)) + 0.5, rng() % 2 ? 1e9 : -1e9);
            default: return uni(-300, 300);
        }
    };
    for (int n = 0; n < 200000; n++) {
        // The first two fields run from -20 to 19 and the last two from 0 to 199, so they can
        // cross and give an empty area.
        DrawArea area{static_cast<int32_t>(rng() % 40) - 20, static_cast<int32_t>(rng() % 40) - 20,
                      static_cast<int32_t>(rng() % 200), static_cast<int32_t>(rng() % 200)};
        auto any = [&](double lo, double hi) {
            if (rng() % 3) return pick(static_cast<int>(rng() % 4));
            // The bounds are put in order because the distribution requires low <= high, and an
            // empty area may have them reversed.
            double low = std::min(lo, hi), high = std::max(lo, hi);
            const double at[] = {lo, hi, lo + 0.5, hi - 0.5, -0.0, std::floor(uni(low, high + 1)) + 0.5,
                                 uni(low, high), std::nextafter(hi, 1e9)};
            return at[rng() % std::size(at)];
        };
        double x0 = any(area.l, area.r), y0 = any(area.t, area.b), x1 = any(area.l, area.r), y1 = any(area.t, area.b);
        LineSteps got{}, want{};
        bool drawn = line_steps(area, x0, y0, x1, y1, got);
        ASSERT_EQ(drawn, line_steps_with_library_round(area, x0, y0, x1, y1, want)) << n;
        // When both refuse the line, want was never filled in, so there is nothing to compare.
        if (!drawn) continue;
        ASSERT_EQ(got.y_major, want.y_major) << n;
        ASSERT_TRUE(same_bits(got.first, want.first) && same_bits(got.last, want.last) &&
                    same_bits(got.minor, want.minor) && same_bits(got.slope, want.slope))
            << n << ": " << x0 << " " << y0 << " " << x1 << " " << y1;
    }
}

// Lines drawn together give the pixels of px_line one at a time, over random canvases,
// clips, colours (theme colours too) and alphas.
TEST(Line, ManyAtOnceEqualOneAtATime) {
    std::mt19937 rng(53);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        auto [a, b] = random_canvas_pair(rng, round);
        std::vector<LineSeg> lines(1 + rng() % 40);
        for (LineSeg& l : lines) {
            double reach = rng() % 5 == 0 ? 400 : 100;
            l = {uni(-reach, reach), uni(-reach, reach), uni(-reach, reach), uni(-reach, reach)};
            // Short segments, at most 3 pixels each way, are mixed in among the long ones.
            if (rng() % 9 == 0) l.x1 = l.x0 + uni(-3, 3), l.y1 = l.y0 + uni(-3, 3);
        }
        double colour = round % 13 == 0 ? 0x8C9098 : std::floor(uni(0, 0x1000000));
        double alpha = round % 4 == 0 ? 1 : round % 29 == 3 ? NAN : uni(-0.2, 1.3);
        px_lines(a.surface, a.pen, lines, colour, alpha);
        // The lines must be drawn in list order, since where they cross the later one blends over
        // the earlier.
        for (const LineSeg& l : lines) px_line(b.surface, b.pen, l.x0, l.y0, l.x1, l.y1, colour, alpha);
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}

namespace {
// The rounded rectangle as it was first written: the distance and coverage of every
// pixel of the bounding box worked out on its own.
void rrect_one_pixel_at_a_time(Surface& surface, const Pen& pen, double x, double y, double w, double h,
                               double radius, double colour, double alpha, bool outline) {
    // The sums are checked too, because an infinite x with an opposite infinite w gives NaN
    // although neither is NaN.
    for (double v : {x, y, w, h, x + w, y + h})
        if (v != v) return;
    DrawArea area = drawing_area(surface, pen);
    // Cuts a range to [a, b) inside the area before converting, as a double beyond the 32-bit
    // range may not be cast. A range from -2^41 to 50 on columns 0 to 97 becomes 0 to 50. False
    // means that nothing is left.
    auto cut = [](double lo, double hi, int32_t min, int32_t max, int32_t& a, int32_t& b) {
        a = lo <= min ? min : (lo >= max ? max : static_cast<int32_t>(lo));
        b = hi >= max ? max : (hi <= min ? min : static_cast<int32_t>(hi));
        return a < b;
    };
    int32_t c0, c1, r0, r1;
    if (!cut(std::floor(x), std::ceil(x + w), area.l, area.r, c0, c1)) return;
    if (!cut(std::floor(y), std::ceil(y + h), area.t, area.b, r0, r1)) return;
    double hw = w / 2, hh = h / 2;
    // fmin returns the other operand when one is NaN, so a NaN radius becomes half the shorter
    // side, like an infinite one. The fmax comes last and turns negative radii or sizes into 0.
    double rad = std::fmax(std::fmin(std::fmin(radius, hw), hh), 0.0);
    double cx = x + hw, cy = y + hh;
    Rgb rgb = color_to_rgb(pen, colour);
    float a = static_cast<float>(alpha);
    for (int32_t row = r0; row < r1; row++) {
        double qy = (rad - hh) + std::fabs(row + 0.5 - cy);
        for (int32_t col = c0; col < c1; col++) {
            double qx = (rad - hw) + std::fabs(col + 0.5 - cx);
            double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
            double corner = ox == 0 && oy == 0 ? 0.0 : std::sqrt(ox * ox + oy * oy);
            // d is the signed distance to the edge, negative inside. For a 10 by 10 shape with
            // radius 5, pixel (0, 0) has qx = qy = 4.5, so corner is about 6.36 and d about 1.36:
            // no coverage.
            double d = std::min(std::max(qx, qy), 0.0) + corner - rad;
            // Moves the zero distance half a pixel inwards and folds it, so that coverage falls
            // off on both sides of the stroke.
            if (outline) d = std::fabs(d + 0.5);
            double k = std::clamp(0.5 - d, 0.0, 1.0);
            // At 2^-150 or below k becomes 0 as a float, and blending with it could still change
            // the pixel when alpha is NaN. Writing the test as a negation also skips a NaN k.
            if (!(k > 0x1p-150)) continue;
            uint32_t& p = pixel_at(surface, col, row);
            p = old_blend_pixel(p, rgb, a * static_cast<float>(k));
        }
    }
}
}  // namespace

// Random rounded rectangles, filled and outlined: sub-pixel corners, radii from below 0 to
// beyond the half side (NaN and infinite too), thin and negative sizes, alphas (1, NaN and
// outside 0..1 among them, filled and outlined), clips, the theme remap and far or infinite corners, over
// random pixels: the same pixels as the pixel-by-pixel distance.
TEST(RoundRect, EqualsThePixelByPixelDistance) {
    std::mt19937 rng(52);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        WindowCanvas a = make_canvas(97, 61), b = make_canvas(97, 61);
        same_random_start(a, b, rng, round % 3 == 0);
        a.pen.theme = b.pen.theme = round % 7 == 0;
        // Blocks of 200 words share one of three close colours, so equal neighbours occur as well
        // as noise.
        if (round % 4 == 1)  // plain runs, as panels lie under most shapes
            for (uint64_t i = 0; i < a.surface.pixels.size(); i++)
                a.surface.pixels.data()[i] = b.surface.pixels.data()[i] = 0x1E1E22 + (i / 200 % 3);
        for (int n = 0; n < 12; n++) {
            double x = uni(-30, 100), y = uni(-20, 70), w = uni(-2, 90), h = uni(-2, 60);
            if (n % 3 == 0) x = std::round(x), y = std::round(y), w = std::round(w), h = std::round(h);
            double radius = uni(-3, 40);
            if (n == 4) radius = round % 2 ? NAN : kInf;
            if (n == 5 && round % 5 == 0) w = 1e300;
            // The right edge is then infinite as well, so the cut leaves no columns and nothing
            // may be drawn.
            if (n == 6 && round % 5 == 1) x = -kInf;
            // The right edge comes back to column 50, so the shape is visible although its left
            // corner is far beyond 32 bits.
            if (n == 7 && round % 5 == 2) x = -0x1p41, w = 0x1p41 + 50;
            // Sizes below 1.5 make shapes that cover parts of only a few pixels.
            if (n == 8) w = uni(0, 1.5), h = uni(0, 1.5);
            double colour = n == 9 ? 0x1E1E22 : std::floor(uni(0, 0x1000000));
            const double odd[] = {1, 0, NAN, 1.5, -0.25, 0.999};
            // Odd n are outlined and even n filled, so n % 4 == 1 gives the unusual alphas to
            // outlines, and n % 4 == 2 gives them to filled shapes in odd rounds.
            double alpha = n % 4 == 1 || (n % 4 == 2 && round % 2) ? odd[rng() % 6] : uni(0, 1);
            bool outline = n % 2 == 1;
            if (outline)
                px_rrect_outline(a.surface, a.pen, x, y, w, h, radius, colour, alpha);
            else
                px_rrect(a.surface, a.pen, x, y, w, h, radius, colour, alpha);
            rrect_one_pixel_at_a_time(b.surface, b.pen, x, y, w, h, radius, colour, alpha, outline);
        }
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}
