// The arena scenery in the native 3-D pass: a floor grid that brightens on the kick,
// three rails that flash on the snare, a star sky that swells on the hat, two nebulae
// and a ringed planet. Also the backdrop of a breakout scene while the mode is off.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

// Draws the arena surroundings from boxes, billboards and two solids, coloured by the beat pulses
// it is given. bk_deco is the common path and needs no stage to be running. brick_deco_native
// reaches it for a scene of this mode while the mode is off, with the field read from the scene
// options and a sine wave in place of the kick. The st_ star lists are shared with the stage start
// and the sparkle effect.
constexpr double kStars = 140;
constexpr double kGridStep = 1.8, kNearZ = -1.5;
// However wide the field, a frame draws no more grid lines than this each way.
constexpr int kMaxGridLines = 1000;

void grid(double kick, double xmin, double xmax, double zmax) {
    // The line cap ends the loops even for an infinite field, but box centres and lengths would
    // still be computed from it, so nothing is drawn then.
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(zmax)) return;
    double gc = rt::c_mix(rt::c_rgb(40, 50, 120), rt::c_rgb(120, 200, 255), kick * 0.8);
    double x = xmin;
    // The extra 0.01 keeps rounding in the repeated sum from dropping the line at xmax; -7.2 to
    // 7.2 gives 9 lines.
    for (int n = 0; n < kMaxGridLines && x <= xmax + 0.01; n++, x += kGridStep)
        bk_box(gc, x, -0.005, (zmax + kNearZ) / 2, 0.025, 0.006, (zmax - kNearZ) / 2, 0, 0, 0);
    double z = kNearZ;
    for (int n = 0; n < kMaxGridLines && z <= zmax; n++, z += kGridStep)
        bk_box(gc, 0, -0.005, z, (xmax - xmin) / 2, 0.006, 0.025, 0, 0, 0);
}

void rails(double snare, double xmin, double xmax, double zmax) {
    double white = rt::c_rgb(255, 255, 255);
    double l = rt::c_mix(rt::c_rgb(255, 70, 200), white, snare * 0.6);
    double r = rt::c_mix(rt::c_rgb(70, 170, 255), white, snare * 0.6);
    // Boxes take a centre and half sizes: from -1.5 to 19.2 the centre is 8.85 and the half length
    // 10.35.
    double zc = (zmax + kNearZ) / 2, zh = (zmax - kNearZ) / 2;
    bk_box(l, xmin - 0.12, -0.95, zc, 0.06, 0.06, zh, 0, 0, 0);
    bk_box(r, xmax + 0.12, -0.95, zc, 0.06, 0.06, zh, 0, 0, 0);
    // The far rail blends both side colours. Its extra 0.2 at each end covers the side rails,
    // whose outer faces lie 0.18 outside the field.
    bk_box(rt::c_mix(l, r, 0.5), 0, -0.95, zmax + 0.12, (xmax - xmin) / 2 + 0.2, 0.06, 0.06, 0, 0, 0);
}

void stars(double t) {
    double swell = 1 + rt::get(keys::bk_ph) * 0.3;
    // The twinkle factor runs from 0.2 to 1, and the 1.3 per index keeps neighbouring stars out of
    // step.
    for (double i = 0; i < rt::list_len(keys::st_x); i++)
        rt::plat_tm_billboard({-1, lists::item(keys::st_x, i), lists::item(keys::st_y, i), lists::item(keys::st_z, i),
                               lists::item(keys::st_s, i) * swell, 0, rt::list_get(keys::st_c, i),
                               0.6 + 0.4 * std::sin(t * 2 + i * 1.3), 1});
}

}  // namespace

void bk_box(double colour, double x, double y, double z, double sx, double sy, double sz, double rx, double ry,
            double rz) {
    rt::plat_color(colour);
    rt::plat_shape({"box", x, y, z, sx, sy, sz, rx, ry, rz, 0});
}

// Appends without clearing, so a caller must empty the lists first or find them empty, or the
// stars pile up.
void bk_stars_fill() {
    const double colours[4] = {rt::c_rgb(255, 255, 255), rt::c_rgb(170, 200, 255), rt::c_rgb(255, 200, 240),
                               rt::c_rgb(255, 240, 190)};
    for (double k = 0; k < kStars; k++) {
        double a = rt::rand01() * 6.283;
        // The stars lie on a ring of radius 40 to 100, flattened to half its depth, so z ends up
        // between -20 and 120.
        double r = 40 + rt::rand01() * 60;
        lists::push(keys::st_x, std::cos(a) * r);
        lists::push(keys::st_y, -6 - rt::rand01() * 50);
        double z = 30 + std::sin(a) * r * 0.5;
        lists::push(keys::st_z, z + rt::rand01() * 40);
        lists::push(keys::st_s, 0.25 + rt::rand01() * 0.9);
        // The factor 3.99 keeps the index at 3 or below even for a random value of 1.
        lists::push(keys::st_c, colours[static_cast<int>(std::floor(rt::rand01() * 3.99))]);
    }
}

void bk_deco(double t, double kick, double snare, double xmin, double xmax, double zmax) {
    grid(kick, xmin, xmax, zmax);
    rails(snare, xmin, xmax, zmax);
    // The backdrop can be drawn before any stage has started, so the stars are made on first need.
    if (rt::list_len(keys::st_x) < 1) bk_stars_fill();
    stars(t);
    rt::plat_tm_billboard({-1, -30, -22, 70, 60, 0, rt::c_rgb(120, 40, 160), 0.35, 1});
    rt::plat_tm_billboard({-1, 35, -30, 80, 70, 0, rt::c_rgb(30, 80, 170), 0.3, 1});
    rt::plat_color(rt::c_rgb(255, 170, 120));
    rt::plat_shape({"sphere", 24, -16, 62, 7, 7, 7, 0.3, t * 0.05, 0, 0});
    rt::plat_color(rt::c_rgb(255, 220, 170));
    rt::plat_shape({"torus", 24, -16, 62, 11, 0.5, 11, 0.35, 0, 0.2, 0});
}

void brick_deco_native() {
    if (rt::get(keys::bk_on) > 0.5) return;
    if (rt::display(rt::sc_ex("mode", rt::text(""))) != rt::mode_name(rt::Mode::brick)) return;
    double t = rt::get(rt::keys::game_t);
    // Two levels of defaults: the whole text when the scene has no field option, and a single
    // number when the list is too short.
    Value field = rt::nums_parse(rt::display(rt::sc_ex("field", rt::text("-7.2,7.2,19.2"))));
    double xmin = rt::to_num(rt::nums_get(field, 0, rt::num(-7.2)));
    double xmax = rt::to_num(rt::nums_get(field, 1, rt::num(7.2)));
    double zmax = rt::to_num(rt::nums_get(field, 2, rt::num(19.2)));
    bk_deco(t, (0.5 + 0.5 * std::sin(t * 3)) * 0.5, 0, xmin, xmax, zmax);
}

}  // namespace modes
