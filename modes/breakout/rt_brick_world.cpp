// The play in the native 3-D pass: ball lights, then the scenery under the bricks (by
// kind, with cracks, hit flash, break-up and the kick swell), paddle, shield, balls,
// laser shots, capsules, debris and the platform's particles.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;

// Draws one frame of the brick game from the parallel lists and number keys in the state store.
// brick_world_native passes the game time to the moving parts and the kick value to the scenery
// and bricks, while brick_lights separately places lights at the first few balls. Both do nothing
// unless bk_on is above 0.5. Up is negative y, and the bricks stand on the plane y = 0. Drawing
// only reads the store, except that balls also fades bk_ball_flash.
constexpr double kMaxBallLights = 3;
constexpr double kFlashFade = 0.016;  // per drawn frame
// Divisors that turn the bk_fl and bk_die timers into fractions: bk_fl at 0.07 gives 0.5, a brick
// half way to white.
constexpr double kFlashTime = 0.14, kBreakTime = 0.35;

double white() { return rt::c_rgb(255, 255, 255); }

double dark(double c, double k) { return rt::c_rgb(rt::c_r(c) * k, rt::c_g(c) * k, rt::c_b(c) * k); }

void glow(double x, double y, double z, double size, double colour, double alpha) {
    rt::plat_tm_billboard({-1, x, y, z, size, 0, colour, alpha, 1});
}

// The mark of a standing brick's kind, on its top face at top.
void kind_mark(double i, double c, double h, double t) {
    double x = item(keys::bk_x, i), z = item(keys::bk_z, i), hw = item(keys::bk_hw, i), hd = item(keys::bk_hd, i);
    // The brick's box is centred at -h with half height h, so its top face lies at -2h; marks sit
    // slightly beyond that to stay visible.
    double top = -2 * h;
    switch (static_cast<int>(item(keys::bk_t, i))) {
        case 1: {
            // Hits taken so far, compared at half steps because the counts are doubles. With
            // bk_hp0 at 3 and bk_hp at 1 the damage is 2, so both cracks show.
            double damage = item(keys::bk_hp0, i) - item(keys::bk_hp, i);
            if (damage > 0.5) bk_box(dark(c, 0.3), x - hw * 0.2, top - 0.05, z, hw * 0.5, 0.012, 0.03, 0, 0.5, 0);
            if (damage > 1.5)
                bk_box(dark(c, 0.3), x + hw * 0.3, top - 0.05, z + hd * 0.2, 0.03, 0.012, hd * 0.6, 0, 0.3, 0);
            bk_box(dark(c, 0.55), x, -h, z - hd - 0.01, hw * 0.9, h * 0.25, 0.01, 0, 0, 0);
            break;
        }
        case 2: {
            bk_box(rt::c_rgb(235, 240, 255), x, top - 0.05, z, hw * 0.9, 0.012, 0.035, 0, 0, 0);
            double bolt = rt::c_rgb(90, 95, 110);
            bk_box(bolt, x - hw * 0.75, top - 0.06, z, 0.06, 0.02, 0.06, 0, 0, 0);
            bk_box(bolt, x + hw * 0.75, top - 0.06, z, 0.06, 0.02, 0.06, 0, 0, 0);
            break;
        }
        case 3:
            // The sine is mapped from -1..1 to 0..1 for the mix, and adding the index shifts the
            // phase so that neighbouring bricks do not pulse together.
            rt::plat_color(rt::c_mix(rt::c_rgb(255, 80, 20), rt::c_rgb(255, 240, 120), 0.5 + 0.5 * std::sin(t * 9 + i)));
            rt::plat_shape({"sphere", x, top - 0.12, z, 0.2, 0.2, 0.2, 0, 0, 0, 0});
            break;
        case 4: {
            double p = 0.5 + 0.5 * std::sin(t * 4 + i * 1.7);
            glow(x + hw * 0.5, top - 0.1, z, 0.5 + p * 0.4, rt::c_rgb(200, 255, 255), 0.5 + p * 0.5);
            break;
        }
        case 5: {
            double p = 0.5 + 0.5 * std::sin(t * 5 + i * 2.3);
            // Here p is also the alpha, so this glow vanishes completely at the low point, unlike
            // kind 4, which never drops below half.
            glow(x - hw * 0.4, top - 0.12, z, 0.35 + p * 0.5, rt::c_rgb(255, 240, 160), p);
            break;
        }
        default: break;
    }
}

