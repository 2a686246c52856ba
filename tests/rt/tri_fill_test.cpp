#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "gfx/raster.h"
#include "rt/tri_fill.h"
#include "rt/value.h"
#include "runtime/rt_table.h"
#include "tests/gfx/canvas_fixture.h"

using namespace gfx;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The filled triangle as it was first written: every row's ends worked out in doubles
// and rounded on their own, the spans painted by px_hspans. The stepped fill must give
// exactly these pixels, and tri_rows exactly these spans.
std::vector<HSpan> tri_as_first_written(double x0, double y0, double x1, double y1, double x2, double y2) {
    struct P {
        double x, y;
    } v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);
    if (v[2].y < v[0].y) std::swap(v[0], v[2]);
    if (v[2].y < v[1].y) std::swap(v[1], v[2]);
    const P &a = v[0], &b = v[1], &c = v[2];
    std::vector<HSpan> spans;
    double first = std::floor(a.y), last = std::ceil(c.y);
    if (last - first > 4000) return spans;
    bool long_flat = c.y - a.y <= 0.0001, upper_flat = b.y - a.y <= 0.0001, lower_flat = c.y - b.y <= 0.0001;
    for (double row = first; row <= last; row++) {
        double s = row + 0.5;
        if (!(a.y <= s && s <= c.y)) continue;
        double xa = long_flat ? a.x : a.x + (s - a.y) * (c.x - a.x) / (c.y - a.y);
        double xb;
        if (s < b.y) xb = upper_flat ? a.x : a.x + (s - a.y) * (b.x - a.x) / (b.y - a.y);
        else xb = lower_flat ? b.x : b.x + (s - b.y) * (c.x - b.x) / (c.y - b.y);
        double left = runtime::rt_round(rt::min(xa, xb)), right = runtime::rt_round(rt::max(xa, xb));
        spans.push_back({left, row, rt::max(1, right - left)});
    }
    return spans;
}

bool same_bits(const std::vector<HSpan>& a, const std::vector<HSpan>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(HSpan)) == 0);
}

struct Tri {
    double x0, y0, x1, y1, x2, y2;
};

// Random triangles of every kind the fill meets: editor-sized with fractions, ends on
// halves and quarters (rounding ties on every row), 45-degree and upright edges, thin
// and collinear, flat and nearly flat, across and beyond the canvas, near the row
// limit, and far out, huge or not numbers at all.
Tri random_tri(std::mt19937& rng, int kind, double w, double h) {
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto grid = [&](double lo, double hi, double step) { return std::round(uni(lo, hi) / step) * step; };
    double cx = uni(-15, w + 15), cy = uni(-15, h + 15);
    switch (kind) {
    case 0:
        return {cx + uni(-8, 8), cy + uni(-8, 8), cx + uni(-8, 8), cy + uni(-8, 8), cx + uni(-8, 8), cy + uni(-8, 8)};
    case 1: {
        double step = rng() % 2 ? 0.5 : 0.25;
        return {grid(-20, w + 20, step), grid(-20, h + 20, step), grid(-20, w + 20, step),
                grid(-20, h + 20, step), grid(-20, w + 20, step), grid(-20, h + 20, step)};
    }
    case 2: {  // a diamond's half: edges at 45 degrees from whole or half points
        double x = grid(0, w, 0.5), y = grid(0, h, 0.5), r = grid(0, 30, 0.5);
        return {x - r, y, x, y + (rng() % 2 ? r : -r), x + r, y};
    }
    case 3: {  // upright edges
        double x = uni(-10, w + 10), y0 = uni(-10, h + 10), y1 = uni(-10, h + 10);
        return {x, y0, x, y1, x + uni(-40, 40), uni(-10, h + 10)};
    }
    case 4: {  // thin: the third vertex on or next to the line through the others
        double x0 = uni(-50, w + 50), y0 = uni(-50, h + 50), x1 = uni(-50, w + 50), y1 = uni(-50, h + 50);
        double t = uni(-0.5, 1.5), off = rng() % 3 == 0 ? 0 : uni(-1e-6, 1e-6);
        return {x0, y0, x1, y1, x0 + t * (x1 - x0) + off, y0 + t * (y1 - y0)};
    }
    case 5: {  // flat, or nearly: heights about the flat limit
        double dy = std::vector<double>{0, 0.00005, 0.0001, 0.00011, 0.3, uni(0, 2)}[rng() % 6];
        double y = cy + (rng() % 2 ? 0.5 : uni(0, 1));
        return {uni(-30, w + 30), y, uni(-30, w + 30), y + dy * uni(0, 1), uni(-30, w + 30), y + dy};
    }
    case 6: {  // across and well beyond the canvas
        double reach = rng() % 2 ? 300 : 3000;
        return {uni(-reach, reach), uni(-reach, reach), uni(-reach, reach),
                uni(-reach, reach), uni(-reach, reach), uni(-reach, reach)};
    }
    case 7: {  // about 4000 rows tall
        double top = uni(-4010, h);
        double tall = std::vector<double>{3998.5, 3999, 3999.5, 4000, 4000.5, 4001}[rng() % 6] + uni(0, 0.6);
        return {uni(-20, w + 20), top, uni(-20, w + 20), top + uni(0, tall), uni(-20, w + 20), top + tall};
    }
    case 8: {  // huge, far, or not numbers, each in one coordinate of a small triangle
        Tri t{cx, cy, cx + uni(-20, 20), cy + uni(-20, 20), cx + uni(-20, 20), cy + uni(-20, 20)};
        double odd[] = {0x1p24, -0x1p24, 0x1p24 - 1, 3e7, -2e9, 1e300, kInf, -kInf, NAN, 1e6, -1e6};
        double* slot[] = {&t.x0, &t.y0, &t.x1, &t.y1, &t.x2, &t.y2};
        *slot[rng() % 6] = odd[rng() % (sizeof odd / sizeof odd[0])];
        return t;
    }
    default: {  // big and sub-pixel, many rows blended with the table
        return {uni(-40, w + 40), uni(-40, h + 40), uni(-40, w + 40),
                uni(-40, h + 40), uni(-40, w + 40), uni(-40, h + 40)};
    }
    }
}

