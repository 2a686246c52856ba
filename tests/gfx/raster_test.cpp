#include <cmath>
#include <limits>

#include "gfx/raster.h"
#include "tests/gfx/canvas_fixture.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Pixels set to `word` as a set of (x, y) for small canvases.
std::vector<std::pair<int, int>> lit(WindowCanvas& c, uint32_t word) {
    std::vector<std::pair<int, int>> out;
    for (uint64_t y = 0; y < c.height; y++)
        for (uint64_t x = 0; x < c.width; x++)
            if (canvas_at(c, x, y) == word) out.push_back({int(x), int(y)});
    return out;
}
}  // namespace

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
        px_rect(c, k.x, k.y, k.w, k.h, 0xFFFFFF, 1);
        EXPECT_EQ(lit(c, 0xFFFFFF), k.pixels) << k.x << "," << k.w;
    }
}

TEST(Rect, ClipAndThemeAndBars) {
    WindowCanvas c = make_canvas(20, 20);
    c.clip_on = 1, c.clip_x0 = 0, c.clip_y0 = 0, c.clip_x1 = 4, c.clip_y1 = 4;
    px_rect(c, -10, -10, 100, 100, 0xFFFFFF, 1);
    EXPECT_EQ(count_not(c), 16);
    c.clip_on = 0;
    px_rect(c, -10, -10, 100, 100, 0xFFFFFF, 1);
    EXPECT_EQ(count_not(c), 400);

    WindowCanvas t = make_canvas(4, 2);
    t.theme = 1;
    px_rect(t, 0, 0, 1, 1, 0x1B1B1B, 1);
    canvas_at(t, 1, 0) = 0x123456;
    t.colour = 0x1B1B1B;
    draw_pixel(t, 1, 0);
    EXPECT_EQ(px(t, 0, 0), 0x000000u);
    EXPECT_EQ(px(t, 1, 0), 0x1B1B1Bu);
    px_hline(t, 0, 1, 3, 0xFF, 1);
    px_vline(t, 3, 0, 2, 0xFF00, 1);
    EXPECT_EQ(lit(t, 0xFF), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(lit(t, 0xFF00), (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}}));
}

TEST(Rect, OutlineBandsBlendTwiceWhenTheyOverlap) {
    WindowCanvas c = make_canvas(8, 4);
    px_outline(c, 0, 0, 5, 1, 0xFFFFFF, 0.5);
    EXPECT_EQ(px(c, 0, 0), 0xBFBFBFu);  // 127 then 127 + 64
    EXPECT_EQ(px(c, 4, 0), 0xBFBFBFu);
    EXPECT_EQ(px(c, 5, 0), 0u);
    WindowCanvas d = make_canvas(8, 8);
    px_outline(d, 1, 1, 4, 4, 0xFF0000, 1);
    EXPECT_EQ(count_not(d), 12);
    EXPECT_EQ(px(d, 2, 2), 0u);
    EXPECT_EQ(px(d, 4, 3), 0xFF0000u);
}

TEST(Line, CoverageSplitsAcrossTheMinorAxis) {
    WindowCanvas c = make_canvas(16, 16);
    px_line(c, 0, 10.5, 9, 10.5, 0xFFFFFF, 1);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(px(c, x, 10), 0x7F7F7Fu) << x;
        EXPECT_EQ(px(c, x, 11), 0x7F7F7Fu) << x;
    }
    EXPECT_EQ(px(c, 10, 10), 0u);
    EXPECT_EQ(count_not(c), 20);

    WindowCanvas d = make_canvas(4, 4);
    canvas_at(d, 0, 1) = 0x123456;
    px_line(d, 0, 0, 0, 0, 0xFFFFFF, 1);
    EXPECT_EQ(px(d, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(px(d, 0, 1), 0x123456u);
    px_line(d, 0, 0, kInf, 3, 0xFF, 1);
    px_line(d, NAN, 0, 3, 3, 0xFF, 1);
    EXPECT_EQ(count_not(d), 2);

    // Steep lines step along y; end points are swapped to run upward.
    WindowCanvas e = make_canvas(8, 8);
    e.colour = 0x00FF00;
    draw_line(e, 3, 6, 3, 1);
    EXPECT_EQ(lit(e, 0x00FF00).size(), 6u);
    EXPECT_EQ(px(e, 3, 0), 0u);
}

TEST(Line, FarEndPointsAreCutToTheArea) {
    WindowCanvas c = make_canvas(10, 10);
    c.clip_on = 1, c.clip_x0 = 2, c.clip_y0 = 0, c.clip_x1 = 5, c.clip_y1 = 10;
    px_line(c, -1e300, 5, 1e300, 5, 0xFFFFFF, 1);
    EXPECT_EQ(lit(c, 0xFFFFFF), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}, {4, 5}}));
    px_line(c, -1e15, -1e15, 1e15, 1e15, 0xFF, 1);  // a diagonal through the area
    EXPECT_EQ(px(c, 3, 3), 0xFFu);
}

