#pragma once
// The camera and the 3-D viewport: one orbit camera and one viewport kept in the
// state store (rt/rt_cam_keys.h), the conversions between world, view and screen
// space, and picking rays. Every call reads the keys afresh, so whoever writes them
// retargets every later call, within the same frame too.
//
// World: x right, y down, z forward. View: vx right, vy down, vz the depth in front
// of the pivot; the eye sits cam_zd behind the pivot.
#include <cstdint>
#include <optional>

#include "rt/vec3.h"

namespace rt {

// A picking ray: origin and unit direction.
struct Ray {
    double ox, oy, oz, dx, dy, dz;
};

// The camera and viewport keys read once, for calls that convert many points with
// one camera (nothing changes the keys during such a call).
struct CamView {
    double cam_x, cam_y, cam_z, cam_cy, cam_sy, cam_cp, cam_sp, cam_zd;
    double vp_f, vp_cx, vp_cy, vp_x, vp_y, vp_w, vp_h;

    static CamView read();
    Vec3 to_view(double x, double y, double z) const;
    Vec3 project(double x, double y, double z) const;  // what cam_project gives
    bool visible(double vz) const;                      // what cam_visible gives
    // True when every point within `radius` of `centre` lies at a projected depth
    // below `near` or lands more than `spare` pixels beyond one side of columns l to r,
    // rows top to bottom: beyond one plane through the eye. False whenever the numbers
    // are too large or the camera not a true turn for that to be shown.
    bool ball_beyond(const Vec3& centre, double radius, double near, int32_t l, int32_t top, int32_t r,
                     int32_t bottom, double spare) const;
};

// Inline: the wire shapes and the solid pass convert thousands of points a frame.
// Yaw about the vertical axis first, then the pitch tilt.
inline Vec3 CamView::to_view(double x, double y, double z) const {
    double dx = x - cam_x, dy = y - cam_y, dz = z - cam_z;
    double vx = cam_cy * dx - cam_sy * dz;
    double z1 = cam_sy * dx + cam_cy * dz;
    return {vx, cam_cp * dy - cam_sp * z1, cam_sp * dy + cam_cp * z1};
}

// Projected depth below this lands on the screen as if at this depth.
constexpr double cam_depth_floor = 0.05;

// The depth a view-space z projects with, the camera's distance zd added.
inline double cam_raised_depth(double vz, double zd) {
    double d = vz + zd;
    return d < cam_depth_floor ? cam_depth_floor : d;
}

inline Vec3 CamView::project(double x, double y, double z) const {
    Vec3 v = to_view(x, y, z);
    double d = cam_raised_depth(v.z, cam_zd);
    return {vp_cx + (vp_f * v.x) / d, vp_cy + (vp_f * v.y) / d, v.z};
}

inline bool CamView::visible(double vz) const { return vz > cam_depth_floor - cam_zd; }

void cam_set(double x, double y, double z, double yaw, double pitch, double zd);
void cam_viewport(double x, double y, double w, double h);
void cam_orbit(double tx, double ty, double tz, double yaw, double pitch, double dist, double zd);
void cam_look_at(double x, double y, double z, double tx, double ty, double tz, double zd);

double cam_x();
double cam_y();
double cam_z();
double cam_yaw();
double cam_pitch();
double cam_zd();

Vec3 cam_to_view(double x, double y, double z);
// [sx, sy, vz]: canvas pixels and the view depth. A point behind the eye still lands
// somewhere (its projected depth raised to 0.05): test cam_visible first.
Vec3 cam_project(double x, double y, double z);
bool cam_visible(double vz);
double cam_scale_at(double vz);  // pixels per world unit at that depth

Vec3 cam_right();
Vec3 cam_forward();
Vec3 cam_up();  // screen up: -y at rest

// The ray from the pivot (not the eye) parallel to the sight line through a pixel.
Ray cam_ray(double sx, double sy);
// Where the ray meets the plane y = h; nothing when it runs parallel or the plane
// lies behind its origin.
std::optional<Vec3> cam_ray_plane_y(const Ray& ray, double h);

// This target has no native 3-D path: nothing to hand over.
double cam_apply_native();

}  // namespace rt
