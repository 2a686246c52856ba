// The mode's 2-D overlay: flash, score popups, the top bar, power-up chips, combo,
// centre message, the intro card and the pause screen. Laid out for a play area 720
// pixels high and scaled to the one it is given; it only reads the store.
#include <cmath>
#include <span>
#include <string>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

double text_col() { return rt::c_rgb(235, 240, 255); }
double label_col() { return rt::c_rgb(150, 160, 210); }
double white() { return rt::c_rgb(255, 255, 255); }

std::string num_text(double v) { return rt::display(rt::num(v)); }

// prefix + the number's text, appended in place (gcc 12's -Wrestrict misfires on the
// concatenation).
std::string labelled(std::string_view prefix, double v) {
    std::string out(prefix);
    out += num_text(v);
    return out;
}

// kind is the index into the power-up letters and names and also picks the colour; full is the
// time left at which the bar is drawn at full width.
struct Timer {
    rt::NumKey key;
    double kind, full;
};
// The order here is the order of the chips from left to right.
constexpr Timer kTimers[] = {{keys::bk_t_expand, 0, 15}, {keys::bk_t_laser, 2, 12}, {keys::bk_t_slow, 3, 10},
                             {keys::bk_t_fire, 4, 8},    {keys::bk_t_catch, 5, 15}, {keys::bk_t_shrink, 8, 10}};
// The shield is a flag without a time, so it stays out of the table and gets its own chip.
constexpr double kShieldKind = 6;

void popups(double s) {
    double zd = rt::get(rt::keys::cam_zd), f = rt::get(rt::keys::vp_f), cx = rt::get(rt::keys::vp_cx),
           cy = rt::get(rt::keys::vp_cy);
    for (double i = 0; i < rt::list_len(keys::pp_x); i++) {
        double a = lists::item(keys::pp_t, i);
        // Height is negative upward here: a popup starts at -1 and has reached -2.6 at age 1,
        // which makes it rise.
        rt::Vec3 v = rt::cam_to_view(lists::item(keys::pp_x, i), -1 - 1.6 * a, lists::item(keys::pp_z, i));
        if (!rt::cam_visible(v.z)) continue;
        // The floor keeps the division below away from zero and from a change of sign close to the
        // camera.
        double depth = rt::max(v.z + zd, 0.05);
        // Opacity stays full up to age 0.6, is one half at 0.85 and reaches zero at 1.1.
        g_text_a_c(cx + f * v.x / depth, cy + f * v.y / depth, 16 * s, lists::item(keys::pp_c, i),
                   rt::display(rt::list_get(keys::pp_txt, i)), rt::clampf((1.1 - a) * 2, 0, 1));
    }
}

void top_bar(double x, double y, double w, double s, double t) {
    rt::g_rect_a(x, y, w, 64 * s, rt::c_rgb(8, 6, 24), 0.55);
    // The sine is moved from -1..1 to 0..1, so the line drifts between pink and blue with the game
    // time.
    rt::g_rect_a(x, y + 64 * s, w, 2 * s, rt::c_mix(rt::c_rgb(255, 80, 200), rt::c_rgb(80, 180, 255), 0.5 + 0.5 * std::sin(t)),
                 0.8);
    double score = rt::get(keys::bk_score);
    rt::g_text(x + 24 * s, y + 8 * s, 12 * s, label_col(), "SCORE");
    rt::g_text(x + 24 * s, y + 24 * s, 28 * s, text_col(), bk_fmt(score));
    rt::g_text(x + 260 * s, y + 8 * s, 12 * s, label_col(), "HI-SCORE");
    // The larger of the two is shown, so the high score climbs along with a record run without
    // bk_hi being written here.
    rt::g_text(x + 260 * s, y + 28 * s, 20 * s, rt::c_rgb(255, 220, 120), bk_fmt(rt::max(rt::get(keys::bk_hi), score)));
    rt::g_text_c(x + w / 2, y + 8 * s, 12 * s, label_col(), labelled("STAGE ", rt::get(keys::bk_stage)));
    rt::g_text_c(x + w / 2, y + 26 * s, 22 * s, text_col(), rt::display(rt::get_value(keys::bk_title)));

    rt::g_text_r(x + w - 24 * s, y + 8 * s, 12 * s, label_col(), "LIVES");
    // Read by name with a default of 0 in place of the key's own 3, so a missing count draws no
    // lives.
    double lives = rt::get(keys::bk_lives.name, 0);
    // Discs run from the right edge inward and stop at 8; the eighth is centred 216 units from the
    // edge, which leaves room for the count at 242.
    for (double i = 0; i < rt::min(lives, 8); i++) {
        double lx = x + w - 34 * s - 26 * s * i, ly = y + 40 * s;
        rt::g_disc_a(lx, ly, 11 * s, rt::c_rgb(120, 180, 255), 0.35);
        rt::g_disc(lx, ly, 7 * s, rt::c_rgb(240, 245, 255));
    }
    if (lives > 8) rt::g_text_r(x + w - 242 * s, y + 30 * s, 16 * s, text_col(), labelled("x", lives));
}

