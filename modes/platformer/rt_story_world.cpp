// The page in the native 3-D pass: its lights, then decorations, egg blocks and
// springs, fruit with the lucky glow, enemies, the egg train, thrown eggs, the hero and
// the particles, each left out when far from the camera's follow point.
#include <cmath>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

constexpr double kPi = 3.14159;
// Half widths of the drawn strip around the camera's x.
constexpr double kDecorReach = 24, kSolidReach = 30, kThingReach = 26;

void flower(double x, double y, double z, double s, double c, double t, double beat) {
    // The sway is offset by x, so flowers side by side do not swing together, and each beat adds
    // to the lean.
    double w = 0.18 * std::sin(2 * t + x) + 0.1 * beat;
    rt::plat_color(rt::c_rgb(110, 190, 110));
    rt::plat_shape({"cylinder", x + 0.4 * w, y - 0.4 * s, z, 0.05 * s, 0.4 * s, 0.05 * s, 0, 0, w, 0});
    // The head moves by 0.8 of w, twice the shift of the stem's middle, so it stays on the leaning
    // stem.
    double hx = x + 0.8 * w, hy = y - 0.85 * s - 0.06 * beat;
    for (int j = 0; j < 5; j++) {
        // Five petals, 72 degrees apart, turn slowly around the head.
        double a = 6.283 * j / 5 + 0.4 * t;
        sy_ball(c, hx + 0.2 * s * std::cos(a), hy + 0.2 * s * std::sin(a), z - 0.05, 0.14 * s, 0.14 * s, 0.06 * s);
    }
    sy_ball(rt::c_rgb(255, 230, 120), hx, hy, z - 0.1, 0.12 * s, 0.12 * s, 0.08 * s);
}

// The beat scales the crown's height above the ground as well as its size, by up to 6 percent,
// while the trunk keeps still. The node's y is the foot of the trunk.
void tree(double x, double y, double z, double s, double c, double beat) {
    double p = 1 + 0.06 * beat;
    rt::plat_color(rt::c_rgb(190, 140, 110));
    rt::plat_shape({"cylinder", x, y - s, z, 0.22 * s, s, 0.22 * s, 0, 0, 0, 0});
    sy_ball(c, x, y - 2.3 * s * p, z, 1.1 * s * p, 0.9 * s * p, s);
    sy_ball(c, x - 0.7 * s, y - 1.9 * s * p, z + 0.2, 0.7 * s * p, 0.6 * s * p, 0.7 * s);
    sy_ball(c, x + 0.75 * s, y - 2 * s * p, z + 0.1, 0.7 * s * p, 0.6 * s * p, 0.7 * s);
}

// The index i shifts the phase, so the clouds drift separately, up to 1.5 sideways and 0.3 up or
// down from their node.
void cloud_face(double i, double x, double y, double z, double s, double c, double t) {
    double cx = x + 1.5 * std::sin(0.3 * t + i), cy = y + 0.3 * std::sin(0.8 * t + i);
    sy_ball(c, cx, cy, z, 1.4 * s, 0.8 * s, 0.8 * s);
    sy_ball(c, cx - 1.2 * s, cy + 0.2 * s, z, 0.9 * s, 0.6 * s, 0.6 * s);
    sy_ball(c, cx + 1.2 * s, cy + 0.2 * s, z, 0.9 * s, 0.6 * s, 0.6 * s);
    for (double side : {-1.0, 1.0})
        sy_ball(sy_c("eye"), cx + side * 0.35 * s, cy - 0.1 * s, z - 0.75 * s, 0.08 * s, 0.13 * s, 0.04);
    for (double side : {-1.0, 1.0})
        sy_ball(sy_c("cheek"), cx + side * 0.6 * s, cy + 0.15 * s, z - 0.7 * s, 0.14 * s, 0.07 * s, 0.03);
}

void egg_block(double i) {
    double x = item(k::sd_x, i), hw = item(k::sd_hw, i), hh = item(k::sd_hh, i);
    // A half sine over the bump timer: at 0.25 and at 0 the block is in place, and at 0.125 it
    // stands 0.25 higher. The stored position is not changed, so the solid itself does not move.
    double yb = item(k::sd_y, i) - 0.25 * std::sin(kPi * item(k::sd_bump, i) / 0.25);
    // The block turns dull once its charge is used up.
    double colour = item(k::sd_charge, i) > 0 ? rt::c_rgb(255, 220, 120) : rt::c_rgb(220, 200, 180);
    sy_box(colour, x, yb, 0, hw, hh, hw, 0);
    // Puts the egg just in front of the block's face, which lies at -hw, so the box does not hide
    // it.
    sy_draw_egg(x, yb, -hw - 0.05, 0.9);
}

