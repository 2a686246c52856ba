// Debris flight (gravity, a lossy floor bounce, no walls) and the breakout camera:
// behind and above the paddle, swaying after it, shaking, dipping on kicks and flying
// in during the first 1.4 s of the intro.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/rt_cam.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;
using lists::set;

constexpr double kGravity = 22;
constexpr double kBounce = 0.38, kFloorDrag = 0.7;
constexpr double kFlyIn = 1.4;

}  // namespace

void bk_debris_step(double dt) {
    // Runs from the back so that a deletion leaves the indices still to be visited unchanged.
    for (double i = rt::list_len(keys::db_x) - 1; i >= 0; i--) {
        double l = item(keys::db_l, i) - dt;
        if (l <= 0) {
            // The lists are parallel, one entry per piece, so a piece must leave all of them
            // together.
            for (std::string_view list : keys::db_lists) rt::list_del(list, i);
            continue;
        }
        // Negative y is up, so gravity adds to vy; the new vy then moves y in the same step.
        double vy = item(keys::db_vy, i) + kGravity * dt;
        double y = item(keys::db_y, i) + vy * dt;
        double vx = item(keys::db_vx, i), vz = item(keys::db_vz, i), s = item(keys::db_s, i);
        // The floor is y = 0 and s is the piece's half height, so it rests at -s. Taking fabs
        // makes the rebound point upward whatever the sign was: vy 10 becomes -3.8.
        if (y > -s) {
            y = -s;
            vy = -kBounce * std::fabs(vy);
            vx *= kFloorDrag;
            vz *= kFloorDrag;
        }
        set(keys::db_x, i, item(keys::db_x, i) + vx * dt);
        set(keys::db_z, i, item(keys::db_z, i) + vz * dt);
        set(keys::db_y, i, y);
        set(keys::db_vx, i, vx);
        set(keys::db_vy, i, vy);
        set(keys::db_vz, i, vz);
        set(keys::db_l, i, l);
    }
}

void bk_camera(double dt) {
    double w = rt::get(keys::bk_cam_sway);
    // Closes a share of the gap to the target, 5% at dt = 1/60; the cap at 1 stops a long frame
    // from overshooting.
    w = w + (0.06 * rt::get(keys::bk_px) - w) * rt::min(1, 3 * dt);
    rt::put(keys::bk_cam_sway, w);
    double k = rt::get(keys::bk_shake);
    double jx = (rt::rand01() - 0.5) * k * 0.6;
    double jy = (rt::rand01() - 0.5) * k * 0.6;
    double f = rt::get(keys::bk_state_t) / kFlyIn;
    f = f < 0 ? 0 : f > 1 ? 1 : f;
    double g = 1 - f;
    Value state = rt::get_value(keys::bk_state);
    // Outside the intro, bk_state_t must not move the camera, so the fly-in offset is dropped.
    if (!state.is_string() || rt::string_text(state) != keys::state_intro) g = 0;
    // Squaring makes the arrival gentle: at 0.7 s g falls from 0.5 to 0.25, and dist is 18.85.
    g = g * g;
    double dist = 16.6 + 9 * g;
    double pitch = 0.9 + 0.25 * g - 0.004 * rt::get(keys::bk_pk);
    double yaw = w + 0.6 * g;
    double lx = jx + 2 * w, ly = jy - 0.5, lz = 7.9;
    // Steps back from the look point by dist against the view direction; a positive pitch lifts
    // the camera to negative y.
    double px = lx - std::sin(yaw) * std::cos(pitch) * dist;
    double py = ly - std::sin(pitch) * dist;
    double pz = lz - std::cos(yaw) * std::cos(pitch) * dist;
    rt::cam_set(px, py, pz, yaw, pitch, 1);
}

}  // namespace modes
