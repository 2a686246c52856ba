// The shooter's step for one frame: pause and abort, timers, then the death sequence
// or looking, moving, the camera and the world step, in that order.
#include <cmath>

#include "modes/common/rt_nodes.h"
#include "modes/common/rt_timers.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_player.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// Escape counts only while game_embedded is below 0.5; P and Tab work either way.
bool pause_key() {
    return rt::input_source().key_pressed("p") || rt::input_source().key_pressed("tab") ||
           (rt::input_source().key_pressed("escape") && rt::get(rt::keys::game_embedded) < 0.5);
}

// Adds the mouse, key and stick turns to the stored angles. Mouse movement is a distance already
// made in the frame, so it is not multiplied by dt; keys and stick are rates per second and are.
void look(double dt) {
    double yaw = rt::get(keys::fp_yaw) + rt::mouse_dx() * 0.0028;
    double pitch = rt::get(keys::fp_pitch) + rt::mouse_dy() * 0.0028;
    if (rt::game_key("left")) yaw -= 2.2 * dt;
    if (rt::game_key("right")) yaw += 2.2 * dt;
    if (rt::game_key("pageup")) pitch -= 1.6 * dt;
    if (rt::game_key("pagedown")) pitch += 1.6 * dt;
    if (rt::truth(rt::plat_gamepad_connected())) {
        double x = rt::to_num(rt::plat_gamepad_rx()), y = rt::to_num(rt::plat_gamepad_ry());
        // Readings within 0.15 of the centre are dropped, so a stick that does not rest exactly at
        // 0 leaves the view still.
        if (std::fabs(x) > 0.15) yaw += x * dt * 2.8;
        if (std::fabs(y) > 0.15) pitch += y * dt * 2.0;
    }
    rt::put(keys::fp_yaw, yaw);
    // Yaw is stored without a limit. Pitch stops at 1.3, short of straight up or down at about
    // 1.57.
    rt::put(keys::fp_pitch, rt::clampf(pitch, -1.3, 1.3));
}

}  // namespace

void fps_update(double dt) {
    if (pause_key()) {
        if (rt::flag(keys::fp_paused)) {
            rt::put(keys::fp_paused, 0);
            rt::plat_capture_mouse();
        } else {
            rt::put(keys::fp_paused, 1);
            rt::plat_release_mouse();
        }
    }
    // Tested after the toggle, so the frame that pauses already stops here and the frame that
    // resumes runs on. The timers below stand still during a pause.
    if (rt::flag(keys::fp_paused)) {
        if (rt::input_source().key_pressed("q")) fps_fail(rt::text("Mission aborted"));
        return;
    }
    count_down({keys::fp_msg_t, keys::fp_hurt_t, keys::fp_show_t, keys::fp_switch_t, keys::fp_intro_t, keys::fp_flash},
               dt);
    // Recoil and punch run down faster than the timers: a value of 1 lasts about 0.11 seconds at 9
    // a second and 0.25 seconds at 4.
    count_down(keys::fp_kick, 9 * dt);
    count_down(keys::fp_punch, 4 * dt);

    double p = rt::game_player();
    // A negative row means there is no player node to read a position from; the timers have still
    // run by then.
    if (p < 0) return;
    if (rt::flag(keys::fp_dead)) {
        double dead_t = rt::get(keys::fp_dead_t) + dt;
        rt::put(keys::fp_dead_t, dead_t);
        // Goes from 0 to 1 in 1.2 seconds and stays there. As y grows downward, the eye sinks by
        // up to 1.3 while the view tips up by 0.9; after 0.6 seconds both are halfway.
        double k = rt::clampf(dead_t / 1.2, 0, 1);
        double px = ncol(p, "px"), py = ncol(p, "py"), pz = ncol(p, "pz");
        double eye = py - 0.85 * ncol(p, "sy") + 1.3 * k;
        rt::cam_set(px, eye, pz, rt::get(keys::fp_yaw), rt::get(keys::fp_pitch) - 0.9 * k, 0.3);
        // Guards and effects go on during the death sequence, while looking, moving, weapons,
        // pickups and objectives stop.
        gd_update_all(dt, px, py, pz, eye);
        fx_update(dt);
        if (dead_t > 3.5) fps_fail(rt::text("Agent killed in action"));
        return;
    }
    look(dt);
    double yaw = rt::get(keys::fp_yaw), pitch = rt::get(keys::fp_pitch);
    // The camera gets the new yaw before the player moves and is set again below, once the new
    // position is known.
    rt::cam_set(ncol(p, "px"), ncol(p, "py"), ncol(p, "pz"), yaw, 0, 0.3);
    double x0 = ncol(p, "px"), z0 = ncol(p, "pz");
    rt::game_player_update(dt);
    double px = ncol(p, "px"), py = ncol(p, "py"), pz = ncol(p, "pz");
    double d = std::sqrt((px - x0) * (px - x0) + (pz - z0) * (pz - z0));
    // Speed comes from the ground covered between the two positions, not from the keys. The lower
    // limit on dt prevents a division by 0.
    rt::put(keys::fp_speed, d / rt::max(0.0001, dt));
    // The phase grows with distance instead of time, so the bob keeps pace with the steps. The
    // weapon view reads the same phase.
    double phase = rt::get(keys::fp_bob) + 2.4 * d;
    rt::put(keys::fp_bob, phase);
    double bob = d > 0.0005 ? 0.035 * std::sin(2 * phase) : 0;
    double eye = py - 0.85 * ncol(p, "sy") + bob;
    // Stored before the calls below: fps_pickups measures its distances from this point and weapon
    // sounds are placed at it.
    rt::put(keys::fp_x, px);
    rt::put(keys::fp_z, pz);
    // Recoil raises only the camera; the stored pitch is untouched, so the aim comes back as the
    // kick runs down.
    rt::cam_set(px, eye, pz, yaw, pitch - 0.05 * rt::get(keys::fp_kick), 0.3);
    rt::plat_listener(std::cos(yaw), std::sin(yaw), std::cos(pitch), std::sin(pitch));

    fps_weapons(dt);
    fps_pickups();
    fps_doors(dt);
    gd_update_all(dt, px, py, pz, eye);
    fx_update(dt);
    fps_objectives_tick();
}

}  // namespace modes
