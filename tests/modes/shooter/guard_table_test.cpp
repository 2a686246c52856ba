// The guard table, the roster reset and the small per-guard operations; the shooter
// state the guards lean on (difficulty, weapon table, player damage).
#include <cmath>

#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

// Checks the guard table and the player state beside it. gd_reset looks through the scene for
// guard actors and gives each one a row across a set of parallel lists, so the tests add nodes and
// set the difficulty first, reset, and then read or change cells through gget and gset. Random
// starting values are checked by rewinding the random sequence and replaying the draws. The
// ShooterState tests need no guards: they put values under the store keys and call the difficulty,
// weapon and damage functions directly.
class Guards : public WorldTest {
protected:
    static double g(double i, std::string_view column) { return rt::to_num(gget(i, column)); }
};

TEST_F(Guards, EmptyBeforeAndWithoutGuards) {
    EXPECT_EQ(gd_count(), 0);
    EXPECT_EQ(gd_alive_count(), 0);
    // With no rows, updating and alerting must simply return. The count is taken again after a
    // reset that finds only near misses.
    gd_update_all(0.1, 0, 0, 0, -1.6);
    gd_alert_near(0, 0, 100);
    guard(0, 0, 0, "", "guard two");  // the tag must be exactly "guard"
    box(0, 0, 0, 1, 1, 1, "guard");   // and the kind "actor"
    gd_reset();
    EXPECT_EQ(gd_count(), 0);
    for (std::string_view c : keys::gd_columns) EXPECT_EQ(rt::list_len(std::string("gd_") + std::string(c)), 0);
}

TEST_F(Guards, ResetFillsEveryColumnInOrder) {
    // A box ahead of the guards keeps node rows and table rows from coinciding, so gd_node has to
    // hold the node's own row.
    box(0, 0, 0, 1, 1, 1);
    double a = guard(3, 4, 0.5);
    double b = guard(-1, 2, -1);
    reseed();
    // A reset draws ph and then lc for each guard in turn, which makes the third draw guard 1's
    // ph. Declarators in one declaration are evaluated left to right, so this line replays that
    // order.
    double ph0 = rand_next() * 6.28, lc0 = rand_next() * 0.3, ph1 = rand_next() * 6.28;
    reseed();
    gd_reset();
    ASSERT_EQ(gd_count(), 2);
    for (std::string_view c : keys::gd_columns) EXPECT_EQ(rt::list_len(std::string("gd_") + std::string(c)), 2) << c;
    EXPECT_EQ(nums(keys::gd_node), (std::vector<double>{a, b}));
    EXPECT_EQ(nums(keys::gd_hp), (std::vector<double>{100, 100}));
    EXPECT_EQ(rt::display(gget(0, "an")), "idle");
    EXPECT_EQ(g(0, "ph"), ph0);
    EXPECT_EQ(g(0, "lc"), lc0);
    EXPECT_EQ(g(1, "ph"), ph1);
    EXPECT_EQ(nums(keys::gd_df), (std::vector<double>{1, 1}));
    EXPECT_EQ(nums(keys::gd_yaw), (std::vector<double>{0.5, -1}));
    EXPECT_EQ(nums(keys::gd_lx), (std::vector<double>{3, -1}));
    EXPECT_EQ(nums(keys::gd_hz0), (std::vector<double>{4, 2}));
    EXPECT_EQ(nums(keys::gd_pool), (std::vector<double>{0, 0}));

    // Writing one cell must leave the other row of the column and the other columns of the row as
    // they were.
    gset(1, "hp", 42);
    EXPECT_EQ(g(1, "hp"), 42);
    EXPECT_EQ(g(0, "hp"), 100);
    EXPECT_EQ(g(1, "st"), 0);

    // The higher health needs a difficulty strictly above 1.5, so 1.5 itself still gives 100. Each
    // reset also rebuilds the table instead of adding to it: the count stays 2.
    for (double d : {1.0, 1.5, 2.0, 7.0}) {
        rt::put(keys::gv_difficulty, d);
        gd_reset();
        EXPECT_EQ(g(0, "hp"), d > 1.5 ? 130 : 100) << d;
        EXPECT_EQ(gd_count(), 2);
    }
    gset(0, "st", 2);
    EXPECT_FALSE(gd_alive(0));
    EXPECT_TRUE(gd_alive(1));
    EXPECT_EQ(gd_count(), 2);  // the dead keep their row
    EXPECT_EQ(gd_alive_count(), 1);
}

// The number is held within 1 to 4, so 0 becomes 1 and 9 becomes 4. Text, nan or a missing value
// falls back to 1, and a fraction such as 2.5 is kept.
TEST_F(Guards, WeaponOption) {
    const struct {
        const char* options;
        double weapon;
    } cases[] = {
        {"", 1}, {"weapon=0", 1}, {"weapon=9", 4}, {"weapon=rifle", 1}, {"weapon=3", 3},
        {"weapon=nan", 1}, {"weapon", 1}, {"look=guard;weapon=2", 2}, {"weapon=2.5", 2.5},
    };
    for (const auto& c : cases) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        guard(0, 0, 0, c.options);
        gd_reset();
        EXPECT_EQ(gd_weapon(0), c.weapon) << c.options;
    }
}

