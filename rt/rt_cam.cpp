#include "rt/rt_cam.h"

#include <cmath>

#include "rt/rt_cam_keys.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

CamView CamView::read() {
    return {get(keys::cam_x), get(keys::cam_y), get(keys::cam_z), get(keys::cam_cy), get(keys::cam_sy),
            get(keys::cam_cp), get(keys::cam_sp), get(keys::cam_zd), get(keys::vp_f), get(keys::vp_cx),
            get(keys::vp_cy), get(keys::vp_x), get(keys::vp_y), get(keys::vp_w), get(keys::vp_h)};
}

bool CamView::ball_beyond(const Vec3& centre, double radius, double near, int32_t l, int32_t top, int32_t r,
                          int32_t bottom, double spare) const {
    // Only a true turn keeps distances, and only moderate numbers keep the rounding of
    // the points far below the pixels spared.
    auto unit = [](double a, double b) { return std::fabs(a * a + b * b - 1) < 1e-9; };
    if (!unit(cam_cy, cam_sy) || !unit(cam_cp, cam_sp)) return false;
    const double limit = 1e6;
    for (double v : {centre.x, centre.y, centre.z, radius, cam_x, cam_y, cam_z, cam_zd, vp_cx, vp_cy})
        if (!(std::fabs(v) < limit)) return false;
    if (!(vp_f >= 1 && vp_f < limit) || !(radius >= 0)) return false;
    Vec3 v = to_view(centre.x, centre.y, centre.z);
    double depth = v.z + cam_zd;
    if (depth + radius < near) return true;
    // A point of depth d > 0 lands right of column x exactly when its vx > (x - cx) d / f:
    // the ball lies on that side of the plane through the eye when its centre is farther
    // from the plane than the radius.
    auto past = [&](double along, double edge, double centre_px, bool after) {
        double k = (edge - centre_px) / vp_f;
        double side = after ? along - k * depth : k * depth - along;
        return side > radius * std::sqrt(1 + k * k);
    };
    return past(v.x, r + spare, vp_cx, true) || past(v.x, l - spare, vp_cx, false) ||
           past(v.y, bottom + spare, vp_cy, true) || past(v.y, top - spare, vp_cy, false);
}

void cam_set(double x, double y, double z, double yaw, double pitch, double zd) {
    put(keys::cam_x, x);
    put(keys::cam_y, y);
    put(keys::cam_z, z);
    put(keys::cam_yaw, yaw);
    put(keys::cam_pitch, pitch);
    put(keys::cam_zd, max(0.2, zd));
    put(keys::cam_cy, rt_cos(yaw));
    put(keys::cam_sy, rt_sin(yaw));
    put(keys::cam_cp, rt_cos(pitch));
    put(keys::cam_sp, rt_sin(pitch));
}

void cam_viewport(double x, double y, double w, double h) {
    put(keys::vp_x, x);
    put(keys::vp_y, y);
    put(keys::vp_w, w);
    put(keys::vp_h, h);
    put(keys::vp_cx, x + w * 0.5);
    put(keys::vp_cy, y + h * 0.5);
    put(keys::vp_f, max(1, h));
}

// The pivot is the target moved dist back along the view direction, so the target
// lies on the view axis at depth dist.
void cam_orbit(double tx, double ty, double tz, double yaw, double pitch, double dist, double zd) {
    double sy = rt_sin(yaw), cy = rt_cos(yaw), sp = rt_sin(pitch), cp = rt_cos(pitch);
    cam_set(tx - sy * cp * dist, ty - sp * dist, tz - cy * cp * dist, yaw, pitch, zd);
}

void cam_look_at(double x, double y, double z, double tx, double ty, double tz, double zd) {
    double dx = tx - x, dy = ty - y, dz = tz - z;
    double yaw = atan2(dx, dz);
    double pitch = atan2(dy, std::sqrt(dx * dx + dz * dz));
    cam_set(x, y, z, yaw, pitch, zd);
}

double cam_x() { return get(keys::cam_x); }
double cam_y() { return get(keys::cam_y); }
double cam_z() { return get(keys::cam_z); }
double cam_yaw() { return get(keys::cam_yaw); }
double cam_pitch() { return get(keys::cam_pitch); }
double cam_zd() { return get(keys::cam_zd); }

Vec3 cam_to_view(double x, double y, double z) { return CamView::read().to_view(x, y, z); }

Vec3 cam_project(double x, double y, double z) { return CamView::read().project(x, y, z); }

bool cam_visible(double vz) { return vz > cam_depth_floor - get(keys::cam_zd); }

double cam_scale_at(double vz) { return get(keys::vp_f) / cam_raised_depth(vz, get(keys::cam_zd)); }

Vec3 cam_right() { return {get(keys::cam_cy), 0, -get(keys::cam_sy)}; }

Vec3 cam_forward() {
    double cy = get(keys::cam_cy), sy = get(keys::cam_sy), cp = get(keys::cam_cp), sp = get(keys::cam_sp);
    return {sy * cp, sp, cy * cp};
}

Vec3 cam_up() {
    double cy = get(keys::cam_cy), sy = get(keys::cam_sy), cp = get(keys::cam_cp), sp = get(keys::cam_sp);
    return {sy * sp, -cp, cy * sp};
}

Ray cam_ray(double sx, double sy) {
    CamView c = CamView::read();
    double u = (sx - c.vp_cx) / c.vp_f, v = (sy - c.vp_cy) / c.vp_f;
    // Undo the pitch, then the yaw, of the view direction (u, v, 1).
    double y1 = c.cam_cp * v + c.cam_sp, z1 = c.cam_cp - c.cam_sp * v;
    double dx = c.cam_cy * u + c.cam_sy * z1, dz = c.cam_cy * z1 - c.cam_sy * u, dy = y1;
    double n = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (n < 1e-06) n = 1;
    return {c.cam_x, c.cam_y, c.cam_z, dx / n, dy / n, dz / n};
}

std::optional<Vec3> cam_ray_plane_y(const Ray& r, double h) {
    if (std::fabs(r.dy) < 1e-05) return std::nullopt;
    double t = (h - r.oy) / r.dy;
    if (t < 0) return std::nullopt;
    return Vec3{r.ox + r.dx * t, h, r.oz + r.dz * t};
}

double cam_apply_native() { return 0; }

}  // namespace rt
