// The player's weapon step: selection by number keys, cycle keys and the wheel, the
// cooldown, reloads, then the trigger.
#include <string>

#include "modes/common/rt_timers.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core_keys.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_game.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// Plays at the player's stored x and z, with the height fixed at 0.
void weapon_sound(double hz, double seconds, double level) {
    rt::plat_sfx(rt::get(keys::fp_x), 0, rt::get(keys::fp_z), 50, hz, seconds, level, "square");
}

constexpr std::string_view kNumberKeys[] = {"1", "2", "3", "4", "5"};

}  // namespace

// Ignores the weapon in hand and weapons not owned, so callers need not check. A reload in
// progress is dropped without loss, since its rounds move only when it ends.
void fps_switch(double i) {
    if (i == rt::get(keys::fp_w) || !fps_owns(i)) return;
    rt::put(keys::fp_w, i);
    rt::put(keys::fp_reload, 0);
    rt::put(keys::fp_cd, 0.25);
    rt::put(keys::fp_switch_t, 2.0);
    weapon_sound(420, 0.12, 0.05);
}

// Steps in the direction dir, wrapping between 4 and 0, to the next owned weapon. With weapons 0
// and 3, a step up from 3 tries 4 and then takes 0.
void fps_cycle(double dir) {
    double w = rt::get(keys::fp_w);
    for (int step = 0; step < 5; step++) {
        w += dir;
        if (w > 4) w = 0;
        if (w < 0) w = 4;
        if (fps_owns(w)) {
            fps_switch(w);
            return;
        }
    }
}

void fps_reload_start(double w) {
    rt::put(keys::fp_reload, fps_wget(w, "reload"));
    weapon_sound(260, 0.14, 0.05);
}

void fps_weapons(double dt) {
    for (int i = 0; i < 5; i++)
        if (rt::input_source().key_pressed(kNumberKeys[i])) fps_switch(i);
    double scroll = rt::get(rt::keys::scroll);
    if (rt::input_source().key_pressed("q") || scroll < 0) fps_cycle(-1);
    if (rt::input_source().key_pressed("e") || scroll > 0) fps_cycle(1);
    // Read after the selection above, so the rest of the step works on the new weapon.
    double w = rt::get(keys::fp_w);
    count_down(keys::fp_cd, dt);
    if (rt::get(keys::fp_reload) > 0) {
        double left = rt::get(keys::fp_reload) - dt;
        rt::put(keys::fp_reload, left);
        if (left <= 0) {
            std::string mag = keys::indexed(keys::fp_mag, w), res = keys::indexed(keys::fp_res, w);
            // Moves what the magazine lacks or what the reserve still has: a pistol with 2 loaded
            // and 3 in reserve ends with 5 and 0.
            double n = rt::min(fps_wget(w, "mag") - rt::get(mag, 0), rt::get(res, 0));
            rt::put(mag, rt::get(mag, 0) + n);
            rt::put(res, rt::get(res, 0) - n);
            rt::put(keys::fp_reload, 0);
            weapon_sound(340, 0.15, 0.04);
        }
        // A frame that began with a reload running skips the reload key and the trigger, even when
        // the reload has just ended.
        return;
    }
    if (rt::input_source().key_pressed("r") && w > 0 && fps_mag(w) < fps_wget(w, "mag") && fps_res(w) > 0) fps_reload_start(w);
    fps_trigger(w);
}

}  // namespace modes
