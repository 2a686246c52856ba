#pragma once
// The software wireframe renderer: node placement of local points, and near-clipped
// 3-D lines, dots, labels, wire shapes, the ground grid and the axes gizmo, drawn
// through the camera of rt/rt_cam.h. Every wire line goes one way (sw_seg): both ends
// to view space, an end nearer than 0.08 in front of the eye slid along the segment to
// that depth (both ends nearer: nothing), both ends projected, the line dropped when
// both ends lie more than 2000 pixels beyond the same side of the viewport, else one
// px_line with the first end first. Colours and alphas reach px_line unchanged.
#include <string_view>

#include "gfx/raster.h"
#include "rt/rt_cam.h"
#include "rt/value.h"

namespace rt {

// ---- Placement ------------------------------------------------------------------------
// Turns about x, then y, then z (radians).
Vec3 r3_rot(double x, double y, double z, double rx, double ry, double rz);
// The local point scaled, turned and moved to the position.
Vec3 r3_local(double lx, double ly, double lz, double px, double py, double pz, double sx, double sy,
            double sz, double rx, double ry, double rz);

// A node transform: position, scale per local axis, rotation (radians, about x, y, z).
struct Xform {
    double px, py, pz, sx, sy, sz, rx, ry, rz;
};
// The turn of r3_rot from the cosines and sines of its three angles.
inline Vec3 wire_turn(double x, double y, double z, double cx, double sx, double cy, double sy, double cz,
                      double sz) {
    double y1 = y * cx - z * sx, z1 = y * sx + z * cx;
    double x2 = x * cy + z1 * sy, z2 = z1 * cy - x * sy;
    return {x2 * cz - y1 * sz, x2 * sz + y1 * cz, z2};
}

// A transform with its cosines and sines worked out once: place() gives exactly what
// r3_local gives, for shapes that place many points. Inline: shapes place thousands.
class Placement {
public:
    explicit Placement(const Xform& t);
    Vec3 place(double lx, double ly, double lz) const {
        Vec3 r = wire_turn(lx * t_.sx, ly * t_.sy, lz * t_.sz, cx_, sx_, cy_, sy_, cz_, sz_);
        return {r.x + t_.px, r.y + t_.py, r.z + t_.pz};
    }

private:
    Xform t_;
    double cx_, sx_, cy_, sy_, cz_, sz_;
};

// ---- Lines, dots, labels ------------------------------------------------------------------
// The projected depth of the near limit (0.08 in the description above).
constexpr double sw_line_near = 0.08;
double sw_line(double x1, double y1, double z1, double x2, double y2, double z2, double colour,
               double alpha);
double sw_seg(const Vec3& a, const Vec3& b, double colour, double alpha);
// Point lists; a missing or non-number item reads as 0 through the number coercion.
double sw_seg(const Value& a, const Value& b, double colour, double alpha);
// The same line with the camera already read, for callers that draw many.
void sw_seg(const CamView& cam, const Vec3& a, const Vec3& b, double colour, double alpha);
// The screen line sw_seg draws for a and b; false when it draws none.
bool sw_seg_screen(const CamView& cam, const Vec3& a, const Vec3& b, gfx::LineSeg& out);
// The same from both ends already in view space (CamView::to_view).
bool sw_seg_screen_view(const CamView& cam, Vec3 va, Vec3 vb, gfx::LineSeg& out);
// The screen point of a view-space point at or beyond the near limit. No depth floor
// here: every such depth is at least the near limit.
inline void wire_screen(const CamView& c, const Vec3& v, double& sx, double& sy) {
    double d = v.z + c.cam_zd;
    sx = c.vp_cx + (c.vp_f * v.x) / d;
    sy = c.vp_cy + (c.vp_f * v.y) / d;
}
// The viewport widened by the drop distance of the description above: the line between
// two screen points, unless both lie beyond one side of it.
struct WireBounds {
    static constexpr double drop = 2000;
    double right, left, bottom, top;
    explicit WireBounds(const CamView& c)
        : right(c.vp_x + c.vp_w + drop), left(c.vp_x - drop), bottom(c.vp_y + c.vp_h + drop), top(c.vp_y - drop) {}
    bool line(double sx1, double sy1, double sx2, double sy2, gfx::LineSeg& out) const {
        if ((sx1 > right && sx2 > right) || (sx1 < left && sx2 < left)) return false;
        if ((sy1 > bottom && sy2 > bottom) || (sy1 < top && sy2 < top)) return false;
        out = {sx1, sy1, sx2, sy2};
        return true;
    }
};
// A line end in view space with its screen point worked out once, for shapes whose lines
// share their ends: a line between two ends in front of the near limit takes their screen
// points as they are, one with an end behind it slides that end as sw_seg_screen_view does.
// Inline: a ring's every point is one.
struct WireEnd {
    Vec3 v;
    double sx, sy;  // only when not behind
    bool behind;
};
inline WireEnd wire_end(const CamView& cam, const Vec3& v) {
    WireEnd e{v, 0, 0, v.z < sw_line_near - cam.cam_zd};
    if (!e.behind) wire_screen(cam, v, e.sx, e.sy);
    return e;
}
bool sw_seg_screen_ends(const CamView& cam, const WireEnd& a, const WireEnd& b, gfx::LineSeg& out);
// Lines of one colour and alpha gathered and drawn together, in the order given: the
// pixels of sw_seg one line at a time. What is gathered is drawn by flush() or at the end.
class WireLines {
public:
    WireLines(const CamView& cam, double colour, double alpha)
        : cam_(cam), bounds_(cam), colour_(colour), alpha_(alpha) {}
    ~WireLines() { flush(); }
    WireLines(const WireLines&) = delete;
    WireLines& operator=(const WireLines&) = delete;
    void seg(const Vec3& a, const Vec3& b);
    // Inline, with the widened viewport worked out once: rings draw most lines this way.
    void seg_ends(const WireEnd& a, const WireEnd& b) {
        gfx::LineSeg& l = lines_[count_];
        if (a.behind || b.behind ? !sw_seg_screen_view(cam_, a.v, b.v, l) : !bounds_.line(a.sx, a.sy, b.sx, b.sy, l))
            return;
        if (++count_ == most) flush();
    }
    void flush();

private:
    static constexpr int most = 64;
    const CamView& cam_;
    WireBounds bounds_;
    double colour_, alpha_;
    int count_ = 0;
    gfx::LineSeg lines_[most];
};
// A full-strength dot of radius r pixels, when the point is in front of the eye.
double sw_point(double x, double y, double z, double r, double colour);
// The text in the interface font, starting 6 pixels right of the point and centred
// on it vertically, when the point is in front of the eye.
double sw_label(double x, double y, double z, double size, double colour, std::string_view text);
double sw_label(double x, double y, double z, double size, double colour, const Value& text);
// The same with the camera already read, for callers that label many points.
void sw_label(const CamView& cam, double x, double y, double z, double size, double colour, std::string_view text);
void sw_label(const CamView& cam, double x, double y, double z, double size, double colour, const Value& text);

// The cosine and sine of ring point k = 0 to count of a ring of `count` points, at the
// angle k / count of the shapes' turn (6.2831853): the doubles the ring walk works out,
// computed once. Always there for 4, 8, 16, 20, 24, 28 and 32; for another whole count
// up to 64 while a spare table is free; nothing otherwise.
struct UnitCircle {
    static constexpr int most = 64;
    int count = 0;
    double cos[most + 1], sin[most + 1];
};
const UnitCircle* unit_circle(double count);

// ---- Wire shapes: unit shapes (-1 to 1 on each local axis) placed by a transform ----------
// Each takes the camera read once by its caller, who draws many.
void sw_box(const CamView& cam, const Xform& t, double colour, double alpha);
// The polyline through ring points k = 0, 1, ... while k <= count, at the angle
// k / count of the turn: axis 1 lies in the horizontal x-z plane at y = offset, axis 0
// in the y-z plane at x = offset, any other axis in the x-y plane at z = offset.
void sw_ring(const CamView& cam, const Xform& t, double axis, double offset, double radius, double count,
             double colour, double alpha);
void sw_sphere(const CamView& cam, const Xform& t, double colour, double alpha);
void sw_cylinder(const CamView& cam, const Xform& t, double colour, double alpha);
void sw_cone(const CamView& cam, const Xform& t, double colour, double alpha);
void sw_capsule(const CamView& cam, const Xform& t, double colour, double alpha);
void sw_torus(const CamView& cam, const Xform& t, double colour, double alpha);
// A horizontal rectangle of half-sizes hx and hz, turned by the yaw, with its diagonals.
void sw_plane(const CamView& cam, double px, double py, double pz, double hx, double hz, double yaw,
              double colour, double alpha);

// ---- Ground grid and axes gizmo ---------------------------------------------------------
// A lattice on the plane y = height from -n to n each way, every fifth line major, the
// two axis lines last. Draws nothing unless the step is finite, above 0 and at most
// 10,000 lines fit across.
double sw_grid(double n, double step, double height, double major, double minor);
// Three lines of the given length from the point: along +x, up (-y) and along +z.
double sw_axes(double x, double y, double z, double size);

}  // namespace rt