// The chip's disc and letter, at the slot whose left edge is a.
void chip_badge(double a, double bottom, double s, double kind, std::span<const rt::Value> letters) {
    // kind indexes the letters without a check, so it must lie within the list that bk_pu_letters
    // returns.
    rt::g_disc(a + 20 * s, bottom - 44 * s, 13 * s, bk_pu_col(kind));
    rt::g_text_c(a + 20 * s, bottom - 53 * s, 15 * s, rt::c_rgb(20, 20, 40),
                 rt::display(letters[static_cast<size_t>(kind)]));
}

void chips(double x, double bottom, double s) {
    double a = x + 24 * s;
    // The two values stay in locals because the spans below do not own the items they point at.
    Value letters_v = bk_pu_letters(), names_v = bk_pu_names();
    std::span<const rt::Value> letters = rt::list_items(letters_v), names = rt::list_items(names_v);
    for (const Timer& tm : kTimers) {
        double v = rt::get(tm.key);
        // A timer that has run out is skipped before a moves on, so the running chips close up
        // without gaps.
        if (!(v > 0)) continue;
        rt::g_rrect_a(a, bottom - 64 * s, 132 * s, 40 * s, 8 * s, rt::c_rgb(10, 8, 30), 0.7);
        chip_badge(a, bottom, s, tm.kind, letters);
        rt::g_text(a + 40 * s, bottom - 60 * s, 12 * s, text_col(), rt::display(names[static_cast<size_t>(tm.kind)]));
        rt::g_rect_a(a + 40 * s, bottom - 38 * s, 82 * s, 5 * s, rt::c_rgb(60, 60, 90), 0.8);
        // Slow with 5 of its 10 seconds left gives a bar of 41 out of 82 units; the clamp keeps a
        // longer time inside the chip.
        rt::g_rect(a + 40 * s, bottom - 38 * s, 82 * s * rt::clampf(v / tm.full, 0, 1), 5 * s, bk_pu_col(tm.kind));
        // A chip is 132 units wide, which leaves a gap of 10.
        a += 142 * s;
    }
    // a now stands after the last timer chip, so the shield takes the next free slot.
    if (!(rt::get(keys::bk_barrier) > 0.5)) return;
    rt::g_rrect_a(a, bottom - 64 * s, 110 * s, 40 * s, 8 * s, rt::c_rgb(10, 8, 30), 0.7);
    chip_badge(a, bottom, s, kShieldKind, letters);
    rt::g_text(a + 40 * s, bottom - 52 * s, 12 * s, text_col(), rt::display(names[static_cast<size_t>(kShieldKind)]));
}

void combo(double right, double bottom, double s, double t) {
    double c = rt::get(keys::bk_combo);
    if (!(c >= 3)) return;
    // A combo of 3 shows x1.75 and one of 5 shows x2.25; from 16 on it stays at x5. The floor cuts
    // the number to two decimals.
    double m = std::floor((1 + rt::min(c, 16) * 0.25) * 100) / 100;
    double colour = rt::c_mix(rt::c_rgb(255, 200, 80), rt::c_rgb(255, 90, 200), 0.5 + 0.5 * std::sin(6 * t));
    // The kick pulse swells the text, by 12 percent when bk_pk is 1.
    rt::g_text_r(right - 24 * s, bottom - 60 * s, 26 * s * (1 + 0.12 * rt::get(keys::bk_pk)), colour,
                 labelled("COMBO x", m));
}

void message(double x, double y, double w, double h, double s) {
    double mt = rt::get(keys::bk_msg_t);
    if (!(mt > 0)) return;
    // At 2.2 or more left pop is 0 and the text is 54 units high; about 0.17 later it has shrunk
    // to 34. The opacity below falls once less than 0.5 is left.
    double pop = rt::clampf((2.2 - mt) * 6, 0, 1);
    g_text_a_c(x + w / 2, y + 0.42 * h, (34 + 20 * (1 - pop)) * s, white(), rt::display(rt::get_value(keys::bk_msg)),
               rt::clampf(2 * mt, 0, 1));
}

