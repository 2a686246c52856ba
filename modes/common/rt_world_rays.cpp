// Solids and ray tests of the world: slab and sphere tests, the scan over
// fx_solids with the floor, segment visibility and the standing-body test.
#include <cmath>
#include <string_view>

#include "modes/common/rt_list_view.h"
#include "modes/common/rt_nodes.h"
#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "modes/common/rt_world_tags.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::max;
using rt::min;

// Bounds that keep slab distances finite for rays parallel to an axis.
constexpr double kFar = 1000000;
// A direction component smaller than this counts as parallel to its axis, and ray_box then judges
// that axis by the origin alone instead of dividing by it.
constexpr double kParallel = 0.000001;

// Both the list builder and fx_is_solid match against this table, so a tag added here affects rays
// and spot tests once fx_solids_build has run again.
constexpr std::string_view kSolidTags[] = {"solid", tags::door, tags::console, tags::wreck, tags::glass};

bool is_solid_tag(const Value& tag) {
    for (std::string_view t : kSolidTags)
        if (rt::scene_store::is_text(tag, t)) return true;
    return false;
}

// The solids with the columns the tests read, each list read once per call.
struct Solids {
    // The entries are node row numbers. The columns below are indexed by such a row number, not by
    // the position in this list.
    ListView rows{keys::fx_solids};
    ListView vis = ListView::column("vis");
    ListView px = ListView::column("px"), py = ListView::column("py"), pz = ListView::column("pz");
    ListView sx = ListView::column("sx"), sy = ListView::column("sy"), sz = ListView::column("sz");

    bool shown(double row) const { return vis.num(row) > 0.5; }
};

double floor_y() { return rt::to_num(rt::sc_get("floor", rt::num(0))); }

}  // namespace

// Slab test: the ray is inside the box where its spans between the three pairs of planes overlap.
// Returns the entry distance in multiples of the direction's length, 0 when the origin is inside,
// and -1 for a miss or a box behind. Along +x with a box from 2 to 5, an origin at 0 gives 2, an
// origin at 3 gives 0 and an origin at 6 gives -1.
double ray_box(double ox, double oy, double oz, double dx, double dy, double dz, double x0, double y0,
               double z0, double x1, double y1, double z1) {
    const double o[3] = {ox, oy, oz}, d[3] = {dx, dy, dz}, lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    double tmin = -kFar, tmax = kFar;
    for (int a = 0; a < 3; a++) {
        if (std::fabs(d[a]) < kParallel) {
            // A parallel ray never crosses these two planes, so it misses unless it already lies
            // between them; if it does, the axis sets no limit.
            if (o[a] < lo[a] || o[a] > hi[a]) return -1;
            continue;
        }
        double t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        // With a negative direction t1 is the far plane, hence the min and max before narrowing
        // the span.
        tmin = max(tmin, min(t1, t2));
        tmax = min(tmax, max(t1, t2));
    }
    if (tmax < max(tmin, 0)) return -1;
    return tmin >= 0 ? tmin : 0;
}

// Nearest entry into a sphere, or -1. The direction must have length 1, because the quadratic
// leaves out its squared length. From the origin along +x to a centre at 5 with radius 1, b is -5,
// k is 24 and disc is 1, so t is 4. An origin inside the sphere gives -1, where ray_box would give
// 0.
double ray_sphere(double ox, double oy, double oz, double dx, double dy, double dz, double cx, double cy,
                  double cz, double r) {
    double mx = ox - cx, my = oy - cy, mz = oz - cz;
    double b = mx * dx + my * dy + mz * dz;
    double k = mx * mx + my * my + mz * mz - r * r;
    double disc = b * b - k;
    if (disc < 0) return -1;
    double t = -b - std::sqrt(disc);
    return t < 0 ? -1 : t;
}

