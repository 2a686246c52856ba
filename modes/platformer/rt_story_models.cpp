// The page's models from coloured balls, boxes and a few other native shapes: the
// hero Pobi, the egg, the five fruit and the three puffs. Every call goes through the
// platform layer; this system's own target draws nothing for them.
#include <cmath>
#include <string_view>

#include "base/f64_int.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;

// A quarter turn is taken off an angle measured from the x axis, because capsules and cones have
// their length along y.
constexpr double kPi = 3.14159, kQuarterTurn = 1.5708;

struct Swatch {
    std::string_view name;
    double r, g, b;
};
// Channels run from 0 to 255. sy_c compares names exactly and in order.
constexpr Swatch kPalette[] = {
    {"pobi", 255, 168, 196},  {"pobi_dark", 232, 118, 158}, {"belly", 255, 246, 236},
    {"saddle", 120, 214, 190}, {"shoe", 255, 196, 110},     {"cheek", 255, 120, 150},
    {"eye", 40, 30, 52},       {"white", 255, 255, 255},    {"tongue", 255, 96, 140},
};

double white() { return rt::c_rgb(255, 255, 255); }

// Sets no colour itself, so the shape takes the one given to plat_color before it. Callers that
// need a new colour must set it first.
void shape(std::string_view kind, double x, double y, double z, double sx, double sy, double sz, double rx, double ry,
           double rz) {
    rt::plat_shape({kind, x, y, z, sx, sy, sz, rx, ry, rz, 0});
}

// The two feet share one cycle half a turn apart, so one lifts while the other stands. At 14
// radians a second a walking foot makes about 2.2 steps a second.
void draw_feet(double t, double x, double y, double face, bool walking) {
    double w = 14 * t;
    bool flutter = rt::get(k::sy_flutter) > 0.5;
    double pound_t = rt::get(k::sy_pound_t);
    bool tucked = rt::get(k::sy_pound) > 0 && pound_t > 0 && pound_t < 0.2;
    for (int i = 0; i < 2; i++) {
        double p = i == 0 ? 0 : kPi, z = i == 0 ? -0.18 : 0.18;
        double fx, fy;
        // In a flutter the feet run full circles at 2.2 times the walking rate, whether or not the
        // hero moves.
        if (flutter) {
            fx = x + 0.28 * std::cos(2.2 * w + p);
            fy = y + 0.42 + 0.16 * std::sin(2.2 * w + p);
        } else {
            fx = x + 0.12 * face + (walking ? 0.22 * std::cos(w + p) : 0);
            // Y grows downwards, so the min with 0 keeps the lifting half of the sine and flattens
            // the other. The foot rests at y + 0.5 and rises by up to 0.12, without sinking into
            // the ground.
            fy = y + 0.5 + (walking ? 0.12 * rt::min(0, std::sin(w + p)) : 0);
        }
        // Comes after both branches because the tuck at the start of a pound overrides the height
        // from either of them.
        if (tucked) fy = y + 0.3;
        sy_ball(sy_c("shoe"), fx, fy, z, 0.2, 0.12, 0.14);
    }
}

void draw_tongue(double x, double y, double face) {
    // The mouth lies on the side the hero faces; a face of -1 mirrors it.
    double mx = x + 0.55 * face, my = y - 0.35;
    auto [tx, ty] = sy_tongue_tip();
    double dx = tx - mx, dy = ty - my;
    double n = std::sqrt(dx * dx + dy * dy);
    double a = rt::atan2(dy, dx);
    rt::plat_color(sy_c("tongue"));
    // The capsule is centred halfway between mouth and tip. Its half length is n / 2 plus 0.08, so
    // the ends overlap the mouth and the tip ball: a tip 2 units away gives 1.08.
    shape("capsule", (mx + tx) / 2, (my + ty) / 2, -0.1, 0.08, n / 2 + 0.08, 0.08, 0, 0, a - kQuarterTurn);
    sy_ball(sy_c("tongue"), tx, ty, -0.1, 0.18, 0.18, 0.18);
}

}  // namespace

// An unknown name gives white and no error, so a misspelt colour shows up as a white part.
double sy_c(std::string_view name) {
    for (const Swatch& s : kPalette)
        if (s.name == name) return rt::c_rgb(s.r, s.g, s.b);
    return white();
}

void sy_ball(double colour, double x, double y, double z, double rx, double ry, double rz) {
    rt::plat_color(colour);
    // The largest radius picks the mesh detail, so small parts stay cheap. A radius of 0.12 gets 8
    // segments and 5 rings, 0.2 gets 12 and 8, and 1.4 gets 16 and 10.
    double m = rt::max(rx, rt::max(ry, rz));
    double segments = m < 0.16 ? 8 : m < 0.6 ? 12 : 16;
    double rings = m < 0.16 ? 5 : m < 0.6 ? 8 : 10;
    rt::plat_sphere_lod(x, y, z, rx, ry, rz, segments, rings);
}

// The last argument is ignored and the box is drawn without rotation.
void sy_box(double colour, double x, double y, double z, double sx, double sy, double sz, double) {
    rt::plat_color(colour);
    shape("box", x, y, z, sx, sy, sz, 0, 0, 0);
}

