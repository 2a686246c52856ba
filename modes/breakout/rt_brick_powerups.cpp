// Power-up capsules: they sink toward the paddle, are caught inside a box around it
// (strict edges) or lost behind it; a caught one is named, sounded and applied.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;

// Moves each sinking capsule once a frame, tests it against the paddle and turns a caught one into
// its effect. bk_powerups_step works on the parallel pu_ lists and hands a catch to bk_apply_pu,
// which mostly writes timers, the barrier or the life count to the store. Only the multiball acts
// at once, by adding balls.
constexpr double kSinkSpeed = 4.6;
constexpr double kCatchReach = 0.55;
constexpr double kLostBehind = 3;
constexpr double kSplitAngle = 0.45;
constexpr double kSideSpeed = 3;

// Two more balls from each ball there was before the split.
void multiball() {
    // The count is taken before the loop, so balls added during it are not split in turn.
    double n = rt::list_len(keys::bl_x);
    for (double b = 0; b < n; b++) {
        double x = item(keys::bl_x, b), z = item(keys::bl_z, b);
        if (item(keys::bl_stuck, b) < 0.5) {
            double vx = item(keys::bl_vx, b), vz = item(keys::bl_vz, b);
            // The angle is measured from the z axis, so sin gives x and cos gives z, and the speed
            // s is kept: (0, 10) splits into about (4.35, 9) and (-4.35, 9).
            double a = rt::atan2(vx, vz), s = std::sqrt(vx * vx + vz * vz);
            bk_add_ball(x, z, std::sin(a + kSplitAngle) * s, std::cos(a + kSplitAngle) * s);
            bk_add_ball(x, z, std::sin(a - kSplitAngle) * s, std::cos(a - kSplitAngle) * s);
        } else {
            // A held ball stays held; the two new ones start slightly ahead of it and fly off to
            // either side.
            bk_add_ball(x, z + 0.2, -kSideSpeed, bk_ball_speed());
            bk_add_ball(x, z + 0.2, kSideSpeed, bk_ball_speed());
        }
    }
}

}  // namespace

void bk_powerups_step(double dt, double px, double pz, double hw) {
    // Backwards, because deleting entry i moves the later ones down, and those have been handled
    // already.
    for (double i = rt::list_len(keys::pu_x) - 1; i >= 0; i--) {
        double z = item(keys::pu_z, i) - kSinkSpeed * dt;
        lists::set(keys::pu_t, i, item(keys::pu_t, i) + dt);
        // With hw 1.3 the reach across is 1.85. A step of at most 0.033 s sinks a capsule by about
        // 0.15, so it cannot jump the 1.1 deep box.
        bool caught = std::fabs(item(keys::pu_x, i) - px) < hw + kCatchReach && std::fabs(z - pz) < kCatchReach;
        if (caught) bk_apply_pu(item(keys::pu_k, i));
        if (caught || z < pz - kLostBehind) {
            for (std::string_view list : keys::pu_lists) rt::list_del(list, i);
            continue;
        }
        lists::set(keys::pu_z, i, z);
    }
}

void bk_apply_pu(double k) {
    bk_message(rt::list_index_get(bk_pu_names(), k));
    // Only a whole number from 0 to 8 is cast; anything else, NaN included, becomes -1 and gets
    // the message and plain sound without an effect.
    auto kind = static_cast<PowerUp>(k >= 0 && k <= 8 && k == std::floor(k) ? static_cast<int>(k) : -1);
    if (kind == PowerUp::shrink) bk_sfx("powerdown", 0.7, 1);
    else if (kind == PowerUp::extra_life) bk_sfx("oneup", 0.85, 1);
    else bk_sfx("powerup", 0.7, 1);
    switch (kind) {
        case PowerUp::expand:
            // Expand and shrink cancel each other: the new timer starts and the opposite one is
            // zeroed, since paddle_width lets shrink win while both run.
            rt::put(keys::bk_t_expand, 15);
            rt::put(keys::bk_t_shrink, 0);
            break;
        case PowerUp::multiball: multiball(); break;
        case PowerUp::laser: rt::put(keys::bk_t_laser, 12); break;
        case PowerUp::slow: rt::put(keys::bk_t_slow, 10); break;
        case PowerUp::fireball: rt::put(keys::bk_t_fire, 8); break;
        case PowerUp::catch_: rt::put(keys::bk_t_catch, 15); break;
        case PowerUp::shield: rt::put(keys::bk_barrier, 1); break;
        case PowerUp::extra_life: rt::put(keys::bk_lives, rt::get(keys::bk_lives) + 1); break;
        case PowerUp::shrink:
            rt::put(keys::bk_t_shrink, 10);
            rt::put(keys::bk_t_expand, 0);
            break;
    }
}

}  // namespace modes
