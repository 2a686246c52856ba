// The mode's frame: pause, beat pulses, timers, paddle and fire input, then the stage
// state ("intro", "play", "lost", "clear") and every other step in a fixed order.
#include <cmath>
#include <string>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "modes/common/rt_popups.h"
#include "modes/common/rt_timers.h"
#include "modes/common/rt_world.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

// Runs one frame of the mode. brick_update limits the time step, handles pause, advances pulses
// and timers, moves the paddle and then does the work of the current stage state before the steps
// common to all states. The state and its clock live in the store, but the copy read near the top
// steers the whole frame, so a change stored by a helper takes effect in the next one. Only the
// move from intro to play also updates that copy.
constexpr double kMaxStep = 0.033;
constexpr double kMouseSteer = 0.022, kKeySteer = 16, kPadDeadZone = 0.15;
constexpr double kAutoSpeed = 22, kWallGap = 0.3, kAutoFireAfter = 1.0;
constexpr double kIntroFireAfter = 0.6, kIntroEnd = 3.5, kLostWait = 1.6;
constexpr double kFireworksUntil = 2.6, kNextStageAfter = 3.6;
constexpr double kLaserCool = 0.28, kPopupLife = 1.1;

rt::InputSource& in() { return rt::input_source(); }

bool fire_input() { return in().mouse_down(0) || in().key_down("space"); }

void beat_pulses(double dt) {
    double p = 0;
    // Without audio the position stays 0.
    if (!rt::eq(rt::plat_has_audio(), rt::boolean(false))) p = rt::to_num(rt::plat_music_pos());
    struct Track {
        std::string_view kind;
        rt::NumKey pulse;
        double decay;
    };
    const Track tracks[] = {{"kick", keys::bk_pk, 6}, {"snare", keys::bk_ps, 5}, {"bass", keys::bk_pb, 7},
                            {"hat", keys::bk_ph, 12}};
    for (const Track& t : tracks)
        if (bk_beat_hits(t.kind, p) > 0) rt::put(t.pulse, 1);
    // The previous position is replaced only after all four tracks have been tested against the
    // new one.
    rt::put(keys::bk_last_pos, p);
    // The decay is per second: a kick pulse of 1 falling by 6 a second lasts about 0.17 s.
    for (const Track& t : tracks) count_down(t.pulse, t.decay * dt);
}

double paddle_width(double dt) {
    // These are half widths. Shrink is tested last, so it wins over expand.
    double w = rt::get(keys::bk_t_expand) > 0 ? 2.2 : 1.3;
    if (rt::get(keys::bk_t_shrink) > 0) w = 0.8;
    double pw = rt::get(keys::bk_pw);
    // Closes a share of the gap each frame, capped at 1 so that it cannot overshoot: at dt 0.016,
    // going from 1.3 to 2.2 starts with a step of about 0.115.
    pw += (w - pw) * rt::min(1, 8 * dt);
    rt::put(keys::bk_pw, pw);
    return pw;
}

// The autoplay's target: the nearest ball coming toward the paddle or held on it.
bool autoplay_target(double hw, double& x) {
    double best = 99;
    bool found = false;
    // The aim drifts by up to 0.6 of the half width, so the ball does not keep meeting the middle
    // of the paddle.
    double wobble = std::sin(1.3 * rt::get(rt::keys::game_t)) * hw * 0.6;
    for (double i = 0; i < rt::list_len(keys::bl_x); i++) {
        double z = lists::item(keys::bl_z, i);
        // Balls flying away are ignored. If none qualifies, x is left as the caller set it.
        if (z < best && (lists::item(keys::bl_vz, i) < 0 || lists::item(keys::bl_stuck, i) > 0.5)) {
            best = z;
            x = lists::item(keys::bl_x, i) + wobble;
            found = true;
        }
    }
    return found;
}

