// The solid shape emitters and the node shapes. Every emitter builds the world corners
// of a fixed tessellation and sends each face through the face step in a fixed order;
// a triangle goes as (a, b, c, a). Each corner is placed and projected once, however
// many faces share it.
#include <cmath>
#include <cstring>

#include "rt/rt_solid.h"
#include "rt/value.h"

namespace rt {

namespace {

// Half and full turns of the tessellations: these decimals, not pi to full precision.
constexpr double half_turn = 3.14159265;
constexpr double full_turn = 6.2831853;
constexpr int sphere_bands = 6, sphere_segments = 10;
constexpr int round_segments = 12;

// The unit sphere's grid point (i, j), worked out once for every sphere. The top pole's
// points differ only in their zeros' signs; where one has the very bits of the point
// before it, its corner is that point's corner.
struct SphereGrid {
    Vec3 at[sphere_bands + 1][sphere_segments + 1];
    bool as_before[sphere_bands + 1][sphere_segments + 1];
    SphereGrid() {
        for (int i = 0; i <= sphere_bands; i++) {
            double th = (i / double(sphere_bands)) * half_turn;
            double st = std::sin(th), ct = std::cos(th);
            for (int j = 0; j <= sphere_segments; j++) {
                double ph = (j / double(sphere_segments)) * full_turn;
                at[i][j] = {st * std::cos(ph), -ct, st * std::sin(ph)};
                as_before[i][j] = j > 0 && std::memcmp(&at[i][j], &at[i][j - 1], sizeof(Vec3)) == 0;
            }
        }
    }
};

// The cosine and sine of ring point k = 0 to 12 of the 12-sided round shapes (point 12
// from its own angle, not taken as point 0).
struct RingTurns {
    double cos[round_segments + 1], sin[round_segments + 1];
    RingTurns() {
        for (int k = 0; k <= round_segments; k++) {
            double a = (k / double(round_segments)) * full_turn;
            cos[k] = std::cos(a);
            sin[k] = std::sin(a);
        }
    }
};

// The ring points at local height y, placed and projected.
struct Ring {
    FaceStep::Corner at[round_segments + 1];
    Ring(const FaceStep& step, const Placement& place, double y) {
        static const RingTurns turns;
        for (int k = 0; k <= round_segments; k++) at[k] = step.corner(place.place(turns.cos[k], y, turns.sin[k]));
    }
};

void solid_box(const FaceStep& step, const Xform& t, double colour, double alpha) {
    static constexpr Vec3 corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Sides z = -1, z = +1, x = -1, x = +1, y = -1, y = +1.
    static constexpr int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                                        {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7}};
    Placement at(t);
    FaceStep::Corner w[8];
    for (int i = 0; i < 8; i++) w[i] = step.corner(at.place(corner[i].x, corner[i].y, corner[i].z));
    for (const auto& f : faces) step.quad(w[f[0]], w[f[1]], w[f[2]], w[f[3]], colour, alpha);
}

void solid_plane(const FaceStep& step, const Xform& t, double colour, double alpha) {
    Placement at({t.px, t.py, t.pz, t.sx, 1, t.sz, 0, t.ry, 0});
    step.quad(at.place(-1, 0, -1), at.place(1, 0, -1), at.place(1, 0, 1), at.place(-1, 0, 1), colour, alpha);
}

void solid_sphere(const FaceStep& step, const Xform& t, double colour, double alpha) {
    static const SphereGrid unit;
    Placement at(t);
    FaceStep::Corner p[sphere_bands + 1][sphere_segments + 1];
    for (int i = 0; i <= sphere_bands; i++)
        for (int j = 0; j <= sphere_segments; j++) {
            const Vec3& u = unit.at[i][j];
            p[i][j] = unit.as_before[i][j] ? p[i][j - 1] : step.corner(at.place(u.x, u.y, u.z));
        }
    for (int i = 0; i < sphere_bands; i++)
        for (int j = 0; j < sphere_segments; j++)
            step.quad(p[i][j], p[i][j + 1], p[i + 1][j + 1], p[i + 1][j], colour, alpha);
}

void solid_cylinder(const FaceStep& step, const Xform& t, double colour, double alpha) {
    Placement at(t);
    FaceStep::Corner c0 = step.corner(at.place(0, -1, 0)), c1 = step.corner(at.place(0, 1, 0));
    Ring low(step, at, -1), high(step, at, 1);
    for (int k = 0; k < round_segments; k++) {
        const FaceStep::Corner &p0 = low.at[k], &p1 = low.at[k + 1];
        const FaceStep::Corner &p2 = high.at[k + 1], &p3 = high.at[k];
        step.quad(p0, p1, p2, p3, colour, alpha);
        step.quad(c0, p1, p0, c0, colour, alpha);
        step.quad(c1, p3, p2, c1, colour, alpha);
    }
}

void solid_cone(const FaceStep& step, const Xform& t, double colour, double alpha) {
    Placement at(t);
    FaceStep::Corner apex = step.corner(at.place(0, -1, 0)), base = step.corner(at.place(0, 1, 0));
    Ring ring(step, at, 1);
    for (int k = 0; k < round_segments; k++) {
        const FaceStep::Corner &q0 = ring.at[k], &q1 = ring.at[k + 1];
        step.quad(apex, q1, q0, apex, colour, alpha);
        step.quad(base, q0, q1, base, colour, alpha);
    }
}

}  // namespace

