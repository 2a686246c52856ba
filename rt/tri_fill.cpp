#include "rt/tri_fill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace gfx;
using runtime::rt_round;

namespace rt {

namespace {

struct Vertex {
    double x, y;
};

// The vertices top to bottom. On equal heights this order of swaps decides which edge
// is the long one (top to bottom) and so which x a flat edge gives.
struct ByHeight {
    Vertex a, b, c;
};
ByHeight by_height(double x0, double y0, double x1, double y1, double x2, double y2) {
    Vertex v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);
    if (v[2].y < v[0].y) std::swap(v[0], v[2]);
    if (v[2].y < v[1].y) std::swap(v[1], v[2]);
    return {v[0], v[1], v[2]};
}

constexpr double kMaxRows = 4000;

// An edge's x at the row centre s; an edge this flat gives its start's x.
struct Edge {
    double ox, oy, dx, dy;
    bool flat;
    Edge(Vertex from, Vertex to)
        : ox(from.x), oy(from.y), dx(to.x - from.x), dy(to.y - from.y), flat(dy <= 0.0001) {}
    double at(double s) const { return flat ? ox : ox + (s - oy) * dx / dy; }
};

}  // namespace

void tri_rows(double x0, double y0, double x1, double y1, double x2, double y2, std::vector<HSpan>& out) {
    auto [a, b, c] = by_height(x0, y0, x1, y1, x2, y2);
    double first = std::floor(a.y), last = std::ceil(c.y);
    if (last - first > kMaxRows) return;
    Edge along(a, c), upper(a, b), lower(b, c);
    for (double row = first; row <= last; row++) {
        double s = row + 0.5;
        if (!(a.y <= s && s <= c.y)) continue;
        double xa = along.at(s), xb = s < b.y ? upper.at(s) : lower.at(s);
        double left = rt_round(min(xa, xb)), right = rt_round(max(xa, xb));
        out.push_back({left, row, max(1, right - left)});
    }
}

