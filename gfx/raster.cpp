#include "gfx/raster.h"

#include <cmath>
#include <optional>

#include "base/f64_int.h"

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
