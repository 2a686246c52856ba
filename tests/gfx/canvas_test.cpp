#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gfx/blend_rows.h"
#include "gfx/raster.h"
#include "tests/gfx/canvas_fixture.h"
#include "tests/gfx/old_blend.h"

using namespace kernel;
using namespace gfx;

TEST(Canvas, ColourNumbersToComponents) {
    WindowCanvas c = make_canvas(1, 1);
    struct Case {
        double in;
        uint32_t word;
    } cases[] = {
        {0x123456, 0x123456}, {0x1FFFFFF, 0xFFFFFF}, {-5, 0}, {NAN, 0},
        {std::ldexp(1.0, 40), 0xFFFFFF}, {4294967295.0, 0xFFFFFF}, {74565.9, 0x012345},
    };
    for (const Case& k : cases) EXPECT_EQ(rgb_word(color_to_rgb(c.pen, k.in)), k.word) << k.in;
    c.pen.theme = 1;
    EXPECT_EQ(rgb_word(color_to_rgb(c.pen, 0x1B1B1B)), 0x000000u);
    EXPECT_EQ(rgb_word(color_to_rgb(c.pen, 0xCDD0D8)), 0xF5F5F5u);
    EXPECT_EQ(rgb_word(color_to_rgb(c.pen, 0x1B1B1C)), 0x1B1B1Cu);
    EXPECT_EQ(rgb_word(color_components(0x1B1B1B)), 0x1B1B1Bu);
}

TEST(Canvas, BlendIsSinglePrecisionTruncated) {
    EXPECT_EQ(blend_pixel(0x000000, 255, 255, 255, 0.5f), 0x7F7F7Fu);
    EXPECT_EQ(blend_pixel(0xFFFFFF, 0, 0, 0, 0.5f), 0x7F7F7Fu);
    EXPECT_EQ(blend_pixel(0x102030, 1, 2, 3, 0.0f), 0x102030u);
    EXPECT_EQ(blend_pixel(0x102030, 1, 2, 3, 1.0f), 0x010203u);
    // Coverage outside 0..1 saturates per channel; components above 255 count as 255.
    EXPECT_EQ(blend_pixel(0x808080, 255, 0, 255, 2.0f), 0xFF00FFu);
    EXPECT_EQ(blend_pixel(0x000000, 999, 0, 0, 1.0f), 0xFF0000u);
    EXPECT_EQ(blend_pixel(0x123456, 255, 255, 255, NAN), 0u);
}

// The blend without limits, for coverages in 0..1, gives the limited blend's pixels:
// random old pixels, colours (above 255 too) and coverages (the ends, tiny ones and
// values just inside and outside 0..1 among them).
TEST(Canvas, UnitBlendEqualsTheLimitedBlend) {
    std::mt19937 rng(5);
    const float odd[] = {0.0f, -0.0f, 1.0f, 1e-30f, 0.999f, 0.99999994f, 5e-8f, -1e-7f, 1.0000001f, NAN};
    int unit = 0;
    for (int i = 0; i < 300000; i++) {
        Rgb rgb{static_cast<uint32_t>(rng() % 400), static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 256)};
        uint32_t p = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        if (i % 5 == 0) p = i % 2 ? 0xFFFFFF : 0;
        float a = i % 9 == 0 ? odd[rng() % 10] : std::uniform_real_distribution<float>(-0.1f, 1.1f)(rng);
        ASSERT_EQ(blend_pixel(p, rgb.r, rgb.g, rgb.b, a), old_blend_pixel(p, rgb, a)) << p << " " << a;
        if (!unit_cover(a)) continue;
        unit++;
        ASSERT_EQ(Blend(rgb).unit(p, a), old_blend_pixel(p, rgb, a)) << p << " " << a;
        ASSERT_EQ(Blend(rgb).unit<PlainLanes>(p, a), old_blend_pixel(p, rgb, a)) << p << " " << a;
        // The byte above the channels is no part of the colour.
        ASSERT_EQ(Blend(rgb).unit(p | 0xAB000000u, a), old_blend_pixel(p, rgb, a)) << p << " " << a;
    }
    EXPECT_GT(unit, 200000);
}

