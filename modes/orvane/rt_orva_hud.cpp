// The overlay on the window: the title screen (stars, logo, prompt), or in play the
// background stars, the hit-point bar, the score, the minimap, the name tag and the
// dialog lines; both end with the fade of a scene start or a warp.
#include <cmath>
#include <string>
#include <vector>

#include "modes/common/rt_lists.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/plat_os.h"
#include "rt/plat_os_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_data.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "runtime/builtins.h"

namespace modes {

using namespace orva;

namespace {

constexpr double kDeg = 0.0174533;
constexpr std::string_view kScoreLabel = "得分： ";
constexpr std::string_view kPrompt = "ENTER  /  START";
constexpr double kBarBack = 3355443;  // c_rgb(51, 51, 51)

// The viewport terms every piece is placed by.
struct View {
    // cx and cy are the centre and hh is half the height; sizes follow the height, so the overlay
    // keeps its proportions in wide windows.
    double x, y, w, h, cx, cy, hh;
};
View view(double x, double y, double w, double h) { return {x, y, w, h, x + w * 0.5, y + h * 0.5, h * 0.5}; }

// The two stars' sizes over a 3-second cycle.
void star_pulse(double t, double& s1, double& s2) {
    // Over the cycle s1 shrinks from 4 to 0 in the first second, rests until 1.5, grows back until
    // 2.5 and holds to the end. s2 is the remainder to 4, so at second 2 both are 2. Callers
    // multiply these by the viewport height.
    double p = t - 3 * std::floor(t / 3);
    if (p < 1)
        s1 = 4 * (1 - p);
    else if (p < 1.5)
        s1 = 0;
    else if (p < 2.5)
        s1 = 4 * (p - 1.5);
    else
        s1 = 4;
    s2 = 4 - s1;
}

double ui_font() { return rt::get(rt::keys::font); }
// Falls back to the interface font while the mode has not stored one under the key.
double font_or_ui(rt::NumKey key) { return rt::get(key.name, ui_font()); }

void play_stars(const View& v, double t) {
    double vx = rt::get(keys::ov_vx), vz = rt::get(keys::ov_vz);
    double speed = std::sqrt(vx * vx + vz * vz);
    double dt = rt::get(rt::keys::game_dt);
    // The angle accumulates in the store, so this must run once per frame: horizontal speed 10
    // turns the stars by 20 degrees a second, and they stand still with the ball.
    double rot = rt::get(keys::ov_star_rot) + speed * 2 * dt * kDeg;
    rt::put(keys::ov_star_rot, rot);
    double s1, s2;
    star_pulse(t, s1, s2);
    double frame = rt::get(keys::ov_frame);
    if (s1 > 0.01)
        rt::plat_tm_sprite({rt::get(keys::ov_ui_star), v.cx, v.cy, v.h * s1, v.h * s1, rot, ov_roygbiv(frame + 5), 0.18, 0});
    // The second star turns against the first, hence the negated angle; a star too small to see is
    // skipped.
    if (s2 > 0.01)
        rt::plat_tm_sprite(
            {rt::get(keys::ov_ui_star2), v.cx, v.cy, v.h * s2, v.h * s2, -rot, ov_roygbiv(frame + 6), 0.18, 0});
}

void hp_bar(const View& v) {
    // Hit points count from 100, so 40 of them fill 40 percent of the window's width.
    double fraction = rt::get(keys::ov_hp) / 100;
    double bh = v.hh * 0.025;
    rt::g_rect(v.x, v.y, v.w, bh, kBarBack);
    rt::g_rect(v.x, v.y, v.w * fraction, bh, ov_strobe(0));
}

void score(const View& v) {
    double font = font_or_ui(keys::ov_score_font);
    std::string text(kScoreLabel);
    // This form of display appends the number to the label already in text.
    rt::display(text, rt::num(rt::get(keys::ov_score)));
    double size = v.hh * 0.1 * 1.4;
    double tw = rt::g_text_w(size, text);
    // Subtracting the measured width puts the right edge at a fixed place, so a longer score grows
    // to the left.
    ov_text(font, v.cx + v.hh * 0.98 - tw, v.cy - v.hh * 0.894 - size * 0.8, size, ov_strobe(2), text);
}

void name_tag(const View& v) {
    double i = rt::get(keys::ov_tag_i);
    // Written as negations so that NaN is refused too, along with a negative index and one past
    // the end of the talkers' list.
    if (!(i >= 0) || !(i < rt::list_len(keys::sn_x))) return;
    // Smaller y is higher, so taking 7 off places the tag above the talker.
    Value P = ov_project(lists::item(keys::sn_x, i), lists::item(keys::sn_y, i) - 7, lists::item(keys::sn_z, i), v.x, v.y, v.w, v.h);
    // A third item of 0 means the point is behind the camera and has no usable screen position.
    if (!(item(P, 2) > 0)) return;
    std::string name = rt::display(rt::list_get(keys::sn_name, i));
    double size = v.h * 26 / 720;
    double font = font_or_ui(keys::ov_tag_font);
    double nw = rt::raster().font_width(ui_font(), size, name);
    ov_text(font, item(P, 0) - nw * 0.5, item(P, 1), size, ov_strobe(3), name);
}

void dialog(const View& v) {
    std::string d = rt::display(rt::get_value(keys::ov_dlg));
    if (d.empty()) return;
    double font = font_or_ui(keys::ov_dlg_font);
    std::vector<std::string_view> lines;
    rt::split_bytes(d, '\n', lines);
    double ls = v.hh * 0.08;
    // Lines are 1.3 sizes apart, so half the block is 0.65 per line: three lines start 1.95 sizes
    // above the centre.
    double top = v.cy - static_cast<double>(lines.size()) * ls * 0.65;
    double step = ls * 1.3;
    for (std::string_view line : lines) {
        double lw = rt::raster().font_width(ui_font(), ls, line);
        double lx = v.cx - lw * 0.5;
        // The offset copy has to be drawn first so that the main text lies over it.
        ov_text(font, lx + 2, top + 2, ls, 0, line);
        ov_text(font, lx, top, ls, 16777215, line);
        top += step;
    }
}

void fade(const View& v) {
    // ov_fade runs from 0, fully covered, to 1, fully clear.
    double a = 1 - rt::get(keys::ov_fade.name, keys::ov_fade_hud_default);
    if (rt::get(keys::ov_warp_t) >= 0) {
        // A negative ov_warp_t means no warp. During one the cover grows to full in half a second,
        // 0.25 giving 0.5, and the darker of the two fades wins.
        double kk = rt::clampf(rt::get(keys::ov_warp_t.name, 0) / 0.5, 0, 1);
        a = rt::max(a, kk);
    }
    if (a > 0.01) rt::g_rect_a(v.x, v.y, v.w, v.h, 0, a);
}

// px_color as the builtin takes it: accepted, and without effect on this system.
void px_color(double colour) {
    static runtime::BuiltinTarget target;
    // The name is looked up once and the result kept, because this runs for every piece of text.
    static bool resolved = runtime::builtin_resolve("px_color", 8, target);
    if (!resolved) return;
    Value arg = rt::num(colour);
    runtime::builtin_run(target, &arg, 1);
}

}  // namespace

// The glyphs are drawn in the store's pen colour; the colour argument goes to px_color alone.
double ov_text(double font, double x, double y, double size, double colour, std::string_view text) {
    px_color(colour);
    rt::raster().text(font, x, y, size, rt::get(rt::keys::pen), text);
    return 0;
}

// Returns screen x, screen y and a flag, 1 for a point in front of the camera and 0 otherwise.
// Callers must check the flag, since the position is 0, 0 for a rejected point.
Value ov_project(double px, double py, double pz, double x, double y, double w, double h) {
    rt::Vec3 p = rt::cam_to_view(px, py, pz);
    // The half unit keeps the divisor at 0.5 or more for accepted points, even right at the
    // camera.
    double D = p.z + 0.5;
    if (D < 0.5) return nums({0, 0, 0});
    // The half angle is 20 degrees across the width. At width 1280, f is about 1758, so a point 1
    // unit aside at D of 10 lands about 176 pixels from the centre.
    double f = (w * 0.5) / rt::tan(0.349066);
    return nums({x + w * 0.5 + f * p.x / D, y + h * 0.5 + f * p.y / D, 1});
}

// Pieces are drawn back to front: the stars lie under the bars and text, and the fade comes last
// so that it covers everything, title screen included.
double orva_hud(double x, double y, double w, double h) {
    if (!(rt::get(keys::ov_on) > 0.5)) return 0;
    View v = view(x, y, w, h);
    double t = rt::get(keys::ov_t);
    if (ov_is_title()) {
        ov_draw_title(x, y, w, h);
    } else {
        play_stars(v, t);
        hp_bar(v);
        score(v);
        ov_minimap(x, y, w, h);
        name_tag(v);
        dialog(v);
    }
    fade(v);
    return 0;
}

double ov_draw_title(double x, double y, double w, double h) {
    View v = view(x, y, w, h);
    double t = rt::get(keys::ov_t);
    double s1, s2;
    star_pulse(t, s1, s2);
    double c1 = ov_roygbiv(rt::get(keys::ov_frame) + 5), c2 = ov_strobe(6);
    double a = t * 60 * kDeg;
    if (s1 > 0.01) rt::plat_tm_sprite({rt::get(keys::ov_ui_star), v.cx, v.cy, h * s1, h * s1, a, c1, 0.15, 0});
    if (s2 > 0.01) rt::plat_tm_sprite({rt::get(keys::ov_ui_star2), v.cx, v.cy, h * s2, h * s2, -a, c2, 0.15, 0});
    // The factor is 4 pi, so the logo's width swings twice a second between 1.45 and 1.55 heights.
    // Using the fraction of t repeats cleanly, since a whole second holds two full swings.
    double kk = 1.45 + 0.05 * (std::sin(12.56636 * (t - std::floor(t))) + 1);
    double bob = 0.04 * std::sin(1.3 * t) * v.hh;
    rt::plat_tm_sprite({rt::get(keys::ov_logo), v.cx, v.cy - bob, h * kk, h * 0.65, 0, ov_strobe(3), 1.0, 0});
    double steps = std::floor(1.5 * t);
    // The difference is 0 for even steps and 1 for odd ones, so the prompt is shown for two thirds
    // of a second and hidden for as long.
    if (steps - 2 * std::floor(1.5 * t / 2) < 0.5)
        rt::g_text_c(v.cx, y + h - h * 60 / 720, h * 16 / 720, rt::c_rgb(230, 220, 255), kPrompt);
    return 0;
}

// Draws the current level's edges in the lower right corner with the ball on top. Edges come from
// a list stored under the level's name, six numbers each for two end points; an incomplete group
// at the end is ignored.
double ov_minimap(double x, double y, double w, double h) {
    Value E = rt::get_value(keyed(keys::ove_, rt::display(rt::get_value(keys::ov_level))), rt::list_new());
    double n = std::floor(rt::length(E) / 6);
    if (n < 1) return 0;
    Value B = rt::get_value(keys::ov_bounds, nums(keys::ov_bounds_map_default, 6));
    // The bounds hold the three minima, then the three maxima, in the order x, y, z.
    double ex = item(B, 3) - item(B, 0), ez = item(B, 5) - item(B, 2);
    double mx = (item(B, 3) + item(B, 0)) * 0.5, mz = (item(B, 5) + item(B, 2)) * 0.5;
    double hh = h * 0.5;
    double m = hh * 0.5;
    double extent = rt::max(ex, ez);
    // A level without horizontal extent has no scale to draw at.
    if (!(extent > 0) || !std::isfinite(extent)) return 0;
    // The longer horizontal side is fitted to a quarter of the viewport's height: at height 720
    // that is 180 pixels, so an extent of 360 gives half a pixel per unit.
    double kk = m / extent;
    double ox = x + w * 0.5 + hh * 0.974 - m * 0.55;
    double oy = y + hh + hh * 0.954 - m * 0.42;
    auto sx = [&](double X) { return ox + (X - mx) * kk; };
    // The map is seen tilted by 45 degrees, so depth and height both count with 0.7071. Larger z
    // moves a point up the screen and larger y moves it down, as y grows downwards.
    auto sy = [&](double Y, double Z) { return oy - (Z - mz) * kk * 0.7071 + Y * kk * 0.7071; };
    double colour = ov_roygbiv(rt::get(keys::ov_frame) + 5);
    std::span<const Value> e = rt::list_items(E);
    for (size_t j = 0; j < static_cast<size_t>(n); j++) {
        const Value* p = &e[6 * j];
        double x1 = rt::to_num(p[0]), y1 = rt::to_num(p[1]), z1 = rt::to_num(p[2]);
        double x2 = rt::to_num(p[3]), y2 = rt::to_num(p[4]), z2 = rt::to_num(p[5]);
        rt::raster().line(sx(x1), sy(y1, z1), sx(x2), sy(y2, z2), colour, 0.45);
    }
    double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
    // Uses the same two mappings as the edges, so the dot stays in register with them.
    rt::raster().disc(sx(bx), sy(by, bz), 3.5, ov_roygbiv(rt::get(keys::ov_frame) + 1), 1);
    return 0;
}

}  // namespace modes
