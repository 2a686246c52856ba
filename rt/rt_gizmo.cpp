// The node gizmos. Circles are rings of the wire renderer on a frame with no rotation,
// so each point is exactly the centre plus its offset; the sphere of the light is the
// wire sphere scaled to 0.3.
#include <cmath>

#include "rt/rt_cam_wire.h"
#include "rt/rt_gizmo.h"
#include "rt/value.h"

namespace rt {

namespace {

// Distances come out in world units only because the f, r and u passed as d have unit length.
Vec3 at(const Vec3& p, double k, const Vec3& d) { return {p.x + k * d.x, p.y + k * d.y, p.z + k * d.z}; }

// A frame at P with no rotation and unit scale: place() is P plus the local point.
Xform unturned(double px, double py, double pz, double s = 1) { return {px, py, pz, s, s, s, 0, 0, 0}; }

}  // namespace

void sw_camera_gizmo(const CamView& cam, double px, double py, double pz,
                     double yaw, double pitch, double colour, double alpha) {
    double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    Vec3 p{px, py, pz};
    // An orthonormal frame in a world whose y runs downward. Yaw and pitch 0 give f = (0, 0, 1), r
    // = (1, 0, 0) and u = (0, -1, 0); a small positive pitch makes f.y negative and so tilts the
    // view up.
    Vec3 f{sy * cp, -sp, cy * cp}, r{cy, 0, -sy}, u{-sy * sp, -cp, -cy * sp};
    Vec3 m = at(p, 1.6, f);
    // The far face is 1.8 by 1.1 around m: a and b are its lower corners, c and d its upper ones,
    // and the tip stands 0.33 above the upper edge.
    Vec3 a = at(at(m, -0.9, r), -0.55, u), b = at(at(m, 0.9, r), -0.55, u);
    Vec3 c = at(at(m, 0.9, r), 0.55, u), d = at(at(m, -0.9, r), 0.55, u);
    Vec3 tip = at(m, 0.88, u);
    const Vec3* lines[10][2] = {{&p, &a}, {&p, &b}, {&p, &c}, {&p, &d}, {&a, &b},
                                {&b, &c}, {&c, &d}, {&d, &a}, {&c, &tip}, {&d, &tip}};
    WireLines wire(cam, colour, alpha);
    for (const auto& l : lines) wire.seg(*l[0], *l[1]);
    wire.flush();
    sw_box(cam, {px, py, pz, 0.35, 0.25, 0.25, 0, yaw, 0}, colour, alpha);
}

void sw_light_gizmo(const CamView& cam, double px, double py, double pz,
                     double range, double colour, double alpha) {
    sw_sphere(cam, unturned(px, py, pz, 0.3), colour, alpha);
    // Unit scale here keeps range in world units; the globe's frame would shrink it to 0.3 of
    // that.
    sw_ring(cam, unturned(px, py, pz), 1, 0, range, 32, colour, alpha * 0.25);
    const UnitCircle& rays = *unit_circle(8);
    WireLines lines(cam, colour, alpha);
    for (int k = 0; k < 8; k++) {
        double c = rays.cos[k], s = rays.sin[k];
        lines.seg({px + 0.45 * c, py, pz + 0.45 * s}, {px + 0.8 * c, py, pz + 0.8 * s});
    }
    lines.seg({px, py - 0.45, pz}, {px, py - 0.8, pz});
    lines.seg({px, py + 0.45, pz}, {px, py + 0.8, pz});
}

void sw_spawn_gizmo(const CamView& cam, double px, double py, double pz,
                     double yaw, double colour, double alpha) {
    Vec3 p{px, py, pz};
    Vec3 f{std::sin(yaw), 0, std::cos(yaw)}, r{std::cos(yaw), 0, -std::sin(yaw)};
    Vec3 top{px, py - 1.6, pz}, low{px, py - 1.0, pz};
    // The pennant's base is the pole between 1.0 and 1.6 above the ground, and its point is level
    // with the middle of that, at 1.3.
    Vec3 flag = at({px, py - 1.3, pz}, 0.9, f);
    sw_seg(cam, p, top, colour, alpha);
    sw_seg(cam, top, flag, colour, alpha);
    sw_seg(cam, flag, low, colour, alpha);
    sw_ring(cam, unturned(px, py, pz), 1, 0, 0.5, 16, colour, alpha);
    Vec3 tip = at(p, 1.2, f), back = at(p, 0.8, f);
    sw_seg(cam, p, tip, colour, alpha);
    sw_seg(cam, tip, at(back, 0.25, r), colour, alpha);
    sw_seg(cam, tip, at(back, -0.25, r), colour, alpha);
}

void sw_audio_gizmo(const CamView& cam, double px, double py, double pz,
                     double radius, double colour, double alpha) {
    sw_box(cam, {px, py, pz, 0.25, 0.3, 0.2, 0, 0, 0}, colour, alpha);
    sw_ring(cam, unturned(px, py, pz), 1, 0, 0.7, 16, colour, alpha * 0.7);
    // The floor of 0.8 keeps this circle outside the inner one of 0.7, even for radius 0.
    sw_ring(cam, unturned(px, py, pz), 1, 0, max(0.8, radius), 24, colour, alpha * 0.3);
}

void sw_actor_gizmo(const CamView& cam, double px, double py, double pz,
                     double yaw, double height, double colour, double alpha) {
    double h = height, r = 0.22 * h, q = h / 4, half = h / 2;
    double my = py - half;
    // Local heights -1 and 1 scale by q to a quarter of the height either side of the middle. For
    // height 1.8 the rings stand 1.35 and 0.45 above the foot, with radius 0.396.
    Xform rings{px, my, pz, r, q, r, 0, yaw, 0};
    sw_ring(cam, rings, 1, -1, 1, 20, colour, alpha);
    sw_ring(cam, rings, 1, 1, 1, 20, colour, alpha);
    Placement body(rings);
    const UnitCircle& sides = *unit_circle(4);
    WireLines lines(cam, colour, alpha);
    for (int k = 0; k < 4; k++) {
        double c = sides.cos[k], s = sides.sin[k];
        lines.seg(body.place(c, -1, s), body.place(c, 1, s));
    }
    lines.flush();
    double outline = alpha * 0.7;
    // Two upright ellipses, one across and one along the facing, reach from foot to head because y
    // scales by half.
    sw_ring(cam, {px, my, pz, r, half, 1, 0, yaw, 0}, 2, 0, 1, 20, colour, outline);
    sw_ring(cam, {px, my, pz, r, half, r, 0, yaw, 0}, 0, 0, 1, 20, colour, outline);
    // Needs a frame of unit scale, since the one of the rings would multiply half by r.
    Vec3 front = Placement({px, my, pz, 1, 1, 1, 0, yaw, 0}).place(0, 0, half);
    sw_seg(cam, {px, my, pz}, front, colour, alpha);
}

}  // namespace rt