namespace {

// Coordinates whose sizes add up to less than this (x and y apart) take the stepped
// rows: a stepped end is then within 2^-19 of a pixel of the exact x (4001 steps of
// 2^-32 and the slope's own rounding), and every span, whole numbers below 2^25, is one
// px_hspans paints without rounding.
constexpr double kStepped = 0x1p24;
constexpr int64_t kOne = int64_t{1} << 32;
// An end this close to a half (2^-12 of a pixel) is rounded from its exact x.
constexpr uint32_t kNear = 1u << 20;
constexpr int64_t kRowLimit = static_cast<int64_t>(kMaxRows);


int64_t rounded(double x) { return static_cast<int64_t>(rt_round(x)); }

// An edge walked down the rows as x + 1/2 in 32.32 fixed point plus kNear: the integer
// part is the rounded x whenever the fraction is above 2 kNear, that is whenever x is
// not within kNear of a half; the few ends that are get rounded from the exact x.
struct EdgeWalk {
    int64_t fixed, step;
};
// The walk from row centre s on. Tall: the edge passes two row centres or more, so it is
// a pixel high at least.
template <bool Tall = false>
[[gnu::always_inline]] inline EdgeWalk edge_walk(Vertex from, Vertex to, double s) {
    double dx = to.x - from.x, dy = to.y - from.y;
    // The same x on every row: rounded once, the fraction put where it is never near.
    if ((!Tall && dy <= 0.0001) || dx == 0) return {rounded(from.x) * kOne + kOne / 2, 0};
    double step = dx / dy * 0x1p32;
    int64_t fixed = static_cast<int64_t>(from.x * 0x1p32 + (s - from.y) * step) + (kOne / 2 + kNear);
    // An edge under a pixel high meets one row at most, and its slope may be huge.
    return {fixed, Tall || dy >= 1 ? static_cast<int64_t>(step) : 0};
}
bool near(int64_t fixed) { return static_cast<uint32_t>(fixed) <= 2 * kNear; }

struct Ends {
    int64_t lo, hi;
};
// A row's ends rounded from the exact x, as tri_rows has them. Out of line: few rows
// come here.
[[gnu::noinline]] Ends exact_ends(const ByHeight& t, int64_t row) {
    double s = static_cast<double>(row) + 0.5;
    int64_t xa = rounded(Edge(t.a, t.c).at(s));
    int64_t xb = rounded(s < t.b.y ? Edge(t.a, t.b).at(s) : Edge(t.b, t.c).at(s));
    return {std::min(xa, xb), std::max(xa, xb)};
}

// Columns lo..hi of the row at line, at least one pixel wide.
template <bool Clip, typename Paint>
[[gnu::always_inline]] inline void paint_row(uint32_t* line, int64_t lo, int64_t hi, const DrawArea& area,
                                             const Paint& paint) {
    int64_t end = hi > lo + 1 ? hi : lo + 1;
    if constexpr (Clip) {
        if (lo < area.l) lo = area.l;
        if (end > area.r) end = area.r;
        if (lo < end) paint(line + lo, end - lo);
    } else {
        paint(line + lo, end - lo);
    }
}

// The triangle's rows r0..r1 (the middle vertex's edges switched at row split) in one
// loop: the long edge on one side throughout, the short ones on the other. Clip: the
// columns are cut to the area (otherwise every row lies within them).
template <bool Clip, typename Paint>
[[gnu::always_inline]] inline void paint_tri(const ByHeight& t, int64_t r0, int64_t split, int64_t r1,
                                             Surface& surface, const DrawArea& area, const Paint& paint) {
    int64_t stride = static_cast<int64_t>(surface.stride);
    uint32_t* line = surface.pixels.data() + r0 * stride;
    if (r0 == r1) {  // a sliver's one row: its ends cost less worked out than walked
        Ends ends = exact_ends(t, r0);
        paint_row<Clip>(line, ends.lo, ends.hi, area, paint);
        return;
    }
    // The middle vertex right of the long edge (or on it): the long edge is the left one.
    double cross = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
    bool long_left = cross >= 0;
    bool upper_first = r0 < split;
    double s0 = static_cast<double>(r0) + 0.5;
    EdgeWalk along = edge_walk<true>(t.a, t.c, s0);  // over rows r0 and r1's centres
    EdgeWalk other = upper_first ? edge_walk(t.a, t.b, s0) : edge_walk(t.b, t.c, s0);
    EdgeWalk left = long_left ? along : other, right = long_left ? other : along;
    int64_t to = upper_first && split <= r1 ? split - 1 : r1;
    // Counted down to the half's last row: row is to + 1 - count.
    int64_t count = to - r0 + 1;
    for (;;) {
        do {
            if (near(left.fixed) || near(right.fixed)) [[unlikely]] {
                Ends ends = exact_ends(t, to + 1 - count);
                paint_row<Clip>(line, ends.lo, ends.hi, area, paint);
            } else {
                // Both ends a safe way from a half: rounded as the exact ones are, and in
                // order (a pair the wrong way round lies within the error of each other).
                paint_row<Clip>(line, left.fixed >> 32, right.fixed >> 32, area, paint);
            }
            left.fixed += left.step;
            right.fixed += right.step;
            line += stride;
        } while (--count);
        if (to == r1) return;
        // The lower edge from the row below the middle vertex on.
        (long_left ? right : left) = edge_walk(t.b, t.c, static_cast<double>(split) + 0.5);
        count = r1 - to;
        to = r1;
    }
}

template <typename Paint>
void paint_tri(const ByHeight& t, int64_t r0, int64_t split, int64_t r1, Surface& surface, const DrawArea& area,
               bool clip, const Paint& paint) {
    if (clip) paint_tri<true>(t, r0, split, r1, surface, area, paint);
    else paint_tri<false>(t, r0, split, r1, surface, area, paint);
}

// The triangle's rows first..last cut to the area, painted with the colour (its word,
// the channels 0..255 each) and alpha worked out once.
[[gnu::noinline]] void paint_visible(Surface& surface, const DrawArea& area, const ByHeight& t, int64_t first,
                                     int64_t last, uint32_t word, double alpha) {
    int64_t r0 = std::max<int64_t>(first, area.t), r1 = std::min<int64_t>(last, area.b - 1);
    if (r0 > r1 || area.l >= area.r) return;
    // Every end lies within the vertices' columns, give or take the rounding: wholly
    // left or right of the area, no row reaches it; wholly inside, none needs cutting.
    double left = t.a.x < t.b.x ? t.a.x : t.b.x, right = t.a.x < t.b.x ? t.b.x : t.a.x;
    left = t.c.x < left ? t.c.x : left;
    right = right < t.c.x ? t.c.x : right;
    if (right < area.l - 1.0 || left >= area.r + 1.0) return;
    bool clip = !(left >= area.l && right <= area.r - 1.0);
    int64_t split = first_row_from(t.b.y);  // the first row below the middle vertex
    float a = static_cast<float>(alpha);
    if (a >= 0.999f) {
        paint_tri(t, r0, split, r1, surface, area, clip, [word](uint32_t* p, int64_t n) { fill_short(p, n, word); });
        return;
    }
    Rgb rgb{word >> 16, (word >> 8) & 255, word & 255};
    if (unit_cover(a)) {
        Blend blend(rgb);
        paint_tri(t, r0, split, r1, surface, area, clip,
                  [&blend, a](uint32_t* p, int64_t n) { blend_row_unit(p, n, blend, a); });
        return;
    }
    // The table costs about a thousand blends to build: only a large fill repays it
    // (half the box, about what a triangle covers). Both give the same pixels.
    double pixels = static_cast<double>(r1 - r0 + 1) * std::min(right - left, static_cast<double>(area.r - area.l)) / 2;
    if (pixels >= 1024) {
        BlendTable table(rgb, a);
        paint_tri(t, r0, split, r1, surface, area, clip, [&table](uint32_t* p, int64_t n) {
            for (int64_t i = 0; i < n; i++) p[i] = table(p[i]);
        });
        return;
    }
    Blend blend(rgb);
    paint_tri(t, r0, split, r1, surface, area, clip, [&blend, a](uint32_t* p, int64_t n) {
        for (int64_t i = 0; i < n; i++) p[i] = blend(p[i], a);
    });
}

// Far out or not a number: the rows as they are, painted one by one.
[[gnu::noinline]] void paint_far(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1,
                                 double x2, double y2, double colour, double alpha) {
    static std::vector<HSpan> spans;
    spans.clear();
    tri_rows(x0, y0, x1, y1, x2, y2, spans);
    px_hspans(surface, pen, spans, colour, alpha);
}

// The drawing area and a colour's word, looked up for each triangle that paints.
struct LookEach {
    const Surface& surface;
    const Pen& pen;
    DrawArea area() const { return drawing_area(surface, pen); }
    uint32_t word(double colour) const { return rgb_word(color_to_rgb(pen, colour)); }
};

// The same for a run of triangles: the area once, the word once a colour.
class LookOnce {
public:
    LookOnce(const Surface& surface, const Pen& pen) : pen_(pen), area_(drawing_area(surface, pen)) {}
    const DrawArea& area() const { return area_; }
    uint32_t word(double colour) {
        uint64_t bits = std::bit_cast<uint64_t>(colour);
        if (!have_word_ || bits != colour_bits_)
            word_ = rgb_word(color_to_rgb(pen_, colour)), colour_bits_ = bits, have_word_ = true;
        return word_;
    }

private:
    const Pen& pen_;
    DrawArea area_;
    uint32_t word_ = 0;
    uint64_t colour_bits_ = 0;
    bool have_word_ = false;
};

template <typename Look>
[[gnu::always_inline]] inline void fill_tri_with(Surface& surface, const Pen& pen, Look& look, double x0, double y0,
                                                 double x1, double y1, double x2, double y2, double colour,
                                                 double alpha) {
    // Most of a solid scene's triangles are sliver-thin or beyond the screen: the rows
    // first, from the top and bottom alone, before the area, colour or edges.
    if (!(std::fabs(y0) + std::fabs(y1) + std::fabs(y2) < kStepped))  // false for NaN too
        return paint_far(surface, pen, x0, y0, x1, y1, x2, y2, colour, alpha);
    // No height is NaN here: the top and the bottom are the sorted vertices' own.
    ByHeight t = by_height(x0, y0, x1, y1, x2, y2);
    int64_t first = first_row_from(t.a.y), last = last_row_to(t.c.y);
    if (first > last) return;  // no row's centre within the height
    // The pixels the height touches run from first - 1 to last + 2 at most: their count
    // is worked out only near the limit.
    if (last - first > kRowLimit - 3 && base::ceil_i64(t.c.y) - base::floor_i64(t.a.y) > kRowLimit) return;
    if (!(std::fabs(x0) + std::fabs(x1) + std::fabs(x2) < kStepped))
        return paint_far(surface, pen, x0, y0, x1, y1, x2, y2, colour, alpha);
    paint_visible(surface, look.area(), t, first, last, look.word(colour), alpha);
}

}  // namespace

void fill_tri(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, double x2, double y2,
              double colour, double alpha) {
    LookEach look{surface, pen};
    fill_tri_with(surface, pen, look, x0, y0, x1, y1, x2, y2, colour, alpha);
}

void fill_quads(Surface& surface, const Pen& pen, std::span<const TriQuad> quads) {
    LookOnce look(surface, pen);
    for (const TriQuad& q : quads) {
        const double* f = q.f;
        fill_tri_with(surface, pen, look, f[0], f[1], f[2], f[3], f[4], f[5], f[8], f[9]);
        fill_tri_with(surface, pen, look, f[0], f[1], f[4], f[5], f[6], f[7], f[8], f[9]);
    }
}

}  // namespace rt