// Keeps the nearest shown solid closer than maxd, then lets the floor replace it if that is closer
// still. Comparisons are strict: a surface exactly at maxd is no hit, and of two equal distances
// the earlier row wins. maxd is measured in the direction's length, like the distances of ray_box.
RayHit ray_world(double ox, double oy, double oz, double dx, double dy, double dz, double maxd) {
    Solids s;
    double best = maxd, hit = kRayNothing;
    for (size_t k = 0; k < s.rows.size(); k++) {
        double row = s.rows.num(k);
        if (!s.shown(row)) continue;
        double px = s.px.num(row), py = s.py.num(row), pz = s.pz.num(row);
        double sx = s.sx.num(row), sy = s.sy.num(row), sz = s.sz.num(row);
        double t = ray_box(ox, oy, oz, dx, dy, dz, px - sx, py - sy, pz - sz, px + sx, py + sy, pz + sz);
        if (t >= 0 && t < best) {
            best = t;
            hit = row;
        }
    }
    // y grows downwards, so only a descending ray can meet the floor, and the limit also keeps the
    // division away from zero. An origin below the floor gives a negative t and no hit. Face 2 is
    // the same number a box's top gets.
    if (dy > 0.0001) {
        double t = (floor_y() - oy) / dy;
        if (t >= 0 && t < best) return {t, kRayFloor, 2};
    }
    if (hit < 0) return {maxd, kRayNothing, 0};
    double hx = ox + dx * best, hy = oy + dy * best, hz = oz + dz * best;
    double px = s.px.num(hit), py = s.py.num(hit), pz = s.pz.num(hit);
    double sx = s.sx.num(hit), sy = s.sy.num(hit), sz = s.sz.num(hit);
    // Distances from the hit point to the planes, in the order -x, +x, -y, +y, -z, +z; the
    // smallest names the face. For a unit half-size box at the origin hit at (-1, 0.3, 0.2), the
    // first gap is 0, so the face is 0. On an edge the lower number wins.
    const double gaps[6] = {std::fabs(hx - (px - sx)), std::fabs(hx - (px + sx)), std::fabs(hy - (py - sy)),
                            std::fabs(hy - (py + sy)), std::fabs(hz - (pz - sz)), std::fabs(hz - (pz + sz))};
    int face = 0;
    for (int f = 1; f < 6; f++)
        if (gaps[f] < gaps[face]) face = f;
    return {best, hit, static_cast<double>(face)};
}

// Normalises the segment so that maxd is its real length, and solids beyond the end point do not
// count. The floor blocks as well, and so does a box that holds the start point.
bool ray_clear(double ax, double ay, double az, double bx, double by, double bz) {
    double dx = bx - ax, dy = by - ay, dz = bz - az;
    double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Points this close count as visible to each other, which also avoids dividing by a zero
    // length.
    if (len < 0.001) return true;
    return ray_world(ax, ay, az, dx / len, dy / len, dz / len, len).hit == kRayNothing;
}

// Tests a body standing with its feet at y. Sideways it is a square of half-width r, not a circle.
bool fx_spot_free(double x, double z, double r, double y) {
    Solids s;
    for (size_t k = 0; k < s.rows.size(); k++) {
        double row = s.rows.num(k);
        if (!s.shown(row)) continue;
        if (!(std::fabs(x - s.px.num(row)) < s.sx.num(row) + r && std::fabs(z - s.pz.num(row)) < s.sz.num(row) + r))
            continue;
        double py = s.py.num(row), sy = s.sy.num(row);
        double top = py - sy, bottom = py + sy;
        // The body fills y - 1.7 to y - 0.35, and smaller y is higher. With feet at 0, a box whose
        // top is at -0.2 is low enough to stand over, while one reaching from 0 up to -1 blocks.
        if (bottom > y - 1.7 && top < y - 0.35) return false;
    }
    return true;
}

// Rebuilds the list from the current nodes. Visibility is left out on purpose of the list, since
// the tests read it on each call: hiding a solid needs no rebuild, but adding a box or changing a
// tag does.
void fx_solids_build() {
    rt::list_clear(keys::fx_solids);
    double n = rt::nd_count();
    for (double row = 0; row < n; row++)
        if (rt::scene_store::is_text(rt::nd_get(row, "kind"), "box") && is_solid_tag(rt::nd_get(row, "tag")))
            rt::list_push(keys::fx_solids, rt::num(row));
}

// Reads the node itself rather than fx_solids, so the answer holds even before the list is
// rebuilt.
bool fx_is_solid(double row) {
    // vis exactly 0.5 counts as shown here, unlike the ray tests.
    if (ncol(row, "vis") < 0.5) return false;
    if (!rt::scene_store::is_text(rt::nd_get(row, "kind"), "box")) return false;
    return is_solid_tag(rt::nd_get(row, "tag"));
}

}  // namespace modes
