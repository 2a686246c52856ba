// The page's 2-D overlay: the petal flower (health), the egg row, the fruit panel with
// one slot per fruit of the goal, the lucky panel, the world's popups, the intro card,
// the clear and oops texts and the pause veil. Laid out for a play area 720 pixels
// high and scaled to the one it is given; it only reads the store.
#include <cmath>
#include <string>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// Draws the page's overlay from stored values, back to front. story_hud derives one scale from the
// area's height and hands it to the panel functions, which multiply their offsets by it. Popups
// are the exception in placement: they sit at world positions projected through the camera, so
// they need no area origin. The state overlay and then the pause veil come last and cover the
// rest. sy_text_c is the shared helper for centred text.
double ink() { return rt::c_rgb(110, 64, 90); }
double white() { return rt::c_rgb(255, 255, 255); }
std::string num_text(double v) { return rt::display(rt::num(v)); }

void petal_flower(double x, double y, double s) {
    double fx = x + 70 * s, fy = y + 70 * s;
    double petals = rt::get(k::sy_petals), t = rt::get(rt::keys::game_t);
    rt::Raster& r = rt::raster();
    for (int i = 0; i < 8; i++) {
        // The quarter turn back puts petal 0 at the top, with the others 45 degrees apart; the
        // sine sways the flower by 0.05 radians either way.
        double a = (i / 8.0) * 6.283 - 1.5708 + 0.05 * std::sin(2 * t);
        // Petals fade from the highest index down: with 5 left, 0 to 4 are pink and 5 to 7 grey.
        double colour = i < petals ? rt::c_rgb(255, 150, 190) : rt::c_rgb(225, 215, 222);
        r.disc(fx + 34 * s * std::cos(a), fy + 34 * s * std::sin(a), 15 * s, colour, 1);
    }
    rt::g_disc(fx, fy, 24 * s, rt::c_rgb(255, 226, 110));
    rt::g_disc(fx - 8 * s, fy - 4 * s, 3.5 * s, ink());
    rt::g_disc(fx + 8 * s, fy - 4 * s, 3.5 * s, ink());
    rt::g_disc(fx - 13 * s, fy + 5 * s, 4 * s, rt::c_rgb(255, 150, 160));
    rt::g_disc(fx + 13 * s, fy + 5 * s, 4 * s, rt::c_rgb(255, 150, 160));
    double edge = petals > 3 ? 7 : 11, middle = petals > 3 ? 11 : 7;  // a smile, or a frown
    r.line(fx - 6 * s, fy + edge * s, fx, fy + middle * s, ink(), 1);
    rt::g_line(fx, fy + middle * s, fx + 6 * s, fy + edge * s, ink());
}

void egg_row(double x, double y, double s) {
    double eggs = rt::get(k::sy_eggs);
    // The row has six places, so a hero with eight eggs also shows six full ones.
    for (int i = 0; i < 6; i++) {
        double cx = x + 130 * s + 26 * s * i;
        if (i < eggs) {
            rt::g_disc_a(cx, y + 92 * s, 9 * s, rt::c_rgb(255, 252, 244), 1);
            rt::g_disc(x + 133 * s + 26 * s * i, y + 89 * s, 2.5 * s, rt::c_rgb(120, 214, 150));
        } else {
            rt::g_disc_a(cx, y + 92 * s, 9 * s, white(), 0.25);
        }
    }
}

void fruit_panel(double x, double y, double w, double s) {
    double goal = rt::get(k::sy_goal), got = rt::get(k::sy_fruits);
    double cx = x + w / 2, left = cx - 165 * s;
    rt::g_rrect_a(left - 18 * s, y + 14 * s, 366 * s, 66 * s, 14 * s, rt::c_rgb(255, 250, 240), 0.85);
    const double colours[] = {rt::c_rgb(255, 100, 110), rt::c_rgb(255, 220, 90), rt::c_rgb(175, 120, 235),
                              rt::c_rgb(120, 210, 110)};
    // Slots past the play area's right edge would not show; a huge goal stops there.
    for (double slot = 0; slot < goal; slot++) {
        // Slots fill column by column, two to a column: slot 5 is in column 2, lower row.
        double c = std::floor(slot / 2), row = slot - 2 * c;
        double sx = left + 22 * s * c, sy = y + 32 * s + 26 * s * row;
        if (sx > x + w) break;
        if (slot < got) {
            // Colours repeat every four slots, so slot 6 takes entry 2.
            rt::g_disc(sx, sy, 8.5 * s, colours[static_cast<int>(slot - 4 * std::floor(slot / 4))]);
            rt::g_disc(sx - 2.5 * s, sy - 2.5 * s, 2.5 * s, white());
        } else {
            rt::g_disc_a(sx, sy, 7 * s, rt::c_rgb(220, 200, 210), 0.7);
        }
    }
    // A fruit worth three can carry the count past the goal; 32 of 30 is shown as "30 / 30".
    std::string line = num_text(rt::min(got, goal));
    line += " / ";
    line += num_text(goal);
    line += "  fruits";
    double tw = rt::g_text_w(15 * s, line);
    // The white copy goes first, 2 pixels down and right, so that the ink text lies over its own
    // shadow.
    rt::g_text(cx - tw / 2 + 2, y + 84 * s + 2, 15 * s, white(), line);
    rt::g_text(cx - tw / 2, y + 84 * s, 15 * s, ink(), line);
}

