// The page's frame: pause and the quit from it, the page clock, the beat pulse, the
// timers, the page states (intro, play, clear, oops), then enemies, eggs, popups,
// block bumps, particles and the camera in that order. A frame reads its state once;
// only leaving the intro acts within the same frame.
#include <cmath>
#include <string>

#include "base/f64_int.h"
#include "modes/common/rt_lists.h"
#include "modes/common/rt_popups.h"
#include "modes/common/rt_timers.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// A long frame counts as 0.033 seconds, so a hitch slows the page instead of moving things in one
// big jump.
constexpr double kMaxStep = 0.033;
constexpr double kIntroSkipAfter = 0.5, kIntroEnd = 2.2;
constexpr double kBurstsUntil = 2.5, kPageEndAfter = 3.6, kOopsRestartAfter = 2;
constexpr double kPopupLife = 1.2, kBeatFall = 5, kSlowestBpm = 40;

bool pressed(std::string_view name) { return rt::input_source().key_pressed(name); }

void beat_clock(double t_game, double dt) {
    double pos = rt::truth(rt::plat_has_audio()) ? rt::to_num(rt::plat_music_pos()) : 0;
    double hits = bk_beat_hits("kick", pos) + bk_beat_hits("snare", pos);
    // Stored after both counts are taken, as the place the music had reached this frame.
    rt::put(k::bk_last_pos, pos);
    // Without kick times the tempo gives the beat. At 100 bpm a beat lasts 0.6 seconds, and a
    // frame from 1.19 to 1.21 passes 1.2 and counts as a hit. The floor of 40 bpm also keeps a
    // zero tempo from dividing by zero.
    if (rt::list_len(k::bt_kick) < 1) {
        double spb = 60 / rt::max(kSlowestBpm, rt::get(k::sy_bpm));
        if (std::floor(t_game / spb) != std::floor((t_game - dt) / spb)) hits = 1;
    }
    // A hit sets the pulse to 1, and at a rate of 5 a second it fades in about 0.2 seconds.
    if (hits > 0) rt::put(k::sy_beat, 1);
    count_down(k::sy_beat, dt * kBeatFall);
}

void timers(double dt) {
    count_down({k::sy_inv, k::sy_full, k::sy_tongue_cd, k::sy_combo_t, k::sy_shake, k::sy_squash_t}, dt);
    if (rt::get(k::sy_combo_t) <= 0) rt::put(k::sy_combo_note, 0);
}

void clear_bursts(double t, double dt) {
    // One burst each time t passes a quarter of a second: from 0.24 to 0.26 the floor goes from 0
    // to 1.
    if (std::floor(4 * t) == std::floor(4 * (t - dt)) || !(t < kBurstsUntil)) return;
    double x = rt::get(k::sy_px) + (rt::rand01() - 0.5) * 6;
    double y = rt::get(k::sy_py) - 2 - rt::rand01() * 3;
    const double colours[] = {rt::c_rgb(255, 170, 200), rt::c_rgb(150, 220, 255), rt::c_rgb(255, 230, 120),
                              rt::c_rgb(170, 240, 180)};
    // The factor 3.99 keeps the floor within 0 to 3, and the clamp guards the index again.
    double c = colours[base::f64_to_int<size_t>(rt::clampf(std::floor(rt::rand01() * 3.99), 0, 3))];
    sy_stars(x, y, 24, c);
}

}  // namespace

void story_update(double dt) {
    if (!story_on()) return;
    dt = rt::min(dt, kMaxStep);
    double t_game = rt::get(rt::keys::game_t);

    bool p = pressed("p"), e = pressed("escape");
    bool outside_editor = rt::get(rt::keys::game_embedded) < 0.5;
    // Escape does not pause inside the editor, while p works in both places.
    if (p || (e && outside_editor)) {
        rt::put(k::sy_paused, rt::get(k::sy_paused) > 0.5 ? 0 : 1);
        sy_sfx("blip", 0.5, 1);
    }
    // Nothing below runs while paused, so the state time and all timers stand still.
    if (rt::get(k::sy_paused) > 0.5) {
        if (pressed("q")) {
            // Leaves before the jump so that the page's effects are reset first.
            story_leave();
            rt::game_goto(rt::display(rt::sc_ex("menu", rt::text("scenes/pages.vscene"))));
        }
        return;
    }

    // A local copy: a state that sy_player_step stores is acted on in the next frame.
    std::string state = rt::display(rt::get_value(k::sy_state.name, rt::text(k::page_play)));
    double t = rt::get(k::sy_state_t) + dt;
    rt::put(k::sy_state_t, t);
    beat_clock(t_game, dt);
    timers(dt);

    if (state == k::page_intro) {
        bool space = pressed("space"), enter = pressed("enter");
        bool button = rt::truth(rt::plat_gamepad_button(0));
        bool skip = space || enter || button;
        if (t > kIntroEnd || (t > kIntroSkipAfter && skip)) {
            rt::put(k::sy_state, rt::text(k::page_play));
            rt::put(k::sy_state_t, 0);
            // The copy changes with the store, so play begins in this frame.
            state = k::page_play;
        }
    }
    if (state == k::page_play) {
        rt::put(k::sy_time, rt::get(k::sy_time) + dt);
        sy_player_step(dt);
    }
    if (state == k::page_clear) {
        clear_bursts(t, dt);
        if (t > kPageEndAfter) sy_page_done();
    }
    if (state == k::page_oops && t > kOopsRestartAfter) {
        story_leave();
        rt::game_goto(rt::display(rt::sc_get("path", rt::text(""))));
        // The page has already been left, so the steps below must not run on it.
        return;
    }

    sy_enemies_step(dt);
    sy_eggs_step(dt);
    age_popups(dt, kPopupLife, k::sy_popup_lists);
    // Stopping at 0 lets the block and spring animations end at rest.
    for (double j = 0; j < rt::list_len(k::sd_x); j++) lists::set(k::sd_bump, j, rt::max(0, item(k::sd_bump, j) - dt));
    rt::plat_pfx_step(dt, 9, 1.2, 1000, 0.3);
    sy_camera(dt);
}

}  // namespace modes