TEST_F(Guards, NoiseAlertsCalmGuardsStrictlyInside) {
    guard(0, 0);
    guard(3, 4);  // exactly 5 away
    guard(1, 0);
    gd_reset();
    // The distance must be less than the radius, so radius 0 does not alert even the guard
    // standing on the spot.
    gd_alert_near(0, 0, 0);
    EXPECT_EQ(nums(keys::gd_st), (std::vector<double>{0, 0, 0}));
    // Guard 2 is alerted beforehand with a short delay. A second alert that raised aim to 0.6, or
    // moved lx from 1 to the noise at 0, would show below.
    gset(2, "st", 1);
    gset(2, "aim", 0.1);
    gd_alert_near(0, 0, 5);
    EXPECT_EQ(nums(keys::gd_st), (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(g(0, "aim"), 0.6);
    EXPECT_EQ(g(0, "lx"), 0);
    EXPECT_EQ(g(2, "aim"), 0.1);  // already alerted: unchanged
    EXPECT_EQ(g(2, "lx"), 1);
}

// Naming the current animation again leaves its clock running, so a caller can do so every frame
// without holding the clock at 0.
TEST_F(Guards, AnimationClockRestartsOnlyOnChange) {
    guard(0, 0);
    gd_reset();
    gset(0, "at", 3);
    gd_set_anim(0, "idle");
    EXPECT_EQ(g(0, "at"), 3);
    gd_set_anim(0, "walk");
    EXPECT_EQ(g(0, "at"), 0);
    gset(0, "at", 1);
    gd_set_anim(0, "idle");
    EXPECT_EQ(g(0, "at"), 0);
}

TEST_F(Guards, Muzzle) {
    guard(0, 0);
    guard(1, 2, 1.5707963267948966);
    gd_reset();
    // The muzzle lies 0.2 to the guard's right, 1.38 up and 0.62 ahead; up is negative y.
    Vec3 m = gd_muzzle(0);
    EXPECT_DOUBLE_EQ(m.x, 0.2);
    EXPECT_DOUBLE_EQ(m.y, -1.38);
    EXPECT_DOUBLE_EQ(m.z, 0.62);
    m = gd_muzzle(1);  // facing +x: ahead is +x, its right is -z
    EXPECT_NEAR(m.x, 1.62, 1e-12);
    EXPECT_NEAR(m.z, 1.8, 1e-12);
}

class ShooterState : public WorldTest {};

TEST_F(ShooterState, DifficultyAndWeaponTable) {
    for (auto [set, want] : {std::pair{5.0, 2.0}, {-1.0, 0.0}, {1.5, 1.5}}) {
        rt::put(keys::gv_difficulty, set);
        EXPECT_EQ(fps_diff(), want);
    }
    // Weapon numbers outside the table use its nearest end: 9 reads the last row and -3 the first.
    // NaN gives 0 instead, as does a column name in the wrong case.
    EXPECT_EQ(fps_wget(9, "mag"), 5);
    EXPECT_EQ(fps_wget(-3, "dmg"), 26);
    EXPECT_EQ(fps_wget(1, "Mag"), 0);
    EXPECT_EQ(fps_wget(2.7, "rate"), 0.085);
    EXPECT_EQ(fps_wget(NAN, "mag"), 0);
    EXPECT_EQ(fps_wname(4), "Riot Shotgun");
    EXPECT_EQ(fps_wname(1), "PK9 Silenced");
    EXPECT_EQ(fps_wkey(3), "rifle");
    EXPECT_EQ(fps_wkey(-1), "unarmed");
}

// Armour takes 80% of a hit, but no more than is left of it, and health loses the rest. A hit of
// 30 against 100 armour costs 24 armour and 6 health; against 10 armour it costs all 10, and 20
// health.
TEST_F(ShooterState, HurtArmourFirstThenDeath) {
    const struct {
        double hp, armor, dmg, want_hp, want_armor;
    } cases[] = {
        {100, 10, 30, 80, 0}, {100, 100, 30, 94, 76}, {100, 0, 30, 70, 0},
        {100, 10, 33, 77, 0}, {100, 50, 33, 93.4, 23.6},
    };
    for (const auto& c : cases) {
        rt::put(keys::fp_hp, c.hp);
        rt::put(keys::fp_armor, c.armor);
        fps_hurt(c.dmg);
        EXPECT_NEAR(rt::get(keys::fp_hp), c.want_hp, 1e-12) << c.dmg << " " << c.armor;
        EXPECT_NEAR(rt::get(keys::fp_armor), c.want_armor, 1e-12);
        EXPECT_EQ(rt::get(keys::fp_hurt_t), 0.35);
        EXPECT_EQ(rt::get(keys::fp_show_t), 3);
        EXPECT_FALSE(rt::flag(keys::fp_dead));
    }
    rt::put(keys::fp_hp, 30);
    rt::put(keys::fp_armor, 0);
    // A nonzero start shows that dying restarts this timer. The hit of 40 on 30 health also has to
    // stop at 0, not -10.
    rt::put(keys::fp_dead_t, 5);
    fps_hurt(40);
    EXPECT_EQ(rt::get(keys::fp_hp), 0);
    EXPECT_EQ(rt::get(keys::fp_dead), 1);
    EXPECT_EQ(rt::get(keys::fp_dead_t), 0);
    // The timer is cleared so that a hit on the dead player would be noticed if it set 0.35 again.
    rt::put(keys::fp_hurt_t, 0);
    fps_hurt(40);  // a second hit changes nothing
    EXPECT_EQ(rt::get(keys::fp_hp), 0);
    EXPECT_EQ(rt::get(keys::fp_hurt_t), 0);
}

}  // namespace
