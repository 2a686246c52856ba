// Brick hits: one rule set for balls, laser shots and blasts. A hit clanks off steel
// (without fire), cracks a brick that keeps hit points, or destroys it with its score,
// debris, chime and sound, a bomb's delayed blasts and a power-up drop.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_list_view.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;
using lists::push;
using lists::set;

// points goes to the score when a brick breaks; drop_chance matters only for a brick whose bk_drop
// is negative.
struct KindRule {
    double points, drop_chance;
};
// By kind code: normal, tough, steel, bomb, crystal, gold.
constexpr KindRule kKinds[6] = {{50, 0.1}, {120, 0.2}, {200, 0.3}, {150, 0.25}, {120, 1.0}, {500, 0.3}};

constexpr double kSteel = 2, kBomb = 3, kCrystal = 4, kGold = 5;
constexpr double kFireDamage = 99;
constexpr double kBlastReach2 = 6.25;  // 2.5 squared, strictly inside

// Fractions truncate after the clamp, so 2.7 picks row 2. A NaN fails the range test and picks row
// 0 instead of reaching the cast.
const KindRule& rule(double t) {
    double k = rt::clampf(t, 0, 5);
    return kKinds[k >= 0 && k <= 5 ? static_cast<int>(k) : 0];
}

// Every standing brick but i within 2.5 of (bx, bz) gets a blast after 0.09 + 0.03 d.
void queue_blasts(double i, double bx, double bz) {
    ListView xs(keys::bk_x), zs(keys::bk_z), alive(keys::bk_alive);
    for (double j = 0; j < static_cast<double>(xs.size()); j++) {
        if (j == i || !(alive.num(j) > 0.5)) continue;
        double dx = xs.num(j) - bx, dz = zs.num(j) - bz;
        double d2 = dx * dx + dz * dz;
        // With dx 1.5 and dz 2, d2 is exactly 6.25 and the brick is spared; with dx 2 and dz 0 it
        // is queued with a delay of 0.15.
        if (!(d2 < kBlastReach2)) continue;
        // Blasts are queued by brick index rather than struck here, so a chain of bombs does not
        // recurse through bk_hit_brick.
        push(keys::ex_i, j);
        push(keys::ex_t, 0.09 + 0.03 * std::sqrt(d2));
    }
}

}  // namespace

double bk_points(double t) { return rule(t).points; }

void bk_hit_brick(double i, double hx, double hz, double fire) {
    // A brick may be queued by several bombs or struck again after it broke; this test makes it
    // pay out once.
    if (item(keys::bk_alive, i) < 0.5) return;
    double t = item(keys::bk_t, i), c = item(keys::bk_c, i);
    set(keys::bk_fl, i, 0.14);
    if (t == kSteel && fire < 0.5) {
        bk_sfx("clank", 0.7, 0.9 + 0.2 * rt::rand01());
        rt::plat_pfx_burst({hx, -0.35, hz, 14, 6, 0.4, 0.1, 0, rt::c_rgb(255, 240, 200), rt::c_rgb(255, 160, 60), 1,
                            0.8, 0, 0, 0});
        return;
    }
    // Fire takes 99 points, so a brick with 3 left ends at -96 and breaks at once, steel included.
    double hp = item(keys::bk_hp, i) - (fire > 0.5 ? kFireDamage : 1);
    set(keys::bk_hp, i, hp);
    double row = item(keys::bk_row, i);
    if (hp > 0) {
        bk_sfx("crack", 0.6, 0.9 + 0.25 * rt::rand01());
        bk_chime(row, 0.35);
        bk_debris(hx, hz, c, 3);
        return;
    }
    set(keys::bk_alive, i, 0);
    set(keys::bk_die, i, 0.35);
    // The count rises before the score is added, so this brick is already part of the combo then;
    // paddle_bounce sets it back to 0.
    rt::put(keys::bk_combo, rt::get(keys::bk_combo) + 1);
    double bx = item(keys::bk_x, i), bz = item(keys::bk_z, i);
    bk_add_score(bk_points(t), bx, bz, bk_bright(c, 0.3));
    bk_debris(bx, bz, c, t == kCrystal ? 14 : 9);
    bk_chime(row, 0.5);
    if (t == kCrystal) bk_sfx("shatter", 0.75, 1.15);
    else bk_sfx("shatter", 0.5, 0.85 + 0.35 * rt::rand01());
    if (t == kGold) {
        rt::plat_pfx_burst({bx, -0.5, bz, 40, 5, 1.2, 0.3, 0, rt::c_rgb(255, 240, 150), rt::c_rgb(255, 180, 40), 0,
                            0.3, 0, -2, 0});
        bk_sfx("bell_hi", 0.6, 1);
    }
    // The bomb is already marked dead here, so a neighbouring bomb that goes off later does not
    // queue it again.
    if (t == kBomb) {
        bk_sfx("boom", 0.8, 0.9 + 0.2 * rt::rand01());
        bk_firework(bx, bz, rt::c_rgb(255, 120, 40), 1);
        rt::put(keys::bk_shake, 0.5);
        rt::put(keys::bk_flash, 0.5);
        queue_blasts(i, bx, bz);
    }
    // Zero or more is a capsule fixed for this brick; a negative value leaves it to chance and, if
    // the draw fails, stays negative so that nothing spawns.
    double k = item(keys::bk_drop, i);
    if (k < 0 && rt::rand01() < rule(t).drop_chance) k = bk_random_pu();
    if (k >= 0) bk_spawn_pu(bx, bz, k);
}

double bk_random_pu() {
    double r = rt::rand01();
    if (r < 0.04) return static_cast<double>(PowerUp::extra_life);
    if (r < 0.12) return static_cast<double>(PowerUp::shrink);
    // A second draw spreads the remaining 88 percent over codes 0 to 6; the factor 6.99 keeps even
    // a draw of 1 at 6.
    return std::floor(rt::rand01() * 6.99);
}

// The four lists must grow together, because one index names the same capsule in all of them.
void bk_spawn_pu(double x, double z, double k) {
    push(keys::pu_x, x);
    push(keys::pu_z, z);
    push(keys::pu_k, k);
    push(keys::pu_t, 0);
    bk_sfx("drop", 0.45, 1);
}

// Steel is left out, so a stage can count as empty while steel bricks still stand.
double bk_breakable_left() {
    ListView alive(keys::bk_alive), kinds(keys::bk_t);
    double n = 0;
    for (double i = 0; i < rt::list_len(keys::bk_x); i++)
        if (alive.num(i) > 0.5 && kinds.num(i) != kSteel) n++;
    return n;
}

}  // namespace modes