void intro_card(double x, double y, double w, double h, double s, double t) {
    if (rt::display(rt::get_value(keys::bk_state)) != keys::state_intro) return;
    // The card fades in while bk_state_t goes from 0 to 0.5.
    double a = rt::clampf(2 * rt::get(keys::bk_state_t), 0, 1);
    double top = y + 0.36 * h, cx = x + w / 2;
    rt::g_rect_a(x, top, w, 120 * s, rt::c_rgb(8, 6, 24), 0.6 * a);
    g_text_a_c(cx, top + 14 * s, 16 * s, rt::c_rgb(255, 140, 220), labelled("STAGE ", rt::get(keys::bk_stage)), a);
    g_text_a_c(cx, top + 36 * s, 40 * s, white(), rt::display(rt::get_value(keys::bk_title)), a);
    // The hint blinks in half-second turns of the game time: shown from 0 to 0.5, hidden from 0.5
    // to 1.
    if (std::fmod(std::floor(2 * t), 2) == 0)
        g_text_a_c(cx, top + 90 * s, 14 * s, label_col(), "click or press SPACE to launch", a);
}

void pause_screen(double x, double y, double w, double h, double s) {
    if (!(rt::get(keys::bk_paused) > 0.5)) return;
    rt::g_rect_a(x, y, w, h, rt::c_rgb(6, 4, 18), 0.6);
    rt::g_text_c(x + w / 2, y + 0.4 * h, 48 * s, text_col(), "PAUSED");
    rt::g_text_c(x + w / 2, y + 0.4 * h + 70 * s, 16 * s, label_col(), "P resume      Q quit to the game over screen");
}

}  // namespace

// Numbers are floored first so that no decimals enter the grouping; other values are grouped as
// the text they display.
std::string bk_fmt(const Value& n) {
    std::string d = n.is_number() ? rt::display(rt::num(std::floor(n.as_number()))) : rt::display(n);
    std::string out;
    size_t len = d.size();
    for (size_t i = 0; i < len; i++) {
        // Commas are placed by the characters still to come: 1234567 has 7, so they fall before
        // the second and the fifth, giving 1,234,567.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += d[i];
    }
    return out;
}

std::string bk_fmt(double n) { return bk_fmt(rt::num(n)); }

void g_text_a_c(double x, double y, double size, double colour, std::string_view text, double alpha) {
    if (alpha <= 0.01) return;
    double font = rt::get(rt::keys::font);
    // Text is placed by its left edge, so centring needs the measured width at this font and size.
    double left = x - rt::raster().font_width(font, size, text) * 0.5;
    // Close to full opacity the text is drawn as it is, over a dark copy shifted by 2 pixels as a
    // shadow.
    if (alpha > 0.98) {
        rt::raster().text(font, left + 2, y + 2, size, rt::c_rgb(10, 6, 30), text);
        rt::raster().text(font, left, y, size, colour, text);
        return;
    }
    // Fading mixes the colour toward a fixed dark blue instead of the pixels behind it: at alpha
    // 0.5 a red of 255 becomes 132.5. The glyphs themselves are drawn without alpha, so this suits
    // a dark background.
    auto blend = [alpha](double base, double c) { return base + (c - base) * alpha; };
    double faded = rt::c_rgb(blend(10, rt::c_r(colour)), blend(8, rt::c_g(colour)), blend(30, rt::c_b(colour)));
    rt::raster().text(font, left, y, size, faded, text);
}

void brick_hud(double x, double y, double w, double h) {
    if (!(rt::get(keys::bk_on) > 0.5)) return;
    // The scale follows the height alone: at 1080 pixels s is 1.5, and extra width just moves the
    // right-hand parts outward.
    double s = h / 720, t = rt::get(rt::keys::game_t);
    double flash = rt::get(keys::bk_flash);
    // Drawn before the texts so that they stay readable on top; a bomb's flash of 0.5 gives an
    // opacity of 0.175.
    if (flash > 0) rt::g_rect_a(x, y, w, h, white(), flash * 0.35);
    popups(s);
    top_bar(x, y, w, s, t);
    chips(x, y + h, s);
    combo(x + w, y + h, s, t);
    message(x, y, w, h, s);
    intro_card(x, y, w, h, s, t);
    // Last, so that its dark sheet covers the rest of the overlay.
    pause_screen(x, y, w, h, s);
}

}  // namespace modes
