// The editor camera's pointer input: right drag orbits (Shift pans), the fly keys move
// the target while the right button is held, middle drag pans, the wheel zooms, and a
// right click without travel opens the viewport menu at the floor point.
#include <cmath>

#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/pick.h"
#include "editor/view3d.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/input_source.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

constexpr double kOrbitRate = 0.0055;  // radians per pixel
constexpr double kPitchLimit = 1.52;
constexpr double kWheelStep = 0.88;
constexpr double kFlyRate = 0.9;       // camera distances per second
constexpr double kClickTravel = 4;     // pixels of right-drag travel that still count as a click

bool active_is(std::string_view id) { return rt::display(rt::u_active()) == id; }

void add_target(double dx, double dy, double dz) {
    rt::put(keys::ed_tx, rt::get(keys::ed_tx) + dx);
    rt::put(keys::ed_ty, rt::get(keys::ed_ty) + dy);
    rt::put(keys::ed_tz, rt::get(keys::ed_tz) + dz);
}

// The fly keys, each applied to the target at once, in a fixed order.
void fly(double dist) {
    double step = dist * rt::u_dt() * kFlyRate;
    rt::Vec3 f = rt::cam_forward(), r = rt::cam_right();
    rt::InputSource& in = rt::input_source();
    if (in.key_down("w")) add_target(f.x * step, f.y * step, f.z * step);
    if (in.key_down("s")) add_target(-f.x * step, -f.y * step, -f.z * step);
    if (in.key_down("a")) add_target(-r.x * step, 0, -r.z * step);
    if (in.key_down("d")) add_target(r.x * step, 0, r.z * step);
    if (in.key_down("e")) add_target(0, -step, 0);
    if (in.key_down("q")) add_target(0, step, 0);
}

void open_menu_at_pointer() {
    double mx = rt::u_mx(), my = rt::u_my();
    if (!rt::u_in(rt::get(keys::vp_x), rt::get(keys::vp_y), rt::get(keys::vp_w), rt::get(keys::vp_h))) return;
    view3d_hit(mx, my);
    ctx_open("viewport", "", mx, my);
}

}  // namespace

void view3d_pan(double dx, double dy, double dist) {
    double scale = 2 * dist / rt::max(1, rt::get(keys::vp_f));
    rt::Vec3 r = rt::cam_right(), u = rt::cam_up();
    rt::put(keys::ed_tx, rt::get(keys::ed_tx) - (r.x * dx - u.x * dy) * scale);
    rt::put(keys::ed_ty, rt::get(keys::ed_ty) - (-u.y * dy) * scale);
    rt::put(keys::ed_tz, rt::get(keys::ed_tz) - (r.z * dx - u.z * dy) * scale);
}

void view3d_camera_input(bool hover) {
    double yaw = rt::get(keys::ed_yaw), pitch = rt::get(keys::ed_pitch), dist = rt::get(keys::ed_dist);
    double speed = rt::get(keys::orbit_speed);

    if (hover && rt::u_rpressed()) {
        rt::u_set_active(keys::id_orbit);
        rt::put(keys::v3_moved, 0);
    }
    if (hover && rt::u_mpressed()) rt::u_set_active(keys::id_pan);

    if (active_is(keys::id_orbit)) {
        if (rt::u_rdown()) {
            double dx = rt::u_dx(), dy = rt::u_dy();
            double travel = std::fabs(dx) + std::fabs(dy);
            if (travel > 0) rt::put(keys::v3_moved, rt::get(keys::v3_moved) + travel);
            if (rt::u_shift()) {
                view3d_pan(dx, dy, dist);
            } else {
                yaw += dx * kOrbitRate * speed;
                pitch = rt::clampf(pitch + dy * kOrbitRate * speed, -kPitchLimit, kPitchLimit);
            }
            fly(dist);
        } else {
            rt::u_set_active("");
            if (rt::get(keys::v3_moved) < kClickTravel) open_menu_at_pointer();
        }
    }

    if (active_is(keys::id_pan)) {
        if (rt::u_mdown()) view3d_pan(rt::u_dx(), rt::u_dy(), dist);
        else rt::u_set_active("");
    }

    double scroll = rt::u_scroll();
    if (hover && scroll != 0 && rt::get(keys::wheel_used) < 0.5) {
        dist = rt::clampf(dist * std::pow(kWheelStep, scroll), 0.5, 2000);
        rt::put(keys::wheel_used, 1);
    }

    rt::put(keys::ed_yaw, yaw);
    rt::put(keys::ed_pitch, pitch);
    rt::put(keys::ed_dist, dist);
    rt::cam_orbit(rt::get(keys::ed_tx), rt::get(keys::ed_ty), rt::get(keys::ed_tz), yaw, pitch, dist, 2);
}

}  // namespace editor