TEST(RoundShapes, DiscRingAndRoundedRectCoverage) {
    WindowCanvas c = make_canvas(20, 20);
    px_disc(c, 10.5, 10.5, 3, 0xFFFFFF, 1);
    EXPECT_EQ(px(c, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(px(c, 13, 10), 0x7F7F7Fu);
    EXPECT_EQ(px(c, 14, 10), 0u);

    WindowCanvas r = make_canvas(20, 20);
    px_ring(r, 10, 10, 4, 0xFFFFFF, 1);
    EXPECT_EQ(px(r, 10, 10), 0u);
    EXPECT_NE(px(r, 13, 10), 0u);

    WindowCanvas a = make_canvas(12, 12), b = make_canvas(12, 12);
    px_rrect(a, 0, 0, 10, 10, 100, 0xFFFFFF, 1);
    px_rrect(b, 0, 0, 10, 10, 5, 0xFFFFFF, 1);
    EXPECT_EQ(std::vector<uint32_t>(a.pixels.data(), a.pixels.data() + 144),
              std::vector<uint32_t>(b.pixels.data(), b.pixels.data() + 144));
    EXPECT_NE(px(a, 0, 0), 0xFFFFFFu);
    WindowCanvas sq = make_canvas(12, 12);
    px_rrect(sq, 0, 0, 10, 10, -4, 0xFFFFFF, 1);
    EXPECT_EQ(lit(sq, 0xFFFFFF).size(), 100u);

    WindowCanvas o = make_canvas(12, 12);
    px_rrect_outline(o, 0, 0, 10, 10, 0, 0xFFFFFF, 1);
    EXPECT_EQ(lit(o, 0x7F7F7F).size(), 36u);
    EXPECT_EQ(count_not(o), 36);
    EXPECT_EQ(px(o, 1, 1), 0u);
}

TEST(Hsl, ChannelsTruncateAfterDoubleArithmetic) {
    struct Case {
        double h, s, l;
        uint32_t word;
    } cases[] = {
        {0, 70, 50, 0xD82626}, {120, 100, 50, 0x00FF00}, {-120, 100, 50, 0x0000FF},
        {60, 100, 50, 0xFEFF00}, {0, 0, 100, 0xFFFFFF}, {NAN, NAN, NAN, 0x000000},
    };
    WindowCanvas c;
    for (const Case& k : cases) {
        set_color_hsl(c, k.h, k.s, k.l);
        EXPECT_EQ(c.colour, k.word) << k.h;
    }
}

TEST(Circle, SmallRadiiAndFilledRows) {
    WindowCanvas c = make_canvas(8, 8);
    draw_circle(c, 3, 3, 0);
    draw_circle(c, 5, 5, -1);
    EXPECT_EQ(lit(c, 0xFFFFFF), (std::vector<std::pair<int, int>>{{3, 3}}));

    WindowCanvas f = make_canvas(8, 8);
    draw_filled_circle(f, 0, 0, 2);
    // Rows 0..2 with half widths 2, 1, 0 of which columns >= 0 land.
    EXPECT_EQ(lit(f, 0xFFFFFF),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));

    WindowCanvas o = make_canvas(16, 16);
    draw_circle(o, 8, 8, 5);
    EXPECT_EQ(px(o, 13, 8), 0xFFFFFFu);
    EXPECT_EQ(px(o, 8, 3), 0xFFFFFFu);
    EXPECT_EQ(px(o, 8, 8), 0u);
}

// The direct formula that serves huge radii must agree with the midpoint walk.
TEST(Circle, DirectColumnMatchesTheWalk) {
    for (int64_t r : {0, 1, 2, 3, 7, 10, 99, 1000, 4095, 65537, 1000003}) {
        int64_t px = r, py = 0, e = 1 - r;
        for (;;) {
            ASSERT_EQ(midpoint_circle_x(r, py), px) << "r " << r << " q " << py;
            if (e < 0) {
                e += 2 * py + 3;
            } else {
                px--;
                e += 2 * (py - (px + 1)) + 5;
            }
            py++;
            if (px < py) {
                EXPECT_LT(midpoint_circle_x(r, py), py);
                break;
            }
        }
    }
    EXPECT_EQ(midpoint_circle_x(INT64_MAX, 0), INT64_MAX);
}

TEST(Circle, HugeRadiusDrawsOnlyTheVisibleArc) {
    WindowCanvas c = make_canvas(64, 64);
    // Centre far to the left: the arc crosses the canvas near x = 32.
    draw_circle(c, 32 - 1e12, 32, 1e12);
    EXPECT_EQ(px(c, 32, 32), 0xFFFFFFu);
    EXPECT_EQ(count_not(c), 64);
    WindowCanvas f = make_canvas(64, 64);
    draw_filled_circle(f, 0, 0, 9e18);
    EXPECT_EQ(count_not(f), 64 * 64);
}

TEST(Robustness, NaNAndHugeValuesFinishQuickly) {
    WindowCanvas c = make_canvas(32, 32);
    draw_circle(c, 0, 0, 1e300);
    draw_circle(c, NAN, 0, 5);
    draw_filled_circle(c, 1e300, 1e300, 1e300);
    draw_pixel(c, NAN, 0);
    px_rect(c, NAN, 0, 5, 5, 0xFF, 1);
    px_rect(c, 1e300, -1e300, 1e300, 1e300, 0xFF, 1);
    px_disc(c, 0, 0, NAN, 0xFF, 1);
    px_ring(c, 1e300, 0, 1e300, 0xFF, 1);
    px_rrect(c, NAN, 0, 4, 4, 1, 0xFF, 1);
    px_rrect_outline(c, 0, 0, kInf, 4, 1, 0xFF, 1);
    px_text8(c, 0, 1e300, 0xFF, "A", 1);
    px_text8(c, -1e300, 0, 0xFF, std::string(100000, 'A'), 1);
    EXPECT_EQ(count_not(c), 0);
    px_text8(c, 0, 0, 0xFF, "\\\\", 1e300);  // the top-left block covers everything
    EXPECT_EQ(count_not(c), 32 * 32);
    PointD far[] = {{-1e308, 0}, {1e308, 0}, {1e308, 40}, {-1e308, 40}};
    WindowCanvas p = make_canvas(8, 8);
    draw_poly_fill(p, far, 4, 0xFF);
    EXPECT_EQ(count_not(p), 64);
}