void draw_brick(double i, double kick, double t) {
    bool alive = item(keys::bk_alive, i) > 0.5;
    double d = item(keys::bk_die, i);
    // A brick that is no longer alive is still drawn while its bk_die timer runs, then skipped.
    if (!alive && !(d > 0)) return;
    // The kick swells only the height: a kick of 1 gives 1.22 times bk_hh. As y is worked out from
    // the swollen h, the underside stays on the ground.
    double h = item(keys::bk_hh, i) * (1 + kick * 0.22);
    double c = item(keys::bk_c, i);
    double fl = item(keys::bk_fl, i);
    if (fl > 0) c = rt::c_mix(c, white(), fl / kFlashTime);
    double s = 1, lift = 0, spin = 0;
    if (!alive) {
        // The remaining share of the break-up drives everything: at bk_die 0.07, s is 0.2, so the
        // brick is a fifth of its size, lifted by 0.96, turned by 2 and mostly white.
        s = d / kBreakTime;
        lift = (1 - s) * 1.2;
        spin = (1 - s) * 2.5;
        c = rt::c_mix(white(), c, s);
    }
    double x = item(keys::bk_x, i), z = item(keys::bk_z, i), hw = item(keys::bk_hw, i), hd = item(keys::bk_hd, i);
    double y = -h - lift;
    rt::plat_color(c);
    rt::plat_shape({"box", x, y, z, hw * s, h * s, hd * s, spin * 0.5, spin, 0, 0});
    // A brighter, smaller plate on the top face leaves the brick's own colour as a rim. It uses h
    // * s so that it stays on the face while the brick shrinks.
    bk_box(bk_bright(c, 0.35), x, y - h * s, z, hw * s * 0.82, 0.04 * s, hd * s * 0.7, spin * 0.5, spin, 0);
    if (alive) kind_mark(i, c, h, t);
}

void paddle(double t) {
    double px = rt::get(keys::bk_px), pz = rt::get(keys::bk_pz), pw = rt::get(keys::bk_pw), pb = rt::get(keys::bk_pb);
    rt::plat_color(rt::get(keys::bk_t_catch) > 0 ? rt::c_rgb(255, 240, 150) : rt::c_rgb(230, 235, 255));
    // The quarter turn (1.5708) lays the capsule along x. bk_pw is a half width, which is why the
    // end spheres sit at px - pw and px + pw.
    rt::plat_shape({"capsule", px, -0.34, pz, 0.32, pw + 0.32, 0.32, 0, 0, 1.5708, 0});
    rt::plat_color(rt::c_mix(rt::c_rgb(80, 150, 255), rt::c_rgb(200, 240, 255), pb));
    rt::plat_shape({"sphere", px - pw, -0.34, pz, 0.36, 0.36, 0.36, 0, 0, 0, 0});
    rt::plat_shape({"sphere", px + pw, -0.34, pz, 0.36, 0.36, 0.36, 0, 0, 0, 0});
    bk_box(rt::c_mix(rt::c_rgb(255, 80, 200), white(), pb), px, -0.66, pz, pw * 0.7, 0.025, 0.05, 0, 0, 0);
    if (rt::get(keys::bk_t_laser) > 0) {
        bk_box(rt::c_rgb(255, 60, 60), px - pw + 0.25, -0.75, pz + 0.1, 0.08, 0.18, 0.2, 0, 0, 0);
        bk_box(rt::c_rgb(255, 60, 60), px + pw - 0.25, -0.75, pz + 0.1, 0.08, 0.18, 0.2, 0, 0, 0);
    }
    if (rt::get(keys::bk_barrier) > 0.5)
        bk_box(rt::c_mix(rt::c_rgb(60, 220, 240), white(), 0.5 + 0.5 * std::sin(t * 6)), 0, -0.15, pz - 0.95,
               (rt::get(keys::bk_xmax) - rt::get(keys::bk_xmin)) / 2, 0.05, 0.05, 0, 0, 0);
}

