// Wire shapes. Each call reads the camera once (nothing changes it during the call)
// and draws every edge through the one wire-line rule, in a fixed order.
#include <cmath>

#include "rt/rt_cam_wire.h"

namespace rt {

namespace {

// The full turn of every shape angle: this decimal, not 2 pi to full precision.
constexpr double full_turn = 6.2831853;

struct Shape {
    CamView cam = CamView::read();
    Placement at;
    double colour;

    Shape(const Xform& t, double col) : at(t), colour(col) {}

    void seg(const Vec3& a, const Vec3& b, double alpha) const { sw_seg(cam, a, b, colour, alpha); }
    void edge(Vec3 la, Vec3 lb, double alpha) const {
        seg(at.place(la.x, la.y, la.z), at.place(lb.x, lb.y, lb.z), alpha);
    }

    void ring(double axis, double offset, double r, double count, double alpha) const {
        // A count that never ends the walk draws nothing.
        if (!std::isfinite(count)) return;
        Vec3 prev{};
        for (double k = 0; k <= count; k++) {
            double a = k / count * full_turn;
            double c = r * std::cos(a), s = r * std::sin(a);
            Vec3 local = axis == 1 ? Vec3{c, offset, s} : axis == 0 ? Vec3{offset, c, s} : Vec3{c, s, offset};
            Vec3 p = at.place(local.x, local.y, local.z);
            if (k >= 1) seg(prev, p, alpha);
            prev = p;
        }
    }

    // Four lines at the quarter turns, from (c, y1, s) to what `end` gives for (c, s).
    template <class End>
    void side_lines(double y1, End end, double alpha) const {
        for (int k = 0; k < 4; k++) {
            double a = k / 4.0 * full_turn;
            double c = std::cos(a), s = std::sin(a);
            edge({c, y1, s}, end(c, s), alpha);
        }
    }
};

}  // namespace

double sw_box(const Xform& t, double colour, double alpha) {
    static constexpr Vec3 corner[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    Shape sh(t, colour);
    Vec3 w[8];
    for (int i = 0; i < 8; i++) w[i] = sh.at.place(corner[i].x, corner[i].y, corner[i].z);
    for (const auto& e : edges) sh.seg(w[e[0]], w[e[1]], alpha);
    return 0;
}

void sw_ring(const Xform& t, double axis, double offset, double radius, double count, double colour,
             double alpha) {
    Shape(t, colour).ring(axis, offset, radius, count, alpha);
}

void sw_sphere(const Xform& t, double colour, double alpha) {
    Shape sh(t, colour);
    sh.ring(1, 0, 1, 24, alpha);
    sh.ring(0, 0, 1, 24, alpha);
    sh.ring(2, 0, 1, 24, alpha);
    sh.ring(1, -0.7, 0.71, 16, alpha * 0.6);
    sh.ring(1, 0.7, 0.71, 16, alpha * 0.6);
}

void sw_cylinder(const Xform& t, double colour, double alpha) {
    Shape sh(t, colour);
    sh.ring(1, -1, 1, 20, alpha);
    sh.ring(1, 1, 1, 20, alpha);
    sh.side_lines(-1, [](double c, double s) { return Vec3{c, 1, s}; }, alpha);
}

void sw_cone(const Xform& t, double colour, double alpha) {
    Shape sh(t, colour);
    sh.ring(1, 1, 1, 20, alpha);
    sh.side_lines(1, [](double, double) { return Vec3{0, -1, 0}; }, alpha);
}

void sw_capsule(const Xform& t, double colour, double alpha) {
    Shape sh(t, colour);
    sh.ring(1, -0.5, 1, 20, alpha);
    sh.ring(1, 0.5, 1, 20, alpha);
    sh.side_lines(-0.5, [](double c, double s) { return Vec3{c, 0.5, s}; }, alpha);
    sh.ring(2, 0, 1, 20, alpha * 0.7);
    sh.ring(0, 0, 1, 20, alpha * 0.7);
}

void sw_torus(const Xform& t, double colour, double alpha) {
    Shape sh(t, colour);
    sh.ring(1, 0, 1, 28, alpha);
    sh.ring(1, 0, 0.3, 20, alpha);
    sh.ring(1, 0.35, 0.65, 24, alpha * 0.6);
    sh.ring(1, -0.35, 0.65, 24, alpha * 0.6);
}

double sw_plane(double px, double py, double pz, double hx, double hz, double yaw, double colour,
                double alpha) {
    Shape sh({px, py, pz, hx, 1, hz, 0, yaw, 0}, colour);
    Vec3 w[4] = {sh.at.place(-1, 0, -1), sh.at.place(1, 0, -1), sh.at.place(1, 0, 1), sh.at.place(-1, 0, 1)};
    for (int i = 0; i < 4; i++) sh.seg(w[i], w[(i + 1) % 4], alpha);
    sh.seg(w[0], w[2], alpha * 0.35);
    sh.seg(w[1], w[3], alpha * 0.35);
    return 0;
}

}  // namespace rt