void lucky_panel(double x, double y, double w, double s) {
    rt::g_rrect_a(x + w - 200 * s, y + 14 * s, 180 * s, 44 * s, 12 * s, rt::c_rgb(255, 250, 240), 0.85);
    std::string label = "Lucky fruit: " + rt::display(sy_fruit_name(rt::get(k::sy_lucky)));
    rt::g_text(x + w - 186 * s, y + 26 * s, 15 * s, ink(), label);
}

void popups(double s) {
    for (double i = 0; i < rt::list_len(k::pp_x); i++) {
        double a = item(k::pp_t, i);
        // Subtracting the age lifts the popup by 1.2 units a second, since y grows downward in the
        // world.
        rt::Vec3 p = rt::cam_project(item(k::pp_x, i), item(k::pp_y, i) - 1.2 * a, 0);
        if (!rt::cam_visible(p.z)) continue;
        // The text starts 18% larger and is back to its base size at age 1.2.
        sy_text_c(p.x, p.y, 18 * s * (1 + 0.15 * (1.2 - a)), item(k::pp_c, i), rt::display(rt::list_get(k::pp_txt, i)));
    }
}

// Draws for the intro, clear and oops states; in play no branch matches and nothing is added.
void state_overlay(double x, double y, double w, double h, double s) {
    std::string state = rt::display(rt::get_value(k::sy_state));
    double t = rt::get(k::sy_state_t), cx = x + w / 2;
    if (state == k::page_intro) {
        double top = y + 0.34 * h;
        // The card's background fades in over half a second, up to an opacity of 0.92; the texts
        // on it are not faded.
        rt::g_rrect_a(cx - 300 * s, top, 600 * s, 150 * s, 26 * s, rt::c_rgb(255, 250, 242), 0.92 * rt::clampf(2 * t, 0, 1));
        sy_text_c(cx, top + 20 * s, 18 * s, rt::c_rgb(232, 118, 158), "Page " + num_text(rt::get(k::sy_page)));
        sy_text_c(cx, top + 46 * s, 38 * s, ink(), rt::display(rt::get_value(k::sy_title)));
        std::string goal = "Eat " + num_text(rt::get(k::sy_goal)) + " fruits!   The lucky ";
        goal += rt::display(sy_fruit_name(rt::get(k::sy_lucky)));
        goal += " counts three.";
        sy_text_c(cx, top + 104 * s, 16 * s, rt::c_rgb(160, 110, 140), goal);
    } else if (state == k::page_clear) {
        // The title starts at 1.6 times its size and shrinks to normal within 0.4 seconds.
        double pop = 1 + 1.5 * rt::max(0, 0.4 - t);
        sy_text_c(cx, y + 0.36 * h, 64 * s * pop, rt::c_rgb(255, 120, 170), "Yummy!");
        sy_text_c(cx, y + 0.36 * h + 80 * s, 26 * s, ink(), "Page clear!");
    } else if (state == k::page_oops) {
        // The tint's opacity equals the seconds spent in this state and stops at 0.7, so the page
        // stays visible behind it.
        rt::g_rect_a(x, y, w, h, rt::c_rgb(255, 240, 245), rt::clampf(t, 0, 0.7));
        sy_text_c(cx, y + 0.4 * h, 52 * s, rt::c_rgb(232, 118, 158), "Oops!");
        sy_text_c(cx, y + 0.4 * h + 70 * s, 20 * s, ink(), "Let's try that page again");
    }
}

void pause_veil(double x, double y, double w, double h, double s) {
    if (!(rt::get(k::sy_paused) > 0.5)) return;
    double cx = x + w / 2;
    rt::g_rect_a(x, y, w, h, rt::c_rgb(255, 245, 250), 0.7);
    sy_text_c(cx, y + 0.4 * h, 48 * s, ink(), "Paused");
    sy_text_c(cx, y + 0.4 * h + 64 * s, 16 * s, rt::c_rgb(160, 110, 140), "P resume     Q back to the book");
}

}  // namespace

// x is the middle of the text and y is passed on unchanged. The width is measured with the same
// font and size that are drawn, or the text would sit off centre.
void sy_text_c(double x, double y, double size, double colour, std::string_view text) {
    double font = rt::get(rt::keys::font);
    rt::Raster& r = rt::raster();
    double width = r.font_width(font, size, text);
    r.text(font, x - width / 2 + 2, y + 2, size, white(), text);
    r.text(font, x - width / 2, y, size, colour, text);
}

void story_hud(double x, double y, double w, double h) {
    if (!(rt::get(k::sy_on) > 0.5)) return;
    // Offsets are written for a height of 720, so a height of 1080 gives 1.5; the width does not
    // affect the scale.
    double s = h / 720;
    petal_flower(x, y, s);
    egg_row(x, y, s);
    fruit_panel(x, y, w, s);
    lucky_panel(x, y, w, s);
    popups(s);
    state_overlay(x, y, w, h, s);
    pause_veil(x, y, w, h, s);
}

}  // namespace modes
