/*
 * Fills a polygon by the even-odd rule, one pixel row at a time. For each row inside the drawing
 * area it collects where the edges cross the row's centre line, sorts those crossings and stores
 * the colour between successive pairs, without blending. A polygon with any non-finite point is
 * not drawn at all.
 */
#include <algorithm>
#include <cmath>

#include "base/f64_int.h"
#include "gfx/raster.h"

using namespace base;

namespace gfx {

namespace {

void sort_crossings(std::vector<double>& xs) {
    // Insertion sort for short lists, which are the usual case for simple shapes.
    if (xs.size() < 21) {
        for (size_t i = 1; i < xs.size(); i++) {
            double v = xs[i];
            size_t j = i;
            for (; j > 0 && xs[j - 1] > v; j--) xs[j] = xs[j - 1];
            xs[j] = v;
        }
        return;
    }
    std::stable_sort(xs.begin(), xs.end());
}

}  // namespace

void draw_poly_fill(Surface& surface, const Pen& pen, const PointD* points, uint64_t count,
                    uint32_t colour) {
    if (count < 3) return;
    double ymin = points[0].y, ymax = points[0].y;
    for (uint64_t i = 0; i < count; i++) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
        ymin = std::min(ymin, points[i].y);
        ymax = std::max(ymax, points[i].y);
    }
    DrawArea area = drawing_area(surface, pen);
    if (area.empty()) return;
    double start = std::max(ymin, static_cast<double>(area.t));
    double end = std::min(ymax, static_cast<double>(area.b));
    if (!(start < end)) return;
    std::vector<double> xs;
    xs.reserve(count);
    for (int64_t y = static_cast<int64_t>(std::trunc(start)); y < end; y++) {
        double yc = y + 0.5;
        xs.clear();
        bool broken = false;
        for (uint64_t i = 0; i < count; i++) {
            const PointD& p = points[i];
            const PointD& q = points[i + 1 == count ? 0 : i + 1];
            // The half-open test counts a vertex shared by a rising pair of edges once, and skips
            // level edges, so the division below never has a zero divisor.
            if (!(std::min(p.y, q.y) <= yc && yc < std::max(p.y, q.y))) continue;
            double x = p.x + (q.x - p.x) * ((yc - p.y) / (q.y - p.y));
            if (x != x) broken = true;  // overflowing coordinates: no sound order for this row
            xs.push_back(x);
        }
        if (broken || xs.size() < 2) continue;
        sort_crossings(xs);
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Crossings at 2.3 and 5.6 round to 2 and 6, filling columns 2 to 5.
            int64_t a = std::max<int64_t>(f64_to_int<int64_t>(std::round(xs[k])), area.l);
            int64_t b = std::min<int64_t>(f64_to_int<int64_t>(std::round(xs[k + 1])), area.r);
            for (int64_t col = a; col < b; col++) pixel_at(surface, col, y) = colour;
        }
    }
}

}  // namespace gfx