TEST(Canvas, DrawingAreaAndRectFill) {
    WindowCanvas c = make_canvas(8, 6);
    DrawArea a = drawing_area(c.surface, c.pen);
    EXPECT_EQ(a.l, 0);
    EXPECT_EQ(a.r, 8);
    EXPECT_EQ(a.b, 6);
    c.pen.clip_on = 1;
    c.pen.clip_x0 = -3, c.pen.clip_y0 = 2, c.pen.clip_x1 = 100, c.pen.clip_y1 = 4;
    a = drawing_area(c.surface, c.pen);
    EXPECT_EQ(a.l, 0);
    EXPECT_EQ(a.t, 2);
    EXPECT_EQ(a.r, 8);
    EXPECT_EQ(a.b, 4);
    fill_rect_alpha(c.surface, c.pen, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Rgb{255, 0, 0}, 1.0f);
    EXPECT_EQ(count_not(c.surface), 16);
    EXPECT_EQ(px(c.surface, 0, 2), 0xFF0000u);
    EXPECT_EQ(px(c.surface, 0, 1), 0u);
    // 0.999f writes outright, anything below blends.
    c.pen.clip_on = 0;
    fill_rect_alpha(c.surface, c.pen, 0, 0, 1, 1, Rgb{255, 255, 255}, 0.999f);
    fill_rect_alpha(c.surface, c.pen, 1, 0, 2, 1, Rgb{255, 255, 255}, 0.9989f);
    EXPECT_EQ(px(c.surface, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(px(c.surface, 1, 0), 0xFEFEFEu);
    fill_rect_alpha(c.surface, c.pen, 5, 5, 5, 6, Rgb{1, 1, 1}, 1.0f);  // empty
    EXPECT_EQ(px(c.surface, 5, 5), 0u);
}

TEST(Canvas, PixelArrayCopiesAndRefusesHugeCounts) {
    WindowCanvas c = make_canvas(2, 2);
    pixel_at(c.surface, 1, 1) = 7;
    WindowCanvas saved = c;
    pixel_at(c.surface, 1, 1) = 9;
    EXPECT_EQ(pixel_at(saved.surface, 1, 1), 7u);
    PixelArray p;
    EXPECT_FALSE(p.allocate(UINT64_MAX / 2));
    EXPECT_FALSE(p.allocate(1ull << 40));
    EXPECT_EQ(p.size(), 0u);
}

// A surface that cannot be had is left as it was; a pen draws the same into any surface.
TEST(Canvas, SurfacesApartFromPens) {
    kernel_ensure_init();
    Surface a, b;
    ASSERT_TRUE(a.allocate(4, 3));
    EXPECT_EQ(a.stride, 4u);
    EXPECT_FALSE(a.allocate(UINT64_MAX / 2, 3));
    EXPECT_FALSE(a.allocate(1ull << 40, 1));
    EXPECT_EQ(a.width, 4u);
    EXPECT_EQ(a.pixels.size(), 12u);
    ASSERT_TRUE(b.allocate(2, 2));
    Pen pen;
    pen.clip_on = 1, pen.clip_x0 = 1, pen.clip_y0 = 0, pen.clip_x1 = 2, pen.clip_y1 = 1;
    px_rect(a, pen, 0, 0, 10, 10, 0x112233, 1);
    px_rect(b, pen, 0, 0, 10, 10, 0x112233, 1);
    EXPECT_EQ(count_not(a), 1);
    EXPECT_EQ(count_not(b), 1);
    EXPECT_EQ(px(a, 1, 0), 0x112233u);
    EXPECT_EQ(px(b, 1, 0), 0x112233u);
}

// A large fill takes a per-channel table; its pixels must equal the per-pixel blend for
// every old channel value.
TEST(Canvas, TableFillEqualsPerPixelBlend) {
    WindowCanvas c = make_canvas(64, 32);
    auto seed = [](uint64_t i) {
        return static_cast<uint32_t>(0xAB000000u | (i & 255) << 16 | ((i * 7 + 3) & 255) << 8 | ((255 - i) & 255));
    };
    // 0.999f and above write outright, so only blending coverages are compared.
    const float alphas[] = {0.0f, 1e-7f, 0.25f, 0.5f, 0.7071f, 0.9989f, -0.5f, -INFINITY, NAN};
    const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {12, 200, 97}, {999, 1, 300}};
    for (float alpha : alphas) {
        for (Rgb rgb : colours) {
            for (uint64_t i = 0; i < c.surface.pixels.size(); i++) c.surface.pixels.data()[i] = seed(i);
            fill_rect_alpha(c.surface, c.pen, 0, 0, 64, 32, rgb, alpha);
            for (uint64_t i = 0; i < c.surface.pixels.size(); i++) {
                ASSERT_EQ(c.surface.pixels.data()[i], blend_pixel(seed(i), rgb.r, rgb.g, rgb.b, alpha))
                    << alpha << " " << rgb.r << " pixel " << i;
            }
        }
    }
}

// The four-a-step row blend, its plain and vector forms, against the blend as first written: random rows of runs and
// of lone colours with any top byte, at any start and length, coverages over 0..1 with
// its ends, colours with channels above 255.
TEST(Canvas, RowBlendEqualsTheOldBlend) {
    std::mt19937 rng(64);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const float ends[] = {0.0f, 1.0f, 1e-7f, 0.99999f, 0.5f};
    std::vector<uint32_t> row(80), before(80);
    for (int round = 0; round < 4000; round++) {
        for (size_t i = 0; i < row.size();) {
            uint32_t word = static_cast<uint32_t>(rng());
            for (int run = uni(1, round % 2 ? 2 : 12); run > 0 && i < row.size(); run--, i++) row[i] = word;
        }
        before = row;
        int start = uni(0, 7), n = uni(0, round % 3 ? 20 : 70);
        Rgb rgb{static_cast<uint32_t>(uni(0, 300)), static_cast<uint32_t>(uni(0, 255)),
                static_cast<uint32_t>(uni(0, 999))};
        float a = round % 5 == 0 ? ends[uni(0, 4)] : std::uniform_real_distribution<float>(0, 1)(rng);
        // The plain form of the kernel beside the build's vector form, on the same row.
        std::vector<uint32_t> plain = row;
        blend_row_unit(row.data() + start, n, Blend(rgb), a);
        blend_row_lanes<PlainLanes>(plain.data() + start, n, Blend(rgb), a);
        for (int i = 0; i < static_cast<int>(row.size()); i++) {
            uint32_t want = i >= start && i < start + n ? old_blend_pixel(before[i], rgb, a) : before[i];
            ASSERT_EQ(row[i], want) << "round " << round << " pixel " << i << " alpha " << a;
            ASSERT_EQ(plain[i], want) << "plain, round " << round << " pixel " << i << " alpha " << a;
        }
    }
}

namespace {
// The blended rectangle as it was first written: every pixel of the cut rectangle blended
// on its own.
void rect_one_pixel_at_a_time(Surface& s, const Pen& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb rgb,
                              float alpha) {
    DrawArea a = drawing_area(s, pen);
    for (int64_t y = std::max(y0, a.t); y < std::min(y1, a.b); y++)
        for (int64_t x = std::max(x0, a.l); x < std::min(x1, a.r); x++)
            pixel_at(s, x, y) = alpha >= 0.999f ? rgb_word(rgb) : old_blend_pixel(pixel_at(s, x, y), rgb, alpha);
}
}  // namespace

// Random rectangles (small and large, cut by random clips) over runs of random colours,
// with random colours and alphas (outside 0..1 and NaN too): the pixel-by-pixel pixels.
TEST(Canvas, AlphaRectEqualsThePixelByPixelBlend) {
    std::mt19937 rng(9);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        WindowCanvas a = make_canvas(90, 70), b = make_canvas(90, 70);
        for (uint64_t i = 0; i < a.surface.pixels.size();) {
            uint32_t word = static_cast<uint32_t>(rng()) & 0xFFFFFF;
            for (int run = uni(1, round % 2 ? 3 : 40); run > 0 && i < a.surface.pixels.size(); run--, i++)
                a.surface.pixels.data()[i] = b.surface.pixels.data()[i] = word;
        }
        if (round % 3 == 0) same_random_clip(a, b, rng);
        for (int n = 0; n < 8; n++) {
            int32_t x0 = uni(-20, 100), y0 = uni(-20, 80);
            int32_t x1 = x0 + uni(0, n % 2 ? 12 : 110), y1 = y0 + uni(0, n % 2 ? 12 : 90);
            Rgb rgb{static_cast<uint32_t>(uni(0, 300)), static_cast<uint32_t>(uni(0, 255)), static_cast<uint32_t>(uni(0, 255))};
            const float odd[] = {0.0f, 1.0f, 0.999f, 0.9989f, -0.25f, 1.5f, NAN};
            float alpha = n == 7 ? odd[uni(0, 6)] : std::uniform_real_distribution<float>(0, 1)(rng);
            fill_rect_alpha(a.surface, a.pen, x0, y0, x1, y1, rgb, alpha);
            rect_one_pixel_at_a_time(b.surface, b.pen, x0, y0, x1, y1, rgb, alpha);
        }
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}
