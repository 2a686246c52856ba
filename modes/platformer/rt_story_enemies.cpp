// The puff enemies: walkers and spiky puffs patrol and turn at walls and edges, flyers
// hover around their spawn point; a landing from above stomps, any other touch hurts.
// Also the hurts, the enemy poof, the egg block bumped from below and the pound shock.
#include <cmath>
#include <string>
#include <string_view>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// Moves the enemies and settles what touching, stomping, licking or pounding does to them and to
// the hero. sy_enemies_step goes through the parallel en_ lists, moves those near the hero and
// then tests contact, which ends in sy_kill_enemy or sy_hurt. A dead enemy keeps its row and only
// loses its en_on flag, so indices stay valid during a loop. The hero's step and the tongue also
// come in through sy_hurt, sy_kill_enemy, the block functions and sy_pound_land.
constexpr double kActive = 30;
constexpr double kWalkSpeed = 1.6, kSpikySpeed = 1.0, kGravity = 30, kMaxFall = 18;
constexpr double kFeet = 0.45, kLandHw = 0.4, kWallAhead = 0.45, kWallHw = 0.05, kWallHh = 0.3, kEdgeAhead = 0.5;
constexpr double kContactX = 0.85, kContactY = 1.05, kStompSpeed = 2, kStompHeight = 0.4, kStompBounce = -9;
constexpr double kFlyer = 1, kSpiky = 2, kEggBlock = 2;
constexpr double kInvulnerable = 1.6, kKnockX = 7, kKnockY = -8, kHurtShake = 0.3;
constexpr double kBump = 0.25, kPoundShake = 0.35, kShockX = 2.6, kShockY = 1.6, kShockAbove = 0.6;

// Only the sign of vx counts, the pace comes from the kind, and a vx of 0 walks left. Position and
// direction go back through nx, ny and nvx, while the fall speed is written straight to its list.
void walk(double i, double kind, double x, double y, double vx, double dt, double& nx, double& ny, double& nvx) {
    double s = kind == kSpiky ? kSpikySpeed : kWalkSpeed;
    if (!(vx > 0)) s = -s;
    double vy = rt::min(kMaxFall, item(k::en_vy, i) + kGravity * dt);
    nx = x + s * dt;
    double dir = s > 0 ? 1 : -1;
    double wall = sy_hit_solid(nx + dir * kWallAhead, y, kWallHw, kWallHh, 0, y);
    bool ahead = sy_ground_at(nx + kEdgeAhead * dir, y + kFeet);
    bool here = sy_ground_at(x, y + kFeet);
    // A missing floor ahead turns the enemy only if there is floor under it now; otherwise one in
    // mid-air would flip direction every step. Turning also cancels this step's horizontal move.
    if (wall >= 0 || (!ahead && here)) {
        s = -s;
        nx = x;
    }
    ny = y + vy * dt;
    double j = sy_hit_solid(nx, ny, kLandHw, kFeet, vy, y + kFeet);
    if (j >= 0 && vy >= 0) {
        // Puts the centre 0.45 above the solid's top: a solid centred at y 10 with half height 0.5
        // gives 9.05.
        ny = item(k::sd_y, j) - item(k::sd_hh, j) - kFeet;
        vy = 0;
    }
    lists::set(k::en_vy, i, vy);
    nvx = s;
}

}  // namespace

void sy_enemies_step(double dt) {
    double hx = rt::get(k::sy_px), hy = rt::get(k::sy_py), hvy = rt::get(k::sy_vy);
    bool play = rt::display(rt::get_value(k::sy_state)) == k::page_play;
    double n = rt::list_len(k::en_x);
    // Taken once before the loop, so the bounce written for one stomped enemy does not turn a
    // second one under the hero into a hurt in the same step.
    bool stomping = hvy > kStompSpeed;
    for (double i = 0; i < n; i++) {
        if (!(item(k::en_on, i) > 0.5)) continue;
        double kind = item(k::en_k, i), x = item(k::en_x, i), y = item(k::en_y, i), vx = item(k::en_vx, i);
        // The clock advances before the distance test, so a distant flyer stays in phase, while a
        // distant walker simply stands still.
        double t = item(k::en_t, i) + dt;
        lists::set(k::en_t, i, t);
        if (std::fabs(x - hx) >= kActive) continue;
        double nx = x, ny = y, nvx = vx;
        if (kind == kFlyer) {
            // The position is computed from the spawn point and the clock, not added up, so a
            // flyer does not drift.
            nx = item(k::en_x0, i) + 2.5 * std::sin(0.7 * t);
            ny = item(k::en_y0, i) + 0.8 * std::sin(2.2 * t);
        } else {
            walk(i, kind, x, y, vx, dt, nx, ny, nvx);
        }
        lists::set(k::en_x, i, nx);
        lists::set(k::en_y, i, ny);
        lists::set(k::en_vx, i, nvx);
        // Outside the play state enemies keep moving but can't touch the hero.
        if (!play || !(std::fabs(nx - hx) < kContactX) || !(std::fabs(ny - hy) < kContactY)) continue;
        // Smaller y is higher, so the hero's centre must be more than 0.4 above the enemy's: with
        // the enemy at 5, a hero between 3.95 and 4.6 stomps. A spiky one hurts even then.
        if (stomping && ny - kStompHeight > hy && kind != kSpiky) {
            sy_kill_enemy(i, "stomp");
            rt::put(k::sy_vy, kStompBounce);
            rt::put(k::sy_flutter_fuel, 1);
            sy_popup(nx, ny - 0.8, "Squish!", rt::c_rgb(150, 170, 255));
        } else {
            sy_hurt(nx);
        }
    }
}