void sy_draw_egg(double x, double y, double z, double s) {
    double shell = rt::c_rgb(255, 253, 246), spot = rt::c_rgb(120, 214, 150);
    sy_ball(shell, x, y, z, 0.26 * s, 0.33 * s, 0.26 * s);
    // The spots sit towards negative z, the side that faces the camera, and scale with s like the
    // shell.
    sy_ball(spot, x + 0.1 * s, y - 0.1 * s, z - 0.2 * s, 0.08 * s, 0.08 * s, 0.05 * s);
    sy_ball(spot, x - 0.12 * s, y + 0.08 * s, z - 0.19 * s, 0.07 * s, 0.07 * s, 0.05 * s);
}

void sy_draw_pobi(double t) {
    double x = rt::get(k::sy_px), y = rt::get(k::sy_py), f = rt::get(k::sy_face);
    // While sy_inv runs, the hero flickers. The difference is 0 or 1 in turn for each sixteenth of
    // a second: t = 0.03 gives 0 and skips the drawing, t = 0.07 gives 1 and draws. The return
    // also leaves out feet and tongue.
    if (rt::get(k::sy_inv) > 0 && std::floor(16 * t) - 2 * std::floor(8 * t) < 0.5) return;
    bool walking = std::fabs(rt::get(k::sy_vx)) > 0.5 && rt::get(k::sy_ground) > 0.5;
    double b = walking ? 0.04 * std::sin(9 * t) : 0;
    double body_y = y + 0.1 - b;
    double q = rt::get(k::sy_squash);
    // Squash widens the body by half of what it takes from the height: q = 0.2 gives 1.1 wide and
    // 0.8 tall.
    double wide = 1 + 0.5 * q, tall = 1 - q;
    double r = rt::get(k::sy_full) > 0 ? 0.48 : 0.42;
    // Sideways offsets are multiplied by f, so the whole figure mirrors when it turns. The head's
    // height follows tall, which keeps it on the body when squashed.
    double hx = x + 0.32 * f, hy = body_y - 0.62 * tall, ex = hx + 0.14 * f;
    // Every 3.7 seconds the eyes shut for 0.12 seconds. At t = 7.45 the remainder is 0.05, so the
    // whites shrink to a quarter of their height and the pupils are left out.
    double blink = t - 3.7 * std::floor(t / 3.7) < 0.12 ? 0.25 : 1;
    bool open = blink > 0.5;

    sy_ball(sy_c("pobi"), x, body_y, 0, 0.52 * wide, 0.5 * tall, 0.48);
    sy_ball(sy_c("belly"), x + 0.2 * f, body_y + 0.08, -0.18, 0.32 * wide, 0.36 * tall, 0.3);
    sy_ball(sy_c("saddle"), x - 0.12 * f, body_y - 0.42 * tall, 0, 0.34, 0.12, 0.38);
    sy_ball(sy_c("pobi"), hx, hy, 0, r * wide, r * tall, r);
    sy_ball(sy_c("pobi"), hx + 0.32 * f, hy + 0.08, 0, 0.28, 0.22 * tall, 0.27);
    sy_ball(sy_c("white"), ex, hy - 0.16, -0.25, 0.14, 0.18 * blink, 0.08);
    sy_ball(sy_c("white"), ex - 0.2 * f, hy - 0.16, -0.22, 0.12, 0.16 * blink, 0.07);
    if (open) {
        sy_ball(sy_c("eye"), ex + 0.03 * f, hy - 0.14, -0.32, 0.08, 0.12, 0.04);
        sy_ball(sy_c("eye"), ex - 0.17 * f, hy - 0.14, -0.28, 0.07, 0.1, 0.04);
        sy_ball(sy_c("white"), ex + 0.06 * f, hy - 0.2, -0.36, 0.03, 0.03, 0.02);
        sy_ball(sy_c("white"), ex - 0.14 * f, hy - 0.2, -0.32, 0.025, 0.025, 0.02);
    }
    sy_ball(sy_c("cheek"), hx + 0.25 * f, hy + 0.06, -0.22, 0.09, 0.05, 0.03);
    sy_ball(sy_c("saddle"), hx - 0.25 * f, hy - 0.35, 0, 0.1, 0.14, 0.1);
    sy_ball(sy_c("pobi_dark"), x - 0.55 * f, body_y + 0.2, 0, 0.18, 0.12, 0.14);
    // The feet take y rather than body_y, so the body bobs while the feet keep to the ground.
    draw_feet(t, x, y, f, walking);
    if (rt::get(k::sy_tongue) > 0) draw_tongue(x, y, f);
}