double paddle_position(double dt, double hw) {
    double old = rt::get(keys::bk_px);
    // Mouse movement is already a distance, so unlike the key and stick input below it is not
    // multiplied by dt.
    double x = old + rt::mouse_dx() * kMouseSteer;
    double d = 0;
    if (in().key_down("a") || in().key_down("left")) d -= 1;
    if (in().key_down("d") || in().key_down("right")) d += 1;
    double lx = rt::to_num(rt::plat_gamepad_lx());
    if (std::fabs(lx) > kPadDeadZone) d += lx;
    x += d * kKeySteer * dt;
    if (rt::get(rt::keys::game_autoplay) > 0.5) {
        autoplay_target(hw, x);
        // Autoplay moves at most 22 units a second, about 0.73 in the longest step, so it glides
        // to its target.
        x = old + rt::clampf(x - old, -kAutoSpeed * dt, kAutoSpeed * dt);
    }
    // Uses the current half width, so a paddle that grows beside a wall is pushed inward: with hw
    // 1.3 and xmax 7.2 the limit is 5.6.
    x = rt::clampf(x, rt::get(keys::bk_xmin) + hw + kWallGap, rt::get(keys::bk_xmax) - hw - kWallGap);
    // Taken after the clamp, so a paddle held against a wall has no speed; the lower bound on dt
    // prevents division by zero.
    rt::put(keys::bk_pvx, (x - old) / rt::max(dt, 0.001));
    rt::put(keys::bk_px, x);
    return x;
}

void clear_state(double t, double dt) {
    // True in the frame where the clock passes a multiple of a third of a second, which gives
    // seven fireworks before 2.6 s.
    if (t < kFireworksUntil && std::floor(3 * t) != std::floor(3 * (t - dt))) {
        double x = rt::get(keys::bk_xmin.name, -7) + 14 * rt::rand01();
        double z = 8 + 9 * rt::rand01();
        double c = bk_row_col(8 * rt::rand01());
        bk_firework(x, z, c, 1);
        bk_sfx("firework", 0.6, 0.85 + 0.3 * rt::rand01());
    }
    if (t > kNextStageAfter) bk_next_stage();
}

void lost_state(double t) {
    if (!(t > kLostWait)) return;
    // Lives are stored as a double, so below 0.5 means none left.
    if (rt::get(keys::bk_lives.name, 0) < 0.5) {
        bk_game_over();
        return;
    }
    bk_new_ball_on_paddle();
    rt::put(keys::bk_state, rt::text(keys::state_play));
    rt::put(keys::bk_state_t, 0);
}

void laser_fire(double x, double pz, double hw) {
    // Needs the laser timer running, fire held, the cooldown over and a ball in flight, so holding
    // fire with every ball still on the paddle does not shoot.
    if (!(rt::get(keys::bk_t_laser) > 0) || !bk_fire_held() || rt::get(keys::bk_cool) > 0 || !bk_any_flying()) return;
    rt::put(keys::bk_cool, kLaserCool);
    // One shot from each end, 0.25 inside the edge: at x 0 and hw 1.3 they start at -1.05 and
    // 1.05.
    lists::push(keys::lz_x, x - hw + 0.25);
    lists::push(keys::lz_z, pz + 0.4);
    lists::push(keys::lz_x, x + hw - 0.25);
    lists::push(keys::lz_z, pz + 0.4);
    bk_sfx("laser", 0.4, 1 + 0.1 * rt::rand01());
}

void star_sparkle() {
    double n = rt::list_len(keys::st_x);
    if (!(rt::get(keys::bk_ph) > 0.95) || n < 1) return;
    // Taking 0.01 off the count keeps the index below n even for a random value of 1.
    double i = std::floor(rt::rand01() * (n - 0.01));
    rt::plat_pfx_burst({lists::item(keys::st_x, i), lists::item(keys::st_y, i), lists::item(keys::st_z, i), 6, 2, 0.5,
                        0.5, 0, rt::c_rgb(255, 255, 255), rt::list_get(keys::st_c, i), 0, 0, 0, 0, 0});
}

}  // namespace

// Reports only the change from up to down. Each call overwrites the remembered state, so a second
// call in the same frame would miss the press; brick_update calls it once and passes the result
// on.
bool bk_fire_pressed() {
    bool was = rt::get(keys::bk_fire_was) > 0.5;
    bool now = fire_input();
    rt::put(keys::bk_fire_was, now ? 1 : 0);
    return now && !was;
}