double sw_solid_box(const Xform& t, double colour, double alpha) {
    solid_box(FaceStep(), t, colour, alpha);
    return 0;
}

double sw_solid_plane(double px, double py, double pz, double sx, double sz, double ry, double colour,
                      double alpha) {
    solid_plane(FaceStep(), {px, py, pz, sx, 1, sz, 0, ry, 0}, colour, alpha);
    return 0;
}

void sw_solid_sphere(const Xform& t, double colour, double alpha) { solid_sphere(FaceStep(), t, colour, alpha); }
void sw_solid_cylinder(const Xform& t, double colour, double alpha) { solid_cylinder(FaceStep(), t, colour, alpha); }
void sw_solid_cone(const Xform& t, double colour, double alpha) { solid_cone(FaceStep(), t, colour, alpha); }

void sw_solid_shape(const FaceStep& step, const Value& kind, const Xform& t, double colour, double alpha) {
    if (kind_is(kind, "plane")) solid_plane(step, t, colour, alpha);
    else if (kind_is(kind, "sphere") || kind_is(kind, "capsule") || kind_is(kind, "torus"))
        solid_sphere(step, t, colour, alpha);
    else if (kind_is(kind, "cylinder")) solid_cylinder(step, t, colour, alpha);
    else if (kind_is(kind, "cone")) solid_cone(step, t, colour, alpha);
    else solid_box(step, t, colour, alpha);
}

void sw_wire_shape(const CamView& cam, const Value& kind, const Xform& t, double colour, double alpha) {
    if (kind_is(kind, "plane")) sw_plane(cam, t.px, t.py, t.pz, t.sx, t.sz, t.ry, colour, alpha);
    else if (kind_is(kind, "sphere")) sw_sphere(cam, t, colour, alpha);
    else if (kind_is(kind, "cylinder")) sw_cylinder(cam, t, colour, alpha);
    else if (kind_is(kind, "cone")) sw_cone(cam, t, colour, alpha);
    else if (kind_is(kind, "capsule")) sw_capsule(cam, t, colour, alpha);
    else if (kind_is(kind, "torus")) sw_torus(cam, t, colour, alpha);
    else sw_box(cam, t, colour, alpha);
}

double sw_shape(const Value& kind, const Xform& t, double colour, double alpha, bool solid) {
    if (solid) sw_solid_shape(FaceStep(), kind, t, colour, alpha);
    else sw_wire_shape(CamView::read(), kind, t, colour, alpha);
    return 0;
}

}  // namespace rt
