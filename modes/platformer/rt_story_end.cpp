// The side-view camera that eases after the hero, with shake and the intro's fly-in,
// and the page end: results as game strings, the page recorded as done, the mode off
// and the switch to the cleared scene.
#include <cmath>
#include <string>

#include "base/f64_int.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;

// Two steps work on the shared store. sy_camera runs with a time step and eases a stored follow
// point toward a target near the hero; shake and the intro's pull-back go only into the view call,
// so they don't build up in the stored point. sy_page_done turns the page's counters into text for
// the next scene, switches the mode flag off and then changes scene.
constexpr double kLead = 2.4, kAbove = 1.4, kLowest = 2, kGainX = 3.5, kGainY = 2.5, kIntroEnd = 2.2;
constexpr std::string_view kClearedScene = "scenes/cleared.vscene";
constexpr std::string_view kDefaultNext = "scenes/pages.vscene";

std::string num_text(double v) { return rt::display(rt::num(v)); }

}  // namespace

void sy_camera(double dt) {
    double tx = rt::get(k::sy_px) + kLead * rt::get(k::sy_face);
    // y grows downward, so the minimum keeps the target from sinking below 2: a hero at 5 gives 2,
    // one at 1 gives -0.4.
    double ty = rt::min(rt::get(k::sy_py) - kAbove, kLowest);
    // With no stored point the target itself is the default, so the first step starts there
    // without a glide.
    double x0 = rt::get(k::sy_cam_x.name, tx), y0 = rt::get(k::sy_cam_y.name, ty);
    // The cap at 1 stops a long step from overshooting: dt 0.1 covers 35% of the gap, and anything
    // above about 0.29 lands on the target.
    double x = x0 + (tx - x0) * rt::min(1, kGainX * dt);
    double y = y0 + (ty - y0) * rt::min(1, kGainY * dt);
    rt::put(k::sy_cam_x, x);
    rt::put(k::sy_cam_y, y);
    double f = 0;
    if (rt::display(rt::get_value(k::sy_state)) == k::page_intro)
        f = 1 - rt::clampf(rt::get(k::sy_state_t) / kIntroEnd, 0, 1);
    double shake = rt::get(k::sy_shake);
    double sx = x + (rt::rand01() - 0.5) * shake;
    double sy = y + (rt::rand01() - 0.5) * shake;
    rt::cam_orbit(sx, sy, 0, 0, 0.12 + 0.1 * f, 11.5 + 4 * f, 1);
}

// Whole minutes, then the remaining seconds rounded down and padded to two digits: 125.7 gives
// "2:05".
std::string sy_time_text(double seconds) {
    double m = std::floor(seconds / 60);
    double sec = std::floor(seconds - 60 * m);
    std::string out = num_text(m);
    out += sec < 10 ? ":0" : ":";
    out += num_text(sec);
    return out;
}

void sy_page_done() {
    double fruits = rt::get(k::sy_fruits);
    rt::put(k::gs_fruits, rt::text(num_text(fruits)));
    rt::put(k::gs_melons, rt::text(num_text(rt::get(k::sy_melons))));
    std::string time = sy_time_text(rt::get(k::sy_time));
    rt::put(k::gs_time, rt::text(time));
    rt::put(k::gs_pagename, rt::get_value(k::sy_title));
    // Petals 0 to 2 give one star, 3 to 5 two, 6 and up three; the clamp holds the count there.
    size_t stars = base::f64_to_int<size_t>(rt::clampf(std::floor(rt::get(k::sy_petals.name, 0) / 3) + 1, 1, 3));
    rt::put(k::gs_hearts, rt::text(std::string(stars < 1 ? 1 : stars, '*')));
    std::string done_key(k::gs_done_prefix);
    done_key += num_text(rt::get(k::sy_page));
    std::string record = "Page cleared  -  ";
    record += num_text(fruits);
    record += " fruits, ";
    record += time;
    rt::put(done_key, rt::text(record));
    rt::put(k::gs_next, rt::sc_ex("next", rt::text(kDefaultNext)));
    if (story_on()) rt::plat_pfx_clear();
    rt::put(k::sy_on, 0);
    rt::game_goto(kClearedScene);
}

}  // namespace modes
