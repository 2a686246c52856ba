// The shooter's 2-D overlay: hurt flash and death tint, crosshair, the health and
// armour arcs, ammunition, the weapon name, the message line, the intro card, and
// the status screen while paused.
#include <cmath>
#include <string>

#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

// Draws the overlay from the mission record without changing it. fps_hud paints in layers, later
// ones on top: the hurt flash, then either the death screen alone or the crosshair, gauges,
// ammunition and text lines, with the status screen last. Several timers double as fade levels:
// limited to 0..1, they hold full strength until their last second and then fall with the time
// left.
void crosshair(double cx, double cy) {
    double c = c_rgb(120, 255, 140);
    rt::Raster& r = rt::raster();
    r.line(cx - 10, cy, cx - 4, cy, c, 0.9);
    r.line(cx + 4, cy, cx + 10, cy, c, 0.9);
    r.line(cx, cy - 10, cx, cy - 4, c, 0.9);
    r.line(cx, cy + 4, cx, cy + 10, c, 0.9);
}

void ammo(double x, double y, double w, double h, double weapon) {
    double mag = fps_mag(weapon), cap = fps_wget(weapon, "mag");
    for (double i = 0; i < cap; i++) {
        // Fifteen rounds to a row, filled from the right and stacked upwards. Round 17 falls in
        // row 1 at column 2, so it sits 54 in from the right edge and 78 above the bottom. Spent
        // rounds darken from the highest index down.
        double row = std::floor(i / 15);
        rt::g_rect(x + w - 40 - 7 * (i - 15 * row), y + h - 60 - 18 * row, 4, 13,
                   i < mag ? c_rgb(235, 200, 90) : c_rgb(60, 50, 30));
    }
    rt::g_text_r(x + w - 22, y + h - 36, 18, c_rgb(235, 210, 120), rt::display(rt::num(fps_res(weapon))));
    // A reload takes precedence over the empty warning, which needs both magazine and reserve to
    // be used up.
    if (rt::get(keys::fp_reload) > 0)
        rt::g_text_r(x + w - 22, y + h - 100, 13, rt::theme::fps_reloading, "RELOADING");
    else if (mag < 1 && fps_res(weapon) < 1)
        rt::g_text_r(x + w - 22, y + h - 100, 13, c_rgb(255, 120, 100), "NO AMMO");
}

void intro(double x, double y, double w, double h) {
    // With 0.4 seconds left, a is 0.4 and the text is mixed 40 % of the way from black to its
    // colour.
    double a = rt::clampf(rt::get(keys::fp_intro_t), 0, 1), cx = x + 0.5 * w, t = y + 0.2 * h;
    rt::g_text_c(cx, t, 28, rt::c_mix(0, rt::theme::fps_stage_name, a), rt::display(rt::sc_get("name", rt::empty_text())));
    std::string line = std::string(fps_diff_name(fps_diff())) + "  -  " +
                       rt::display(rt::num(rt::list_len(keys::fp_obj))) + " objectives";
    rt::g_text_c(cx, t + 36, 13, rt::c_mix(0, c_rgb(180, 200, 160), a), line);
}

}  // namespace

void fps_arc(double cx, double cy, double r, double a0, double a1, double frac, double on, double off) {
    for (int i = 0; i < 22; i++) {
        // Each disc is tested at the middle of its share of the arc. At frac 0.5 discs 0 to 10
        // light up, since disc 10 sits at 0.477 and disc 11 at 0.523; 0 lights none and 1 lights
        // all.
        double u = (i + 0.5) / 22, a = a0 + (a1 - a0) * u;
        bool lit = u <= frac;
        rt::raster().disc(cx + r * std::cos(a), cy + r * std::sin(a), 4.2, lit ? on : off, lit ? 0.95 : 0.35);
    }
}

void fps_hud(double x, double y, double w, double h) {
    if (!fps_on()) return;
    double cx = x + 0.5 * w, cy = y + 0.5 * h;
    double hurt = rt::get(keys::fp_hurt_t);
    if (hurt > 0) rt::g_rect_a(x, y, w, h, c_rgb(200, 0, 0), 0.9 * hurt);
    if (rt::flag(keys::fp_dead)) {
        double dead_t = rt::get(keys::fp_dead_t);
        // The tint deepens over two seconds to 0.6, and the title joins it after 1.2 seconds.
        rt::g_rect_a(x, y, w, h, c_rgb(120, 0, 0), 0.6 * rt::clampf(dead_t / 2, 0, 1));
        if (dead_t > 1.2)
            rt::g_text(cx - rt::g_text_w(34, "MISSION FAILED") / 2, cy - 20, 34, rt::theme::fps_failed, "MISSION FAILED");
        // Nothing further is drawn for a dead player, not even the status screen of a paused game.
        return;
    }
    crosshair(cx, cy);
    double hp = rt::get(keys::fp_hp);
    // The gauges appear while their timer runs, and stay up for as long as health is below 35.
    if (rt::get(keys::fp_show_t) > 0 || hp < 35) {
        double r = 0.36 * h;
        // Angles are in radians and y grows downwards, so health fills the left side and armour
        // the right, both from the bottom up.
        fps_arc(cx, cy, r, 2.35, 3.93, hp / 100, c_rgb(235, 70, 50), c_rgb(90, 20, 20));
        fps_arc(cx, cy, r, 0.79, -0.79, rt::get(keys::fp_armor) / 100, c_rgb(70, 140, 255), c_rgb(20, 35, 80));
    }
    double weapon = rt::get(keys::fp_w);
    if (weapon > 0) ammo(x, y, w, h, weapon);
    double sw = rt::get(keys::fp_switch_t);
    if (sw > 0)
        rt::g_text_c(cx, y + h - 70, 16, rt::c_mix(c_rgb(30, 30, 30), rt::theme::fps_weapon_name, rt::clampf(sw, 0, 1)),
                     fps_wname(weapon));
    double msg_t = rt::get(keys::fp_msg_t);
    if (msg_t > 0)
        rt::g_text(x + 24, y + 22, 15, rt::c_mix(0, c_rgb(230, 240, 210), rt::clampf(msg_t, 0, 1)),
                   rt::display(rt::get_value(keys::fp_msg)));
    if (rt::get(keys::fp_intro_t) > 0) intro(x, y, w, h);
    if (rt::flag(keys::fp_paused)) fps_watch(x, y, w, h);
}

}  // namespace modes
