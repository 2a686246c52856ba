// One frame of the mode: the clocks, Escape and F11, the warp timer that leaves the
// stay for another scene, then the title input or a frame of play (ball, talking,
// monsters, star rain, particles, the follow camera).
#include <cmath>
#include <string>

#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

using namespace orva;

namespace {

// A long frame is cut to kMaxStep: after a 0.2 s stall the clocks advance by 0.05 s, so play slows
// down instead of jumping.
constexpr double kMaxStep = 0.05, kWarpSeconds = 0.5, kFadeSeconds = 0.5;

void play_frame(double dt) {
    // This clock runs at 0.06 of play time and stands still on the title, because the title path
    // returns before play_frame.
    rt::put(keys::ov_clock, rt::get(keys::ov_clock) + dt * 0.06);
    ov_ball_update(dt);
    ov_interact(dt);
    ov_monsters(dt);
    double n = rt::get(keys::ov_nstars);
    if (n > 0) {
        double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
        rt::plat_pfx_rain({bx - 260, bz - 140, bx + 260, bz + 380, by - 160, 22, 90.2, 6, 12.8, 1.28,
                           rt::get(keys::ov_star0), n, 0.5, ov_strobe(4), 120});
    }
    rt::plat_pfx_step(dt, 0, 0, 1000000, 0);
    // Read after ov_ball_update, so the camera aims at this frame's position.
    double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
    rt::cam_look_at(bx, by - 30, bz - 48, bx, by, bz, 0.5);
}

}  // namespace

void orva_update(double dt) {
    if (!orva_on()) return;
    dt = rt::min(dt, kMaxStep);
    rt::put(keys::ov_t, rt::get(keys::ov_t) + dt);
    rt::put(keys::ov_frame, rt::get(keys::ov_frame) + 1);
    // The fade climbs to 1 in half a second; a full 0.05 s step adds 0.1, and the min holds it at
    // 1.
    rt::put(keys::ov_fade, rt::min(1, rt::get(keys::ov_fade) + dt / kFadeSeconds));
    if (key_pressed("escape") && rt::get(rt::keys::game_embedded) < 0.5) rt::put(rt::keys::game_quit, 1);
    if (key_pressed("f11")) rt::plat_screenshot("orva");
    // A negative timer means no warp is pending. Zero starts one, and the scene changes on the
    // first frame whose sum exceeds 0.5.
    if (rt::get(keys::ov_warp_t) >= 0) {
        double w = rt::get(keys::ov_warp_t.name, 0) + dt;
        rt::put(keys::ov_warp_t, w);
        if (w > kWarpSeconds) {
            // The target is copied to a string before orva_leave, so leaving cannot disturb it.
            // The return then keeps the title and play code from running in a mode that was just
            // left.
            std::string target = rt::display(rt::get_value(keys::ov_warp_to));
            orva_leave();
            rt::game_goto(target);
            return;
        }
    }
    if (ov_is_title()) {
        ov_title_update(dt);
        return;
    }
    play_frame(dt);
}

void ov_title_update(double) {
    // The mouse is tested for being held, not newly pressed, so the 0.5 s wait stops a click
    // carried over from the previous screen from starting play at once.
    bool go = key_pressed("enter") || key_pressed("return") || pad_button(7) || key_pressed("space") ||
              (rt::input_source().mouse_down(0) && rt::get(keys::ov_t) > 0.5);
    // Further presses during a warp neither restart its timer nor change its target.
    if (go && rt::get(keys::ov_warp_t) < 0) {
        rt::put(keys::ov_warp_t, 0);
        rt::put(keys::ov_warp_to, option(keys::opt_next));
    }
}

}  // namespace modes