// Every cause gets the poof; only "eat" goes on to give an egg and set sy_full.
void sy_kill_enemy(double i, std::string_view how) {
    lists::set(k::en_on, i, 0);
    rt::plat_pfx_burst({item(k::en_x, i), item(k::en_y, i), -0.3, 16, 3.0, 0.6, 0.7, 0.1, rt::c_rgb(255, 255, 255),
                        rt::c_rgb(230, 230, 255), 0, -0.5, 0, -1.0, 0});
    sy_sfx("poof", 0.7, 0.95 + 0.2 * rt::rand01());
    if (how != "eat") return;
    sy_sfx("gulp", 0.8, 1.0);
    sy_add_egg();
    rt::put(k::sy_full, 0.4);
}

// Does nothing while sy_inv is running, so repeated contact costs one petal per 1.6 seconds at
// most. The knock points away from source_x, and to the right when both positions are equal.
void sy_hurt(double source_x) {
    if (rt::get(k::sy_inv) > 0) return;
    rt::put(k::sy_petals, rt::get(k::sy_petals) - 1);
    rt::put(k::sy_inv, kInvulnerable);
    double px = rt::get(k::sy_px);
    rt::put(k::sy_vx, px < source_x ? -kKnockX : kKnockX);
    rt::put(k::sy_vy, kKnockY);
    rt::put(k::sy_shake, kHurtShake);
    sy_sfx("hurt", 0.8, 1.0);
    sy_stars(px, rt::get(k::sy_py) - 0.4, 10, rt::c_rgb(255, 200, 220));
    if (rt::get(k::sy_petals.name, 0) <= 0) {
        rt::put(k::sy_state, rt::text(k::page_oops));
        rt::put(k::sy_state_t, 0);
    }
}

// Clears the invulnerability that a hit has just set, so a second petal can be taken at once.
void sy_hurt_extra() {
    rt::put(k::sy_inv, 0);
    sy_hurt(rt::get(k::sy_px));
}

// The block bounces on each bump, but an egg comes out only while charge is left; each egg uses up
// one.
void sy_bump_block(double i) {
    lists::set(k::sd_bump, i, kBump);
    double charge = item(k::sd_charge, i);
    if (!(charge > 0)) return;
    lists::set(k::sd_charge, i, charge - 1);
    sy_add_egg();
    rt::plat_pfx_burst({item(k::sd_x, i), item(k::sd_y, i) - item(k::sd_hh, i) - 0.4, -0.3, 10, 6.0, 0.7, 0.4, 0,
                        rt::c_rgb(255, 240, 140), rt::c_rgb(255, 255, 255), 1.0, 0.6, 0, -2.0, 0});
}

void sy_crack_block(double j) {
    lists::set(k::sd_bump, j, kBump);
    double charge = item(k::sd_charge, j);
    if (charge > 0) {
        lists::set(k::sd_charge, j, charge - 1);
        sy_add_egg();
        sy_sfx("bonk", 0.7, 1.2);
        sy_stars(item(k::sd_x, j), item(k::sd_y, j) - item(k::sd_hh, j) - 0.4, 10, rt::c_rgb(255, 240, 140));
    } else {
        sy_sfx("bonk", 0.5, 0.8);
    }
}

// Shakes the view, cracks an egg block if that is what was landed on, then kills nearby enemies,
// spiky ones included.
void sy_pound_land(double x, double feet_y, double j) {
    rt::put(k::sy_shake, kPoundShake);
    rt::plat_pfx_burst({x, feet_y - 0.2, -0.3, 22, 6.0, 0.7, 0.4, 0, rt::c_rgb(255, 230, 140),
                        rt::c_rgb(255, 255, 255), 1.0, 0.6, 0, -2.0, 0});
    sy_sfx("bonk", 0.6, 0.6);
    if (item(k::sd_k, j) == kEggBlock) sy_crack_block(j);
    // The shock is centred above the feet: with feet at y 10 it reaches enemy centres between 7.8
    // and 11.
    double cy = feet_y - kShockAbove;
    for (double i = 0; i < rt::list_len(k::en_x); i++) {
        if (!(item(k::en_on, i) > 0.5) || !(std::fabs(item(k::en_x, i) - x) < kShockX) ||
            !(std::fabs(item(k::en_y, i) - cy) < kShockY))
            continue;
        sy_kill_enemy(i, "pound");
        sy_popup(item(k::en_x, i), item(k::en_y, i) - 1, "Bonk!", rt::c_rgb(255, 140, 80));
    }
}

}  // namespace modes
