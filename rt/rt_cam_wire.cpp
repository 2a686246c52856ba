#include <cmath>
#include <span>

#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam_wire.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

constexpr double label_gap = 6;

// Slides the end `p` toward `q` until its view depth is `near`.
void slide_to(Vec3& p, const Vec3& q, double near) {
    double t = (near - p.z) / (q.z - p.z);
    p.x = p.x + (q.x - p.x) * t;
    p.y = p.y + (q.y - p.y) * t;
    p.z = near;
}

// The screen point of a point in front of the eye, for dots and labels: projected as
// cam_project does; nothing when it is not visible.
bool project_visible(const CamView& cam, double x, double y, double z, double& sx, double& sy) {
    Vec3 s = cam.project(x, y, z);
    if (!cam.visible(s.z)) return false;
    sx = s.x;
    sy = s.y;
    return true;
}

}  // namespace

Vec3 r3_rot(double x, double y, double z, double rx, double ry, double rz) {
    return wire_turn(x, y, z, std::cos(rx), std::sin(rx), std::cos(ry), std::sin(ry), std::cos(rz),
                std::sin(rz));
}

Vec3 r3_local(double lx, double ly, double lz, double px, double py, double pz, double sx, double sy,
            double sz, double rx, double ry, double rz) {
    return Placement({px, py, pz, sx, sy, sz, rx, ry, rz}).place(lx, ly, lz);
}

Placement::Placement(const Xform& t)
    : t_(t),
      cx_(std::cos(t.rx)),
      sx_(std::sin(t.rx)),
      cy_(std::cos(t.ry)),
      sy_(std::sin(t.ry)),
      cz_(std::cos(t.rz)),
      sz_(std::sin(t.rz)) {}

bool sw_seg_screen(const CamView& c, const Vec3& a, const Vec3& b, gfx::LineSeg& out) {
    return sw_seg_screen_view(c, c.to_view(a.x, a.y, a.z), c.to_view(b.x, b.y, b.z), out);
}

bool sw_seg_screen_view(const CamView& c, Vec3 va, Vec3 vb, gfx::LineSeg& out) {
    double near = sw_line_near - c.cam_zd;
    bool a_behind = va.z < near, b_behind = vb.z < near;
    if (a_behind && b_behind) return false;
    if (a_behind) slide_to(va, vb, near);
    if (b_behind) slide_to(vb, va, near);
    double sx1, sy1, sx2, sy2;
    wire_screen(c, va, sx1, sy1);
    wire_screen(c, vb, sx2, sy2);
    return WireBounds(c).line(sx1, sy1, sx2, sy2, out);
}

bool sw_seg_screen_ends(const CamView& c, const WireEnd& a, const WireEnd& b, gfx::LineSeg& out) {
    if (a.behind || b.behind) return sw_seg_screen_view(c, a.v, b.v, out);
    return WireBounds(c).line(a.sx, a.sy, b.sx, b.sy, out);
}

void sw_seg(const CamView& c, const Vec3& a, const Vec3& b, double colour, double alpha) {
    gfx::LineSeg l;
    if (sw_seg_screen(c, a, b, l)) raster().line(l.x0, l.y0, l.x1, l.y1, colour, alpha);
}

void WireLines::seg(const Vec3& a, const Vec3& b) {
    if (!sw_seg_screen(cam_, a, b, lines_[count_])) return;
    if (++count_ == most) flush();
}

void WireLines::flush() {
    if (count_ > 0) raster().lines(std::span<const gfx::LineSeg>(lines_, count_), colour_, alpha_);
    count_ = 0;
}

double sw_seg(const Vec3& a, const Vec3& b, double colour, double alpha) {
    sw_seg(CamView::read(), a, b, colour, alpha);
    return 0;
}

double sw_seg(const Value& a, const Value& b, double colour, double alpha) {
    auto point = [](const Value& l) {
        std::span<const Value> items = list_items(l);
        auto at = [&](size_t i) { return i < items.size() ? to_num(items[i]) : 0.0; };
        return Vec3{at(0), at(1), at(2)};
    };
    return sw_seg(point(a), point(b), colour, alpha);
}

double sw_line(double x1, double y1, double z1, double x2, double y2, double z2, double colour,
               double alpha) {
    return sw_seg(Vec3{x1, y1, z1}, Vec3{x2, y2, z2}, colour, alpha);
}

double sw_point(double x, double y, double z, double r, double colour) {
    double sx, sy;
    if (project_visible(CamView::read(), x, y, z, sx, sy)) raster().disc(sx, sy, r, colour, 1);
    return 0;
}

void sw_label(const CamView& cam, double x, double y, double z, double size, double colour, std::string_view text) {
    double sx, sy;
    if (project_visible(cam, x, y, z, sx, sy))
        raster().text(get(keys::font), sx + label_gap, sy - size * 0.5, size, colour, text);
}

void sw_label(const CamView& cam, double x, double y, double z, double size, double colour, const Value& text) {
    sw_label(cam, x, y, z, size, colour, std::string_view(display(text)));
}

double sw_label(double x, double y, double z, double size, double colour, std::string_view text) {
    sw_label(CamView::read(), x, y, z, size, colour, text);
    return 0;
}

double sw_label(double x, double y, double z, double size, double colour, const Value& text) {
    return sw_label(x, y, z, size, colour, std::string_view(display(text)));
}

}  // namespace rt