void balls(double t) {
    bool fire = rt::get(keys::bk_t_fire) > 0;
    double f = rt::get(keys::bk_ball_flash);
    // The fade is a fixed step per call, not per second, so this must run once per drawn frame.
    // This frame still uses the old f; a flash of 1 lasts 63 frames and starts with a radius of
    // 1.05 instead of 0.3.
    rt::put(keys::bk_ball_flash, rt::max(0, f - kFlashFade));
    double r = 0.3 * (1 + f * 2.5);
    for (double i = 0; i < rt::list_len(keys::bl_x); i++) {
        double x = item(keys::bl_x, i), z = item(keys::bl_z, i);
        rt::plat_color(fire ? rt::c_rgb(255, 210, 120) : white());
        rt::plat_shape({"sphere", x, -0.3, z, r, r, r, 0, t * 6, 0, 0});
        glow(x, -0.3, z, 2 + f * 5, fire ? rt::c_rgb(255, 120, 30) : rt::c_rgb(130, 190, 255), 0.85);
    }
}

void shots_capsules_debris() {
    for (double i = 0; i < rt::list_len(keys::lz_x); i++) {
        double x = item(keys::lz_x, i), z = item(keys::lz_z, i);
        bk_box(rt::c_rgb(255, 90, 90), x, -0.5, z, 0.04, 0.04, 0.45, 0, 0, 0);
        glow(x, -0.5, z + 0.4, 0.8, rt::c_rgb(255, 80, 80), 0.9);
    }
    for (double i = 0; i < rt::list_len(keys::pu_x); i++) {
        double c = bk_pu_col(item(keys::pu_k, i));
        double spin = item(keys::pu_t, i) * 4, x = item(keys::pu_x, i), z = item(keys::pu_z, i);
        rt::plat_color(c);
        rt::plat_shape({"capsule", x, -0.45, z, 0.26, 0.55, 0.26, spin, 0, 1.5708, 0});
        bk_box(white(), x, -0.45, z, 0.18, 0.28, 0.28, spin, 0, 0);
        glow(x, -0.5, z, 1.6, c, 0.55);
    }
    for (double i = 0; i < rt::list_len(keys::db_x); i++) {
        double l = item(keys::db_l, i);
        // Debris keeps its full size until db_l drops below 0.5, then shrinks in proportion: at
        // 0.25 it is half size. The rotations are multiples of the same value, so the tumbling
        // follows it too.
        double s = item(keys::db_s, i) * rt::clampf(l * 2, 0, 1);
        bk_box(item(keys::db_c, i), item(keys::db_x, i), item(keys::db_y, i), item(keys::db_z, i), s, s, s, l * 7, l * 5,
               l * 3);
    }
}

}  // namespace

void brick_lights() {
    if (!(rt::get(keys::bk_on) > 0.5)) return;
    double colour = rt::get(keys::bk_t_fire) > 0 ? rt::c_rgb(255, 140, 40) : rt::c_rgb(150, 200, 255);
    // Balls beyond the limit are still drawn but give no light. Red is the part of the packed
    // colour above 65536, hence the division and floor.
    for (double i = 0; i < rt::min(kMaxBallLights, rt::list_len(keys::bl_x)); i++)
        rt::plat_light(item(keys::bl_x, i), -1.0, item(keys::bl_z, i), std::floor(colour / 65536), rt::c_g(colour),
                       rt::c_b(colour), 2.2, 6.0);
}

void brick_world_native() {
    if (!(rt::get(keys::bk_on) > 0.5)) return;
    double t = rt::get(rt::keys::game_t), kick = rt::get(keys::bk_pk);
    bk_deco(t, kick, rt::get(keys::bk_ps), rt::get(keys::bk_xmin), rt::get(keys::bk_xmax), rt::get(keys::bk_zmax));
    // The length of bk_x sets the brick count, so the other brick lists must keep the same
    // indexes.
    for (double i = 0; i < rt::list_len(keys::bk_x); i++) draw_brick(i, kick, t);
    paddle(t);
    balls(t);
    shots_capsules_debris();
    rt::plat_pfx_draw();
}

}  // namespace modes