// Random triangles with random colours (channels over 255, theme remapped, negative),
// alphas (opaque, just under and over the opaque limit, fractional, out of range, NaN),
// clips and strides over random pixels: the stepped fill gives the pixels of the spans
// as first written, and tri_rows those spans bit for bit.
TEST(TriFill, EqualsTheRowsAsFirstWritten) {
    std::mt19937 rng(5151);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 400; round++) {
        auto [a, b] = random_canvas_pair(rng, round);
        double w = static_cast<double>(a.surface.stride), h = static_cast<double>(a.surface.height);
        a.pen.theme = b.pen.theme = round % 7 == 0;
        for (int n = 0; n < 12; n++) {
            int kind = static_cast<int>(rng() % 10);
            Tri t = random_tri(rng, kind, w, h);
            double colour = n % 5 == 0 ? 0x508EDF : n % 11 == 0 ? uni(-2, 0x2000000) : std::floor(uni(0, 0x1000000));
            double alphas[] = {1, 1, 0.9995, 0.998, uni(0, 1), uni(0, 1), uni(-0.2, 1.3), NAN};
            double alpha = alphas[rng() % (n == 7 && round % 13 == 0 ? 8 : 7)];
            std::vector<HSpan> expect = tri_as_first_written(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
            std::vector<HSpan> rows;
            rt::tri_rows(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, rows);
            rt::fill_tri(a.surface, a.pen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, colour, alpha);
            px_hspans(b.surface, b.pen, expect, colour, alpha);
            auto message = [&] {
                return testing::Message() << "round " << round << " kind " << kind << " (" << t.x0 << ", "
                                          << t.y0 << ") (" << t.x1 << ", " << t.y1 << ") (" << t.x2 << ", "
                                          << t.y2 << ") alpha " << alpha;
            };
            ASSERT_TRUE(same_bits(rows, expect)) << message();
            ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                                   b.surface.pixels.data()))
                << message();
        }
    }
}

// Rows of every width from one pixel up (the short fills' cases: under four, up to eight,
// up to sixteen, longer) ending on the surface's last column, where a store past a row's
// end would land on the next row's first pixel, on a clip's right edge, and starting on
// the first column or the clip's left edge; opaque and blended both ways.
TEST(TriFill, ShortRowsStopAtTheirEnds) {
    std::mt19937 rng(77);
    for (int width = 1; width <= 34; width++)
        for (bool clip : {false, true})
            for (double alpha : {1.0, 0.5, 1.2}) {
                WindowCanvas a = make_canvas(44, 40), b = make_canvas(44, 40);
                same_random_start(a, b, rng, false);
                if (clip) {
                    for (WindowCanvas* c : {&a, &b}) c->pen = Pen{0xFFFFFF, 1, 3, 1, 37, 39, 0};
                }
                double l = clip ? 3 : 0, r = clip ? 37 : 44, w = width;
                Tri tris[] = {{r - w, 1, r, 1, r, 1 + w}, {l, 1, l + w, 1, l, 1 + w}, {r - w, 38, r, 38, r, 38 - w}};
                for (const Tri& t : tris) {
                    rt::fill_tri(a.surface, a.pen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, 0x3366CC, alpha);
                    px_hspans(b.surface, b.pen, tri_as_first_written(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2), 0x3366CC,
                              alpha);
                }
                ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                                       b.surface.pixels.data()))
                    << "width " << width << " clip " << clip << " alpha " << alpha;
            }
}

// Fills t on both canvases, one by the stepped fill and one by the spans as first
// written, and says whether their pixels still agree.
bool same_as_first_written(WindowCanvas& a, WindowCanvas& b, const Tri& t, double colour, double alpha) {
    rt::fill_tri(a.surface, a.pen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, colour, alpha);
    px_hspans(b.surface, b.pen, tri_as_first_written(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2), colour, alpha);
    return std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                      b.surface.pixels.data());
}

