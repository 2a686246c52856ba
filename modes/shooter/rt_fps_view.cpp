// The weapon view model: the fists or the weapon in hand as boxes in camera space,
// moved by the bob, the sway, recoil, reloads, switches and punches, with the muzzle
// flash. Handed to the native 3-D batch; nothing of it is drawn on this target.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

constexpr double kPi = 3.14159;

struct Colours {
    double skin = c_rgb(215, 170, 130), sleeve = c_rgb(32, 36, 52), metal = c_rgb(36, 36, 42);
    double black = c_rgb(18, 18, 20), olive = c_rgb(60, 54, 40), wood = c_rgb(70, 46, 30);
};

// The punch value runs down through a half sine: p is about 0 at 1 and at 0 and reaches 1 at 0.5,
// so the right fist goes out by 0.3 and comes back. The left fist only follows the bob.
void fists(const Colours& c, double bx, double by) {
    double p = std::sin(kPi * rt::get(keys::fp_punch));
    vm_box(c.skin, bx + 0.27, by - 0.25 + 0.05 * p, 0.8 + 0.3 * p, 0.05, 0.05, 0.06, 0);
    vm_box(c.sleeve, bx + 0.29, by - 0.29, 0.62 + 0.28 * p, 0.06, 0.06, 0.16, 0);
    vm_box(c.skin, bx - 0.3, by - 0.28, 0.78, 0.05, 0.05, 0.06, 0);
    vm_box(c.sleeve, bx - 0.32, by - 0.32, 0.6, 0.06, 0.06, 0.16, 0);
}

// Places the boxes by offsets from one grip point, so moving X, Y and Z moves the whole weapon. T
// changes only the angle of the boxes, not their offsets. The hand and sleeve come first and are
// shared by the four weapons.
void weapon(const Colours& c, double w, double X, double Y, double Z, double T, double k) {
    vm_box(c.skin, X, Y - 0.06, Z - 0.06, 0.04, 0.045, 0.05, T);
    vm_box(c.sleeve, X + 0.02, Y - 0.1, Z - 0.2, 0.055, 0.055, 0.13, T);
    if (w == 1) {
        vm_box(c.metal, X, Y + 0.02, Z + 0.04, 0.022, 0.028, 0.11, T);
        vm_box(c.black, X, Y - 0.04, Z - 0.04, 0.02, 0.05, 0.028, T + 0.3);
        vm_box(c.black, X, Y + 0.02, Z + 0.22, 0.018, 0.018, 0.08, T);
    } else if (w == 2) {
        vm_box(c.metal, X, Y + 0.01, Z + 0.04, 0.032, 0.042, 0.15, T);
        vm_box(c.black, X, Y - 0.09, Z + 0.07, 0.018, 0.07, 0.022, T + 0.15);
        vm_box(c.black, X, Y + 0.02, Z + 0.23, 0.012, 0.012, 0.05, T);
        vm_box(c.skin, X - 0.06, Y - 0.05, Z + 0.12, 0.035, 0.04, 0.045, T);
    } else if (w == 3) {
        vm_box(c.olive, X, Y + 0.01, Z + 0.06, 0.034, 0.045, 0.22, T);
        vm_box(c.black, X, Y + 0.02, Z + 0.33, 0.012, 0.012, 0.08, T);
        vm_box(c.black, X, Y - 0.1, Z + 0.1, 0.02, 0.07, 0.025, T + 0.35);
        vm_box(c.metal, X, Y + 0.075, Z + 0.04, 0.018, 0.018, 0.07, T);
        vm_box(c.skin, X - 0.07, Y - 0.04, Z + 0.2, 0.035, 0.04, 0.045, T);
    } else {
        vm_box(c.black, X, Y + 0.03, Z + 0.16, 0.024, 0.024, 0.3, T);
        // The shotgun's fore-end slides back by 0.05 at full recoil. The front hand below uses the
        // same term and so stays on it.
        vm_box(c.wood, X, Y - 0.01, Z + 0.2 - 0.05 * k, 0.03, 0.03, 0.07, T);
        vm_box(c.wood, X, Y - 0.03, Z - 0.1, 0.028, 0.045, 0.1, T + 0.2);
        vm_box(c.skin, X - 0.05, Y - 0.04, Z + 0.2 - 0.05 * k, 0.035, 0.04, 0.045, T);
    }
}

}  // namespace

