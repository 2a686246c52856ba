// The hero's step: controls into run, jump (buffer and coyote time), flutter, ground
// pound and gravity, the move through the solids in sub-steps of at most 0.12 units,
// landing, springs and egg-block bumps, the safe point, falls off the page, the trail,
// and the tongue, egg throws and fruit pick-ups that start from the hero.
#include <cmath>

#include "modes/common/rt_lists.h"
#include "modes/common/rt_timers.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// Runs the hero for one time step. sy_player_step copies position and speed from the store into a
// Body, turns the controls into speed, moves the Body through sub_step and writes it back. Only
// then does it run the tongue, egg throws and fruit pick-up, since the tongue's tip is read from
// the stored position. Timers and flags such as the pound, the jump buffer and the flutter fuel
// stay in the store, where sub_step also changes them. The ground flag tested early in a step is
// the previous step's result.
constexpr double kTopSpeed = 6.2, kRunSpeed = 9, kGroundAccel = 42, kAirAccel = 24;
constexpr double kBuffer = 0.14, kCoyote = 0.1, kJumpSpeed = -13;
constexpr double kRiseGravity = 19, kGravity = 34, kFallCap = 20;
constexpr double kFlutterTarget = -3.2, kFlutterPull = 9, kFlutterEntry = -1, kFlutterRate = 2.8;
constexpr double kPoundHang = 0.2, kPoundSpeed = 26;
constexpr double kSpringSpeed = -21, kSpringBump = 0.3;
constexpr double kHardLanding = 6, kJumpSquash = -0.35, kLandSquash = 0.35, kSquashDecay = 0.0006;
constexpr double kSubStep = 0.12;
constexpr double kSideHw = 0.42, kSideHh = 0.56, kBodyHw = 0.38, kFeet = 0.58, kGap = 0.001;
constexpr double kProbe = 0.336;
constexpr double kTongueTime = 0.3, kTongueCool = 0.12;
constexpr double kFruitReachX = 0.9, kFruitReachY = 1.0;
constexpr double kCloud = 1, kEggBlock = 2, kSpring = 3;

struct Body {
    double px, py, vx, vy;
};

// One sub-step's horizontal then vertical move; sets landed on a landing.
void sub_step(Body& b, double h, bool& landed) {
    b.px += b.vx * h;
    // The side box reaches 0.56 down while the feet are at 0.58, so the floor being stood on does
    // not count as a wall. Clouds don't block sideways.
    double side = sy_hit_solid(b.px, b.py, kSideHw, kSideHh, b.vy, b.py + kFeet);
    if (side >= 0 && item(k::sd_k, side) != kCloud) {
        // Places the hero just clear of the wall: moving right into a solid at x 10 with half
        // width 1 stops the centre at 8.579.
        double edge = item(k::sd_hw, side) + kSideHw + kGap;
        b.px = b.vx > 0 ? item(k::sd_x, side) - edge : item(k::sd_x, side) + edge;
        b.vx = 0;
    }

    double feet_before = b.py + kFeet;
    b.py += b.vy * h;
    double i = sy_hit_solid(b.px, b.py, kBodyHw, kFeet, b.vy, feet_before);
    if (i < 0) return;
    double kind = item(k::sd_k, i);
    if (b.vy >= 0) {
        b.py = item(k::sd_y, i) - item(k::sd_hh, i) - kFeet - kGap;
        // A spring returns before the landing code, so landed is not set, and a pound ends here
        // without its shock.
        if (kind == kSpring) {
            lists::set(k::sd_bump, i, kSpringBump);
            sy_sfx("spring", 0.8, 1);
            rt::put(k::sy_flutter_fuel, 1);
            rt::put(k::sy_pound, 0);
            b.vy = kSpringSpeed;
            return;
        }
        // The pound flag is still set here; sy_player_step clears it after the sub-steps.
        if (rt::get(k::sy_pound) > 0) sy_pound_land(b.px, b.py + kFeet, i);
        if (b.vy > kHardLanding) {
            rt::put(k::sy_squash, kLandSquash);
            sy_dust(b.px, b.py + kFeet);
        }
        b.vy = 0;
        landed = true;
    } else if (kind != kCloud) {
        // Moving up, the hero stops just under the solid; a cloud is skipped by the test above and
        // lets the hero through.
        b.py = item(k::sd_y, i) + item(k::sd_hh, i) + kFeet + kGap;
        if (kind == kEggBlock) sy_bump_block(i);
        b.vy = 0;
    }
}