void spring(double i) {
    double x = item(k::sd_x, i), y = item(k::sd_y, i), hw = item(k::sd_hw, i), hh = item(k::sd_hh, i);
    // The spring is pressed down while its timer runs: at 0.15 q is 0.6 and the top plate sinks
    // from 0.8 to 0.48 of hh above the centre. At 0.3 and at 0 it has its full height.
    double q = 1 - 0.4 * std::sin(kPi * item(k::sd_bump, i) / 0.3);
    double red = rt::c_rgb(255, 120, 140);
    rt::plat_color(red);
    rt::plat_shape({"cylinder", x, y + 0.5 * hh, 0, hw, 0.5 * hh, hw, 0, 0, 0, 0});
    rt::plat_color(rt::c_rgb(255, 255, 255));
    rt::plat_shape({"torus", x, y - 0.3 * hh * q, 0, 0.8 * hw, 0.12, 0.8 * hw, 0, 0, 0, 0});
    rt::plat_color(red);
    rt::plat_shape({"cylinder", x, y - 0.8 * hh * q, 0, 1.05 * hw, 0.12, 1.05 * hw, 0, 0, 0, 0});
}

}  // namespace

// A warm key light above and in front of the hero that swells on the beat, and a cool
// fill from behind the camera's other side.
void story_lights() {
    if (!(rt::get(k::sy_on) > 0.5)) return;
    double x = rt::get(k::sy_px), beat = rt::get(k::sy_beat);
    // The light goes from 2.2 to 2.7 at the height of a beat.
    rt::plat_light(x + 4, -9, -6, 255, 244, 230, 2.2 + 0.5 * beat, 40);
    rt::plat_light(x - 8, -4, -10, 200, 220, 255, 1.0, 35);
}

// Draws from the lists and the store without changing either, so it depends on story_update having
// moved things first.
void story_world_native() {
    if (!(rt::get(k::sy_on) > 0.5)) return;
    double t = rt::get(rt::keys::game_t), beat = rt::get(k::sy_beat), cam = rt::get(k::sy_cam_x);

    for (double i = 0; i < rt::list_len(k::dc_x); i++) {
        double x = item(k::dc_x, i), z = item(k::dc_z, i);
        // Far scenery stays in view over a wider strip, so the reach grows with depth: at z = 10
        // it is 29 instead of 24.
        if (!(std::fabs(x - cam) < kDecorReach + 0.5 * std::fabs(z))) continue;
        double y = item(k::dc_y, i), kind = item(k::dc_k, i), s = item(k::dc_s, i), c = item(k::dc_c, i);
        if (kind == 0) flower(x, y, z, s, c, t, beat);
        else if (kind == 1) tree(x, y, z, s, c, beat);
        else cloud_face(i, x, y, z, s, c, t);
    }
    for (double i = 0; i < rt::list_len(k::sd_x); i++) {
        double kind = item(k::sd_k, i);
        // Ground and cloud, kinds 0 and 1, are skipped because draws_node does not claim them by
        // tag; just egg blocks and springs are drawn here.
        if (!(kind >= 2) || !(std::fabs(item(k::sd_x, i) - cam) < kSolidReach)) continue;
        if (kind == 2) egg_block(i);
        else spring(i);
    }
    double lucky = rt::get(k::sy_lucky);
    for (double i = 0; i < rt::list_len(k::fr_x); i++) {
        double x = item(k::fr_x, i);
        if (!(item(k::fr_on, i) > 0.5) || !(std::fabs(x - cam) < kThingReach)) continue;
        double kind = item(k::fr_k, i), y = item(k::fr_y, i);
        sy_draw_fruit(kind, x, y, t, item(k::fr_ph, i));
        // The page's lucky fruit and every melon get a glow, whose size swings between 1.5 and 2.1
        // with a phase of its own.
        if (kind == lucky || kind == 3)
            rt::plat_tm_billboard({-1, x, y, 0.3, 1.8 + 0.3 * std::sin(4 * t + i), 0, rt::c_rgb(255, 240, 160), 0.45, 1});
    }
    for (double i = 0; i < rt::list_len(k::en_x); i++) {
        double x = item(k::en_x, i);
        if (!(item(k::en_on, i) > 0.5) || !(std::fabs(x - cam) < kThingReach)) continue;
        // The enemy's own time is added to the clock, so puffs of one kind do not move in step.
        sy_draw_enemy(item(k::en_k, i), x, item(k::en_y, i), t + item(k::en_t, i), item(k::en_vx, i));
    }
    for (double e = 0; e < rt::get(k::sy_eggs); e++) {
        // The eggs take trail points seven apart: 52, 45, 38 and so on down to 17 for the sixth.
        // The trail must therefore hold at least 53 points. The max keeps the index from going
        // below 0.
        double j = rt::max(0, 52 - 7 * e);
        sy_draw_egg(item(k::hx, j), item(k::hy, j) + 0.25 + 0.05 * std::sin(8 * t + e), 0.25, 0.9);
    }
    for (double i = 0; i < rt::list_len(k::eg_x); i++) sy_draw_egg(item(k::eg_x, i), item(k::eg_y, i), 0, 1);
    // The hero is drawn even when far from the camera, and the particles follow after all the
    // shapes.
    sy_draw_pobi(t);
    rt::plat_pfx_draw();
}

}  // namespace modes