// Turns an offset of a to the right, b up and c forward into a world point, using the camera's
// stored sines and cosines. World y grows downward, so with yaw and pitch 0 the up axis is (0, -1,
// 0) and b = 0.1 lowers y by 0.1.
Vec3 fps_vm_point(double a, double b, double c) {
    double cy = rt::get(rt::keys::cam_cy), sy = rt::get(rt::keys::cam_sy);
    double cp = rt::get(rt::keys::cam_cp), sp = rt::get(rt::keys::cam_sp);
    Vec3 r{cy, 0, -sy}, u{sy * sp, -cp, cy * sp}, f{sy * cp, sp, cy * cp};
    return {rt::cam_x() + a * r.x + b * u.x + c * f.x, rt::cam_y() + a * r.y + b * u.y + c * f.y,
            rt::cam_z() + a * r.z + b * u.z + c * f.z};
}

// Taking the camera's pitch off the tilt and passing on its yaw makes the box turn with the view.
void vm_box(double colour, double a, double b, double c, double ha, double hb, double hc, double tilt) {
    Vec3 p = fps_vm_point(a, b, c);
    fx_flat(colour, p.x, p.y, p.z, ha, hb, hc, tilt - rt::cam_pitch(), rt::cam_yaw());
}

void fps_draw_view() {
    if (!fps_on() || rt::flag(keys::fp_dead)) return;
    double w = rt::get(keys::fp_w);
    bool moving = rt::get(keys::fp_speed) > 0.5;
    double q = rt::get(keys::fp_bob);
    double bx = moving ? 0.012 * std::sin(q) : 0;
    // When moving, the weapon dips twice per turn of the bob phase; when standing, it drifts
    // slowly with the game time.
    double by = moving ? -0.01 * std::fabs(std::cos(q)) : 0.003 * std::sin(1.4 * rt::get(rt::keys::game_t));
    double k = rt::get(keys::fp_kick);
    double reload = rt::get(keys::fp_reload);
    // Reload time left becomes a dip that starts and ends at about 0: a rifle with 0.8 of its 1.6
    // seconds left has d = 1 and sits 0.22 lower. The 0.01 prevents a division by 0 for a weapon
    // with no reload time.
    double d = reload > 0 ? std::sin(kPi * (1 - reload / rt::max(0.01, fps_wget(w, "reload")))) : 0;
    double sw = rt::get(keys::fp_switch_t);
    // fps_switch sets this timer to 2, so s falls from 1 to 0 in the first 0.25 seconds and the
    // new weapon rises by 0.4 into place. The remaining 1.75 seconds do not move it.
    double s = sw > 1.75 ? 4 * (sw - 1.75) : 0;
    double X = bx + 0.3, Y = by - 0.27 - 0.22 * d - 0.4 * s + 0.015 * k, Z = 0.86 - 0.06 * k, T = 0.6 * d - 0.12 * k;
    const Colours c;
    if (w == 0) {
        fists(c, bx, by);
    } else {
        weapon(c, w, X, Y, Z, T, k);
        if (rt::get(keys::fp_flash) > 0) {
            // Built on the same X, Y and Z as the weapon, so the flash follows its sway and
            // recoil; "tip" is the distance ahead of the grip point.
            Vec3 m = fps_vm_point(X, Y + 0.025, Z + fps_wget(w, "tip"));
            fx_flash(m.x, m.y, m.z, rt::cam_yaw(), rt::cam_pitch(), w == 4 ? 0.14 : 0.09);
        }
    }
    rt::plat_3d_flush();
}

}  // namespace modes
