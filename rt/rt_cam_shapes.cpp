// Wire shapes. Each draws every edge through the one wire-line rule, in a fixed order,
// with the camera its caller read once for the many shapes of a pass.
#include <cmath>

#include "rt/rt_cam_wire.h"

namespace rt {

namespace {

// The full turn of every shape angle: this decimal, not 2 pi to full precision.
constexpr double full_turn = 6.2831853;

UnitCircle circle_of(int n) {
    UnitCircle u;
    double count = n;
    for (int k = 0; k <= n; k++) {
        double a = k / count * full_turn;
        u.cos[k] = std::cos(a);
        u.sin[k] = std::sin(a);
    }
    u.count = n;
    return u;
}

struct Shape {
    const CamView& cam;
    Placement at;
    double colour;

    Shape(const CamView& c, const Xform& t, double col) : cam(c), at(t), colour(col) {}

    void edge(WireLines& lines, Vec3 la, Vec3 lb) const {
        lines.seg(at.place(la.x, la.y, la.z), at.place(lb.x, lb.y, lb.z));
    }

    void ring(double axis, double offset, double r, double count, double alpha) const {
        // A count that never ends the walk draws nothing.
        if (!std::isfinite(count)) return;
        // The axis chosen once a ring rather than once a point.
        if (axis == 1)
            ring_of(r, count, alpha, [offset](double c, double s) { return Vec3{c, offset, s}; });
        else if (axis == 0)
            ring_of(r, count, alpha, [offset](double c, double s) { return Vec3{offset, c, s}; });
        else
            ring_of(r, count, alpha, [offset](double c, double s) { return Vec3{c, s, offset}; });
    }

    // The ring's points, local(c, s) of each, and the lines between them.
    template <class Local>
    void ring_of(double r, double count, double alpha, Local local) const {
        const UnitCircle* table = unit_circle(count);
        WireLines lines(cam, colour, alpha);
        // Each point is the end of one line and the start of the next: turned to view
        // space and projected once.
        WireEnd prev{};
        for (double k = 0; k <= count; k++) {
            double c, s;
            if (table) {
                int i = static_cast<int>(k);
                c = r * table->cos[i], s = r * table->sin[i];
            } else {
                double a = k / count * full_turn;
                c = r * std::cos(a), s = r * std::sin(a);
            }
            Vec3 l = local(c, s);
            Vec3 p = at.place(l.x, l.y, l.z);
            WireEnd v = wire_end(cam, cam.to_view(p.x, p.y, p.z));
            if (k >= 1) lines.seg_ends(prev, v);
            prev = v;
        }
    }

    // Four lines at the quarter turns, from (c, y1, s) to what `end` gives for (c, s).
    template <class End>
    void side_lines(double y1, End end, double alpha) const {
        const UnitCircle& quarter = *unit_circle(4);
        WireLines lines(cam, colour, alpha);
        for (int k = 0; k < 4; k++) {
            double c = quarter.cos[k], s = quarter.sin[k];
            edge(lines, {c, y1, s}, end(c, s));
        }
    }
};

}  // namespace

const UnitCircle* unit_circle(double count) {
    // The counts of the shapes and gizmos first, then a few spare tables for others.
    static UnitCircle tables[10] = {circle_of(4),  circle_of(8),  circle_of(16), circle_of(20),
                                    circle_of(24), circle_of(28), circle_of(32)};
    if (!(count >= 1 && count <= UnitCircle::most)) return nullptr;
    int n = static_cast<int>(count);
    if (n != count) return nullptr;  // not whole
    for (UnitCircle& u : tables) {
        if (u.count == 0) u = circle_of(n);
        if (u.count == n) return &u;
    }
    return nullptr;
}

void sw_box(const CamView& cam, const Xform& t, double colour, double alpha) {
    static constexpr Vec3 corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    Shape sh(cam, t, colour);
    WireEnd v[8];  // the corners, each turned and projected once for its three edges
    for (int i = 0; i < 8; i++) {
        Vec3 w = sh.at.place(corner[i].x, corner[i].y, corner[i].z);
        v[i] = wire_end(cam, cam.to_view(w.x, w.y, w.z));
    }
    WireLines lines(cam, colour, alpha);
    for (const auto& e : edges) lines.seg_ends(v[e[0]], v[e[1]]);
}

void sw_ring(const CamView& cam, const Xform& t, double axis, double offset, double radius, double count,
             double colour, double alpha) {
    Shape(cam, t, colour).ring(axis, offset, radius, count, alpha);
}

void sw_sphere(const CamView& cam, const Xform& t, double colour, double alpha) {
    Shape sh(cam, t, colour);
    sh.ring(1, 0, 1, 24, alpha);
    sh.ring(0, 0, 1, 24, alpha);
    sh.ring(2, 0, 1, 24, alpha);
    sh.ring(1, -0.7, 0.71, 16, alpha * 0.6);
    sh.ring(1, 0.7, 0.71, 16, alpha * 0.6);
}

void sw_cylinder(const CamView& cam, const Xform& t, double colour, double alpha) {
    Shape sh(cam, t, colour);
    sh.ring(1, -1, 1, 20, alpha);
    sh.ring(1, 1, 1, 20, alpha);
    sh.side_lines(-1, [](double c, double s) { return Vec3{c, 1, s}; }, alpha);
}

void sw_cone(const CamView& cam, const Xform& t, double colour, double alpha) {
    Shape sh(cam, t, colour);
    sh.ring(1, 1, 1, 20, alpha);
    sh.side_lines(1, [](double, double) { return Vec3{0, -1, 0}; }, alpha);
}

void sw_capsule(const CamView& cam, const Xform& t, double colour, double alpha) {
    Shape sh(cam, t, colour);
    sh.ring(1, -0.5, 1, 20, alpha);
    sh.ring(1, 0.5, 1, 20, alpha);
    sh.side_lines(-0.5, [](double c, double s) { return Vec3{c, 0.5, s}; }, alpha);
    sh.ring(2, 0, 1, 20, alpha * 0.7);
    sh.ring(0, 0, 1, 20, alpha * 0.7);
}

void sw_torus(const CamView& cam, const Xform& t, double colour, double alpha) {
    Shape sh(cam, t, colour);
    sh.ring(1, 0, 1, 28, alpha);
    sh.ring(1, 0, 0.3, 20, alpha);
    sh.ring(1, 0.35, 0.65, 24, alpha * 0.6);
    sh.ring(1, -0.35, 0.65, 24, alpha * 0.6);
}

void sw_plane(const CamView& cam, double px, double py, double pz, double hx, double hz, double yaw,
              double colour, double alpha) {
    Shape sh(cam, {px, py, pz, hx, 1, hz, 0, yaw, 0}, colour);
    Vec3 w[4] = {sh.at.place(-1, 0, -1), sh.at.place(1, 0, -1), sh.at.place(1, 0, 1), sh.at.place(-1, 0, 1)};
    WireLines sides(cam, colour, alpha);
    for (int i = 0; i < 4; i++) sides.seg(w[i], w[(i + 1) % 4]);
    sides.flush();
    WireLines diagonals(cam, colour, alpha * 0.35);
    diagonals.seg(w[0], w[2]);
    diagonals.seg(w[1], w[3]);
}

}  // namespace rt