// Pushes one entry onto each of the six egg lists so that their indices keep matching. A flat
// throw adds 40% of the hero's speed, an upward one does not.
void throw_egg(const Body& b, double face, bool up) {
    rt::put(k::sy_eggs, rt::get(k::sy_eggs) - 1);
    lists::push(k::eg_x, b.px + face * 0.6);
    lists::push(k::eg_y, b.py - 0.3);
    lists::push(k::eg_vx, up ? face * 7 : face * 13 + b.vx * 0.4);
    lists::push(k::eg_vy, up ? -15 : -8);
    lists::push(k::eg_t, 0);
    lists::push(k::eg_b, 0);
    sy_sfx("throw", 0.7, 1);
}

}  // namespace

void sy_player_step(double dt) {
    HeroInput in = sy_read_controls();
    Body b{rt::get(k::sy_px), rt::get(k::sy_py), rt::get(k::sy_vx), rt::get(k::sy_vy)};
    bool grounded = rt::get(k::sy_ground) > 0.5;

    if (in.move > 0.1) rt::put(k::sy_face, 1);
    if (in.move < -0.1) rt::put(k::sy_face, -1);
    double face = rt::get(k::sy_face);

    double top = in.run_held ? kRunSpeed : kTopSpeed;
    double accel = grounded ? kGroundAccel : kAirAccel;
    double target = rt::get(k::sy_pound) > 0 ? 0 : in.move * top;
    // Speed moves toward the target by at most accel * dt and stops exactly on it, so it doesn't
    // swing around the target.
    if (b.vx < target) b.vx = rt::min(target, b.vx + accel * dt);
    else if (b.vx > target) b.vx = rt::max(target, b.vx - accel * dt);

    // A press is remembered for a short time, so jumping slightly before landing still works.
    if (in.jump_pressed) rt::put(k::sy_buffer, kBuffer);
    count_down(k::sy_buffer, dt);
    // Refilled while grounded and drained in the air, which allows a jump up to 0.1 seconds after
    // leaving a ledge.
    rt::put(k::sy_coyote, grounded ? kCoyote : rt::max(0, rt::get(k::sy_coyote) - dt));

    if (rt::get(k::sy_buffer) > 0 && rt::get(k::sy_coyote) > 0 && rt::get(k::sy_pound) <= 0) {
        // Both timers are emptied so that one press can't start a second jump while they would
        // still be running.
        rt::put(k::sy_buffer, 0);
        rt::put(k::sy_coyote, 0);
        rt::put(k::sy_flutter_fuel, 1);
        rt::put(k::sy_squash, kJumpSquash);
        sy_sfx("jump", 0.6, 0.95 + 0.1 * rt::rand01());
        sy_dust(b.px, b.py + kFeet);
        b.vy = kJumpSpeed;
    }

    // Holding jump weakens gravity on the way up: a start at 13 rises about 4.4 units, against
    // about 2.5 when released at once.
    double gravity = b.vy < 0 && in.jump_held ? kRiseGravity : kGravity;

    // Works only near the top of a jump or while falling, and a full tank lasts one second of
    // fluttering.
    bool flutter = !grounded && in.jump_held && b.vy > kFlutterEntry && rt::get(k::sy_flutter_fuel) > 0 &&
                   rt::get(k::sy_pound) <= 0;
    if (flutter) {
        rt::put(k::sy_flutter_fuel, rt::get(k::sy_flutter_fuel) - dt);
        // Pulls toward -3.2, but passing -1 ends the flutter until gravity brings the speed back,
        // so with short steps the hero rises at about 1 unit per second.
        b.vy = b.vy + (kFlutterTarget - b.vy) * rt::min(1, kFlutterPull * dt);
        double t = rt::get(rt::keys::game_t);
        // True when the game clock crosses a multiple of 1/2.8 second, so the sound's rhythm
        // doesn't depend on the frame rate.
        if (std::floor(t * kFlutterRate) != std::floor((t - dt) * kFlutterRate))
            sy_sfx("flutter", 0.45, 1 + 0.06 * rt::rand01());
        if (rt::rand01() < 0.4)
            rt::plat_pfx_burst({b.px - face * 0.3, b.py + kFeet, -0.2, 8, 2.2, 0.45, 0.45, 0.8,
                                rt::c_rgb(255, 250, 235), rt::c_rgb(240, 228, 210), 0, -0.3, 0, -0.6, 0});
        gravity = 0;
    }
    rt::put(k::sy_flutter, flutter ? 1 : 0);

    if (in.down_pressed && !grounded && rt::get(k::sy_pound) <= 0) {
        rt::put(k::sy_pound, 1);
        rt::put(k::sy_pound_t, 0);
        sy_sfx("pound", 0.7, 1);
        b.vy = 0;
        b.vx = 0;
    }
    if (rt::get(k::sy_pound) > 0) {
        double pt = rt::get(k::sy_pound_t) + dt;
        rt::put(k::sy_pound_t, pt);
        // The hero hangs still for 0.2 seconds and then drops at a fixed speed.
        b.vy = pt < kPoundHang ? 0 : kPoundSpeed;
        gravity = 0;
    }

    b.vy = rt::min(kFallCap, b.vy + gravity * dt);
    // The fall cap of 20 on the line before would slow the drop, so 26 is put back after it.
    if (rt::get(k::sy_pound) > 0 && rt::get(k::sy_pound_t) >= kPoundHang) b.vy = kPoundSpeed;

    // At speed 26 and dt 0.016 the move is 0.416 units, which makes 4 sub-steps of 0.104. At least
    // one runs even when standing still.
    double n = rt::max(1, std::ceil(rt::max(std::fabs(b.vx), std::fabs(b.vy)) * dt / kSubStep));
    bool landed = false;
    for (double s = 0; s < n; s++) sub_step(b, dt / n, landed);

    // Two probes beside the centre keep a hero on an edge grounded; the speed test rules out a
    // jump or spring that has just started.
    bool on_ground = (landed || sy_ground_at(b.px - kProbe, b.py + kFeet) || sy_ground_at(b.px + kProbe, b.py + kFeet)) &&
                     b.vy >= 0;
    if (on_ground) {
        rt::put(k::sy_flutter_fuel, 1);
        if (rt::get(k::sy_pound) > 0) rt::put(k::sy_pound, 0);
        // The safe point needs ground under the centre itself, so a fall does not return the hero
        // to the very edge.
        if (sy_ground_at(b.px, b.py + kFeet)) {
            rt::put(k::sy_safe_x, b.px);
            rt::put(k::sy_safe_y, b.py);
        }
    }
    rt::put(k::sy_ground, on_ground ? 1 : 0);

    if (rt::get(k::sy_floor_death) < b.py) {
        b.px = rt::get(k::sy_safe_x);
        b.py = rt::get(k::sy_safe_y) - 1;
        // Clearing the invulnerability makes the first hit count and sy_hurt_extra adds another,
        // so a fall costs two petals. The knock they store is replaced by the zero speeds written
        // back below.
        rt::put(k::sy_inv, 0);
        sy_hurt(b.px);
        sy_hurt_extra();
        b.vx = 0;
        b.vy = 0;
    }

    rt::put(k::sy_px, b.px);
    rt::put(k::sy_py, b.py);
    rt::put(k::sy_vx, b.vx);
    rt::put(k::sy_vy, b.vy);
    // The decay is a power of dt and so independent of the frame rate: about 48% is left after 0.1
    // seconds.
    rt::put(k::sy_squash, rt::get(k::sy_squash) * std::pow(kSquashDecay, dt));

    // One push and one delete at the front keep the trail at a constant length.
    lists::push(k::hx, b.px);
    lists::push(k::hy, b.py);
    rt::list_del(k::hx, 0);
    rt::list_del(k::hy, 0);

    if (in.lick_pressed && rt::get(k::sy_tongue) <= 0 && rt::get(k::sy_tongue_cd) <= 0) {
        // Zero means no tongue, so a tiny value starts it and the block below already advances it
        // in this step.
        rt::put(k::sy_tongue, 0.001);
        rt::put(k::sy_tongue_up, in.up_held ? 1 : 0);
        rt::put(k::sy_tongue_hit, 0);
        sy_sfx("tongue", 0.6, 1);
    }
    if (rt::get(k::sy_tongue) > 0) {
        double tongue = rt::get(k::sy_tongue) + dt;
        rt::put(k::sy_tongue, tongue);
        if (tongue > kTongueTime) {
            rt::put(k::sy_tongue, 0);
            rt::put(k::sy_tongue_cd, kTongueCool);
        } else {
            sy_tongue_check();
        }
    }

    if (in.throw_pressed && rt::get(k::sy_eggs) > 0) throw_egg(b, face, in.up_held);

    double fruit = rt::list_len(k::fr_x);
    for (double i = 0; i < fruit; i++) {
        if (item(k::fr_on, i) > 0.5 && std::fabs(item(k::fr_x, i) - b.px) < kFruitReachX &&
            std::fabs(item(k::fr_y, i) - b.py) < kFruitReachY)
            sy_eat_fruit(i);
    }
}

}  // namespace modes