bool bk_fire_held() { return fire_input(); }

bool bk_any_flying() {
    for (double i = 0; i < rt::list_len(keys::bl_x); i++)
        if (lists::item(keys::bl_stuck, i) < 0.5) return true;
    return false;
}

void brick_update(double dt) {
    if (!(rt::get(keys::bk_on) > 0.5)) return;
    // After a long frame the game slows down instead of moving everything in one large jump: 0.1 s
    // counts as 0.033.
    dt = rt::min(dt, kMaxStep);
    if (in().key_pressed("p") || (in().key_pressed("escape") && rt::get(rt::keys::game_embedded) < 0.5)) {
        rt::put(keys::bk_paused, rt::get(keys::bk_paused) > 0.5 ? 0 : 1);
        bk_sfx("blip", 0.5, 1);
    }
    // Returning here, before the clocks and steps below, freezes the state time, timers and
    // objects alike.
    if (rt::get(keys::bk_paused) > 0.5) {
        if (in().key_pressed("q")) bk_quit_run();
        return;
    }

    std::string state = rt::display(rt::get_value(keys::bk_state.name, rt::text(keys::state_play)));
    double t = rt::get(keys::bk_state_t) + dt;
    rt::put(keys::bk_state_t, t);
    beat_pulses(dt);
    count_down({keys::bk_t_expand, keys::bk_t_laser, keys::bk_t_slow, keys::bk_t_fire, keys::bk_t_catch,
                keys::bk_t_shrink, keys::bk_shake, keys::bk_flash, keys::bk_cool, keys::bk_msg_t},
               dt);
    // The width comes first, because the paddle's wall limits depend on it.
    double hw = paddle_width(dt);
    double x = paddle_position(dt, hw);
    double pz = rt::get(keys::bk_pz);
    bool fire = bk_fire_pressed();
    // Autoplay counts as pressing fire once the state has lasted a second, which ends the intro
    // and is passed on to the ball step.
    if (rt::get(rt::keys::game_autoplay) > 0.5 && t > kAutoFireAfter) fire = true;

    if (state == keys::state_intro && t > kIntroFireAfter && (fire || t > kIntroEnd)) {
        rt::put(keys::bk_state, rt::text(keys::state_play));
        rt::put(keys::bk_state_t, 0);
        // The local copy changes too, so play begins in this same frame and the press that ended
        // the intro also reaches bk_balls_step.
        state = keys::state_play;
    }
    if (state == keys::state_clear) clear_state(t, dt);
    if (state == keys::state_lost) lost_state(t);
    if (state == keys::state_play) bk_balls_step(dt, x, pz, hw, fire);
    if (state == keys::state_play) laser_fire(x, pz, hw);

    // From here on the steps run in every state, so shots, capsules and debris keep moving after a
    // lost ball or a cleared stage.
    bk_lasers_step(dt);
    bk_powerups_step(dt, x, pz, hw);
    bk_bricks_step(dt);
    bk_debris_step(dt);
    age_popups(dt, kPopupLife, keys::bk_popup_lists);
    star_sparkle();
    rt::plat_pfx_step(dt, 9.8, 0.9, -0.02, 0.35);
    fx_update(dt);
    bk_camera(dt);

    if (state == keys::state_play && bk_breakable_left() < 0.5) {
        rt::put(keys::bk_state, rt::text(keys::state_clear));
        rt::put(keys::bk_state_t, 0);
        bk_sfx("clear", 0.9, 1);
        // The bonus goes through the combo multiplier as well: stage 3 gives 3000 at combo 0 and
        // 3750 at combo 1.
        bk_add_score(1000 * rt::get(keys::bk_stage), 0, 10, rt::c_rgb(255, 255, 200));
        // Set after the bonus, so it replaces an extra life message the bonus may have raised.
        bk_message("STAGE CLEAR");
    }
}

}  // namespace modes