// Every vertex height on a row centre, one step of the double either side of it, or
// between, about the first rows of the surface and of a clip and below zero, where the
// first and last rows, the switch to the lower edge and the one-row slivers turn on a
// single step; each with edges slanted, upright or ending on half columns.
TEST(TriFill, HeightsOnAndBesideRowCentresEqualTheRowsAsFirstWritten) {
    std::vector<double> ys = {-0.25, 0.0, 1.0, 2.2};
    for (double y : {-3.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.5})
        ys.insert(ys.end(), {std::nextafter(y, -kInf), y, std::nextafter(y, kInf)});
    Tri columns[] = {{3.5, 0, 20.5, 0, 9.25, 0}, {10, 0, 10.5, 0, 11, 0}, {20.5, 0, 3.5, 0, 12.5, 0}, {6, 0, 6, 0, 16.5, 0}};
    std::mt19937 rng(99);
    for (bool clip : {false, true}) {
        WindowCanvas a = make_canvas(26, 6), b = make_canvas(26, 6);
        same_random_start(a, b, rng, false);
        if (clip) {
            for (WindowCanvas* c : {&a, &b}) c->pen = Pen{0xFFFFFF, 1, 2, 1, 24, 3, 0};
        }
        int n = 0;
        for (double y0 : ys)
            for (double y1 : ys)
                for (double y2 : ys) {
                    Tri t = columns[n % 4];
                    t.y0 = y0, t.y1 = y1, t.y2 = y2;
                    double alpha = n++ % 3 == 0 ? 0.5 : 1;
                    ASSERT_TRUE(same_as_first_written(a, b, t, 0x102030 * (n % 7 + 1), alpha))
                        << "clip " << clip << " heights " << y0 << " " << y1 << " " << y2 << " columns " << t.x0;
                }
    }
}

// Triangles about the row limit: whole pixels from the top's floor to the bottom's
// ceiling just over 4000 draw nothing, 4000 or fewer draw, whatever the fractions.
TEST(TriFill, TheRowLimitEqualsTheRowsAsFirstWritten) {
    std::mt19937 rng(4000);
    WindowCanvas a = make_canvas(30, 12), b = make_canvas(30, 12);
    same_random_start(a, b, rng, false);
    int drawn = 0, tried = 0;
    for (double top : {-3990.5, -3.7, -3.5, -3.2, -0.5, 0.3, 0.5, 0.7}) {
        std::vector<double> bottoms;
        for (double d : {3997.5, 3998.0, 3998.2, 3998.5, 3998.8, 3999.0, 3999.5, 4000.0, 4000.5, 4001.0})
            bottoms.push_back(top + d);
        for (double whole : {std::floor(top) + 3999, std::floor(top) + 4000, std::floor(top) + 4001})
            bottoms.insert(bottoms.end(), {std::nextafter(whole, -kInf), whole, std::nextafter(whole, kInf)});
        for (double bottom : bottoms) {
            Tri t{2, top, 28, (top + bottom) / 2, 15, bottom};
            ASSERT_TRUE(same_as_first_written(a, b, t, 0x404040 + tried++, 1)) << top << " to " << bottom;
            drawn += !tri_as_first_written(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2).empty();
        }
    }
    // Both sides of the limit met.
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, tried - 20);
}

}  // namespace

// Quads drawn together (runs of one colour, colours that differ only in sign or NaN,
// every kind of triangle of the test above, theme remapping) give the pixels of each
// quad's two triangles filled one at a time.
TEST(TriFill, QuadsEqualTheirTrianglesOneAtATime) {
    std::mt19937 rng(6464);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; round++) {
        auto [a, b] = random_canvas_pair(rng, round);
        double w = static_cast<double>(a.surface.stride), h = static_cast<double>(a.surface.height);
        a.pen.theme = b.pen.theme = round % 7 == 0;
        std::vector<rt::TriQuad> quads(1 + rng() % 30);
        double colours[] = {0x508EDF, 0.0, -0.0, NAN, std::floor(uni(0, 0x1000000)), uni(-2, 0x2000000)};
        double colour = colours[rng() % 6], alpha = 1;
        for (rt::TriQuad& q : quads) {
            Tri t = random_tri(rng, static_cast<int>(rng() % 10), w, h);
            Tri u = random_tri(rng, static_cast<int>(rng() % 10), w, h);
            if (rng() % 3 == 0) colour = colours[rng() % 6];
            if (rng() % 3 == 0) alpha = std::vector<double>{1, 0.9995, uni(0, 1), uni(-0.2, 1.3), NAN}[rng() % 5];
            q = {{t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, u.x0, u.y0, colour, alpha}};
        }
        rt::fill_quads(a.surface, a.pen, quads);
        for (const rt::TriQuad& q : quads) {
            const double* f = q.f;
            rt::fill_tri(b.surface, b.pen, f[0], f[1], f[2], f[3], f[4], f[5], f[8], f[9]);
            rt::fill_tri(b.surface, b.pen, f[0], f[1], f[4], f[5], f[6], f[7], f[8], f[9]);
        }
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}