// The kind is the word's position in the page's fruit table; any value other than 0 to 3 draws the
// heart. The phase ph keeps neighbouring fruit from bobbing together.
void sy_draw_fruit(double kind, double x, double y, double t, double ph) {
    double by = y + 0.12 * std::sin(2.5 * t + ph);
    if (kind == 0) {
        sy_ball(rt::c_rgb(255, 90, 100), x, by, 0, 0.34, 0.32, 0.34);
        sy_ball(rt::c_rgb(255, 180, 180), x - 0.1, by - 0.12, -0.28, 0.07, 0.07, 0.03);
        sy_box(rt::c_rgb(130, 90, 60), x, by - 0.36, 0, 0.03, 0.08, 0.03, 0);
        sy_ball(rt::c_rgb(110, 210, 120), x + 0.12, by - 0.4, 0, 0.12, 0.05, 0.08);
    } else if (kind == 1) {
        double s = 0.2 * (1.5 * t + ph);
        rt::plat_color(rt::c_rgb(255, 230, 90));
        shape("capsule", x - 0.1, by, 0, 0.12, 0.3, 0.12, 0, s, 0.5);
        shape("capsule", x + 0.12, by - 0.05, 0, 0.12, 0.28, 0.12, 0, s, -0.4);
        sy_box(rt::c_rgb(130, 100, 60), x + 0.02, by - 0.32, 0, 0.04, 0.06, 0.04, 0);
    } else if (kind == 2) {
        // Six berries in rows of one, two, two and one, from top to bottom.
        constexpr double dx[] = {0, -0.15, 0.15, -0.08, 0.08, 0}, dy[] = {-0.18, -0.05, -0.05, 0.1, 0.1, 0.24};
        for (int j = 0; j < 6; j++) sy_ball(rt::c_rgb(170, 110, 230), x + dx[j], by + dy[j], 0, 0.11, 0.11, 0.11);
        sy_ball(rt::c_rgb(110, 210, 120), x + 0.08, by - 0.32, 0, 0.12, 0.05, 0.08);
    } else if (kind == 3) {
        sy_ball(rt::c_rgb(120, 210, 110), x, by, 0, 0.48, 0.42, 0.42);
        for (int j = 0; j < 3; j++) sy_box(rt::c_rgb(60, 150, 70), x - 0.25 + 0.25 * j, by, -0.4, 0.04, 0.38, 0.04, 0);
    } else {
        // The heart swells between 0.9 and 1.1 of its size. Its lower part is a cone turned over
        // by half a turn about x.
        double p = 1 + 0.1 * std::sin(6 * t), pink = rt::c_rgb(255, 110, 160);
        sy_ball(pink, x - 0.14 * p, by - 0.06, 0, 0.2 * p, 0.2 * p, 0.18);
        sy_ball(pink, x + 0.14 * p, by - 0.06, 0, 0.2 * p, 0.2 * p, 0.18);
        rt::plat_color(pink);
        shape("cone", x, by + 0.16, 0, 0.3 * p, 0.26, 0.18, kPi, 0, 0);
    }
}

void sy_draw_enemy(double kind, double x, double y, double t, double vx) {
    // A standing enemy, with vx at 0, faces right.
    double d = vx >= 0 ? 1 : -1;
    double b = 0.05 * std::sin(8 * t);
    const double bodies[] = {rt::c_rgb(140, 190, 255), rt::c_rgb(200, 160, 255), rt::c_rgb(255, 170, 90)};
    // The clamp keeps the index inside the table. An unknown kind is stored as -1 and so gets the
    // first colour, then feet rather than wings.
    sy_ball(bodies[base::f64_to_int<size_t>(rt::clampf(kind, 0, 2))], x, y - 0.05 + b, 0, 0.42, 0.42 - b, 0.4);
    sy_ball(white(), x + 0.2 * d, y - 0.08, -0.24, 0.26, 0.28, 0.12);
    sy_ball(sy_c("eye"), x + 0.28 * d, y - 0.14, -0.35, 0.05, 0.08, 0.03);
    sy_ball(sy_c("eye"), x + 0.12 * d, y - 0.14, -0.34, 0.05, 0.08, 0.03);
    sy_ball(sy_c("cheek"), x + 0.26 * d, y + 0.03, -0.35, 0.05, 0.03, 0.02);
    if (kind == 1) {
        double f = 0.04 * std::sin(18 * t);
        // The wings beat against each other: one thickens in z by f while the other thins by the
        // same amount.
        sy_ball(white(), x - 0.36, y - 0.3, 0.1, 0.26, 0.1, 0.12 + f);
        sy_ball(white(), x + 0.36, y - 0.3, 0.1, 0.26, 0.1, 0.12 - f);
    } else {
        double foot = rt::c_rgb(255, 200, 120);
        sy_ball(foot, x - 0.15 + 0.06 * std::cos(10 * t), y + 0.38, -0.1, 0.13, 0.08, 0.1);
        sy_ball(foot, x + 0.15 + 0.06 * std::cos(10 * t + 3.14), y + 0.38, 0.1, 0.13, 0.08, 0.1);
    }
    if (kind != 2) return;
    rt::plat_color(rt::c_rgb(255, 245, 220));
    for (int j = 0; j < 6; j++) {
        // Six spikes stand 60 degrees apart, each turned to lie along its own radius.
        double a = 6.283 * j / 6 + 0.3;
        shape("cone", x + 0.45 * std::cos(a), y - 0.05 + 0.45 * std::sin(a), 0, 0.1, 0.16, 0.1, 0, 0, a - kQuarterTurn);
    }
}

}  // namespace modes
