// Thrown eggs: flight under gravity, up to three bounces off the solids, egg blocks
// cracked for a new egg, the first enemy met popped, and every fruit passed eaten.
#include <cmath>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

constexpr double kGravity = 26, kLife = 2.6, kHalfW = 0.25, kHalfH = 0.3, kCloudTolerance = 0.06;
// Bounce factors scale the speed that remains; the side band is a share of the solid's half
// height.
constexpr double kSideBand = 0.7, kSideBounce = -0.7, kTopBounce = 0.62, kMaxBounces = 3;
constexpr double kEnemyReach = 0.75, kFruitReach = 0.7;
constexpr double kCloud = 1, kEggBlock = 2;

// The first solid the egg at (x, y) overlaps; a cloud only when it comes down onto it.
double egg_hit(double x, double y, double vy, double bottom) {
    for (double j = 0; j < rt::list_len(k::sd_x); j++) {
        double sy = item(k::sd_y, j), hh = item(k::sd_hh, j);
        // Boxes overlap when the centre distance is below the sum of the half sizes on both axes;
        // exact touching does not count.
        if (!(std::fabs(x - item(k::sd_x, j)) < item(k::sd_hw, j) + kHalfW) || !(std::fabs(y - sy) < hh + kHalfH))
            continue;
        // y grows downward, so sy - hh is the cloud's top. The caller passes the bottom from
        // before the move: with the top at 4.5, an egg that is not rising and began at 4.56 or
        // higher lands, while one from below passes through.
        if (item(k::sd_k, j) == kCloud && !(vy >= 0 && bottom <= sy - hh + kCloudTolerance)) continue;
        return j;
    }
    return -1;
}

}  // namespace

void sy_eggs_step(double dt) {
    // Counting down lets a finished egg be deleted without shifting the ones still to be visited.
    for (double i = rt::list_len(k::eg_x) - 1; i >= 0; i--) {
        double x = item(k::eg_x, i), y = item(k::eg_y, i);
        double t = item(k::eg_t, i) + dt;
        double vx = item(k::eg_vx, i), vy = item(k::eg_vy, i) + kGravity * dt;
        double nx = x + vx * dt, ny = y + vy * dt;
        bool done = t > kLife;
        double j = egg_hit(nx, ny, vy, y + kHalfH);
        if (j >= 0) {
            if (item(k::sd_k, j) == kEggBlock) {
                sy_crack_block(j);
                done = true;
            }
            // Near the solid's middle height the hit counts as a side: with a half height of 1, a
            // centre less than 0.7 away turns back at 0.7 of its speed. Otherwise the egg is sent
            // upward, 10 becoming -6.2. The blocked axis keeps its old position so the egg does
            // not sink in. Clouds take the upward bounce only.
            if (std::fabs(ny - item(k::sd_y, j)) < kSideBand * item(k::sd_hh, j) && item(k::sd_k, j) != kCloud) {
                vx = kSideBounce * vx;
                nx = x;
            } else {
                vy = -kTopBounce * std::fabs(vy);
                ny = y;
            }
            // The count is stored at once because the write-back at the end does not cover it.
            // Three bounces are allowed; the fourth contact ends the egg.
            double bounces = item(k::eg_b, i) + 1;
            lists::set(k::eg_b, i, bounces);
            sy_sfx("bonk", 0.4, 1.3);
            if (bounces > kMaxBounces) done = true;
        }
        // An egg already finished by age, a block or its last bounce pops no enemy, and the break
        // below limits a live one to a single enemy.
        if (!done) {
            for (double e = 0; e < rt::list_len(k::en_x); e++) {
                if (!(item(k::en_on, e) > 0.5) || !(std::fabs(item(k::en_x, e) - nx) < kEnemyReach) ||
                    !(std::fabs(item(k::en_y, e) - ny) < kEnemyReach))
                    continue;
                sy_kill_enemy(e, "egg");
                sy_sfx("pop", 0.7, 1.0);
                sy_popup(nx, ny - 0.8, "Pop!", rt::c_rgb(255, 200, 90));
                done = true;
                break;
            }
        }
        // This runs for finished eggs too and does not stop at the first match, so several fruits
        // can be eaten in one step.
        for (double f = 0; f < rt::list_len(k::fr_x); f++) {
            if (item(k::fr_on, f) > 0.5 && std::fabs(item(k::fr_x, f) - nx) < kFruitReach &&
                std::fabs(item(k::fr_y, f) - ny) < kFruitReach)
                sy_eat_fruit(f);
        }
        if (done) {
            sy_stars(nx, ny, 10, rt::c_rgb(255, 255, 255));
            // The egg lists are parallel, so index i must go from all of them together or the
            // remaining eggs would mix their values.
            for (std::string_view list : k::egg_lists) rt::list_del(list, i);
        } else {
            lists::set(k::eg_x, i, nx);
            lists::set(k::eg_y, i, ny);
            lists::set(k::eg_vx, i, vx);
            lists::set(k::eg_vy, i, vy);
            lists::set(k::eg_t, i, t);
        }
    }
}

}  // namespace modes
