// The shooter's shared state: the weapon table at its edges, ranks, handing out
// weapons, player damage, and what the mission start writes.
#include "modes/common/rt_world_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;

// These tests pin the shooter's state functions by writing keys straight into the store, calling
// one function and reading the keys back. Weapon rows run from 0, the fists, to 4, the shotgun,
// and the same number indexes the ownership, magazine and reserve keys. The table cases share one
// store, so each loop resets the keys that the previous case changed. The last test runs a whole
// mission start over leftover values and then leaves twice.
TEST_F(FpsTest, WeaponTableClampsAndNames) {
    // Row 9 clamps to 4 and row -3 to 0, while 2.7 drops its fraction and reads row 2.
    EXPECT_EQ(fps_wget(9, "mag"), 5);
    EXPECT_EQ(fps_wget(-3, "dmg"), 26);
    EXPECT_EQ(fps_wget(2.7, "rate"), 0.085);
    // Column names are case-sensitive, and an unknown one reads as 0.
    EXPECT_EQ(fps_wget(1, "Dmg"), 0);
    EXPECT_EQ(fps_wfromkey(rt::text("unarmed")), -1);
    EXPECT_EQ(fps_wfromkey(rt::text("shotgun")), 4);
    EXPECT_EQ(fps_wkey(fps_wfromkey(rt::text("plans"))), "unarmed");
    EXPECT_TRUE(fps_owns(0));
    const struct {
        double gv, diff;
        const char* rank;
    } ranks[] = {{5, 2, "Elite Agent"}, {-1, 0, "Agent"}, {1.5, 1.5, "Special Agent"}};
    // Difficulty is clamped to 0..2 but not rounded: 5 becomes 2, -1 becomes 0, and 1.5 stays 1.5.
    for (const auto& r : ranks) {
        rt::put(keys::gv_difficulty, r.gv);
        EXPECT_EQ(fps_diff(), r.diff);
        EXPECT_EQ(fps_diff_name(fps_diff()), r.rank);
    }
}

TEST_F(FpsTest, GiveFillsTheMagazineThenTheCappedReserve) {
    const struct {
        const char* what;
        double w, n, own_before, res_before;
        bool result;
        double mag, res;
    } cases[] = {
        {"new shotgun, 3 rounds", 4, 3, 0, 0, true, 3, 0},
        {"new pistol, 200 rounds", 1, 200, 0, 0, true, 7, 84},
        {"owned pistol, reserve 80", 1, 10, 1, 80, false, 2, 84},
    };
    for (const auto& c : cases) {
        rt::put(keys::indexed(keys::fp_own, c.w), c.own_before);
        // The planted 2 tells the cases apart: a new weapon overwrites it, an owned one keeps it.
        // For the new pistol, 200 rounds fill 7 and then 84, and the rest is dropped.
        rt::put(keys::indexed(keys::fp_mag, c.w), 2);
        rt::put(keys::indexed(keys::fp_res, c.w), c.res_before);
        EXPECT_EQ(fps_give(c.w, c.n), c.result) << c.what;
        EXPECT_EQ(fps_mag(c.w), c.mag) << c.what;
        EXPECT_EQ(fps_res(c.w), c.res) << c.what;
        EXPECT_TRUE(fps_owns(c.w)) << c.what;
    }
}

TEST_F(FpsTest, HurtTakesArmourFirst) {
    const struct {
        double hp, armour, dmg;
        double hp_after, armour_after, dead;
    } cases[] = {
        {100, 10, 30, 80, 0, 0},
        {100, 100, 30, 94, 76, 0},
        {30, 0, 40, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // A dead player takes no damage, so the flag must be down before each case. The last case
        // leaves it up for the checks after the loop.
        rt::put(keys::fp_dead, 0);
        rt::put(keys::fp_hp, c.hp);
        rt::put(keys::fp_armor, c.armour);
        // Armour absorbs at most 80% of a blow and no more than it holds: of 30 damage, 100 armour
        // takes 24 and health 6, but 10 armour takes 10 and health 20.
        fps_hurt(c.dmg);
        EXPECT_NEAR(n("fp_hp"), c.hp_after, 1e-9);
        EXPECT_NEAR(n("fp_armor"), c.armour_after, 1e-9);
        EXPECT_EQ(n("fp_dead"), c.dead);
        EXPECT_EQ(n("fp_hurt_t"), 0.35);
        EXPECT_EQ(n("fp_show_t"), 3);
    }
    rt::put(keys::fp_dead_t, 1);
    fps_hurt(40);  // already dead
    EXPECT_EQ(n("fp_hp"), 0);
    EXPECT_EQ(n("fp_dead_t"), 1);
}

TEST_F(FpsTest, EnterWritesTheRecordAndLeaveReleasesThePointer) {
    rt::put("fp_own3", 1);
    rt::put("fp_kills", 4);
    rt::put(rt::keys::game_t.name, 12.5);
    double p = player(0, 0, 0.7);
    double wall = box(5, 0, 0, 1, 1, 1);
    double door = box(0, -1, 4, 1, 1, 0.1, "door");
    double console = box(2, -0.5, 2, 0.3, 0.5, 0.3, "console");
    double plain = with_options(box(-2, -0.5, 2, 0.3, 0.5, 0.3, "console"), "hp=");
    with_options(console, "hp=90");
    box(8, 0, 8, 1, 1, 1, "door", "sphere");  // opens, blocks nothing
    guard(3, 3);
    rt::sc_set("ex", rt::text("mode=fps;obj=kill_all,exit"));
    plat.calls.clear();
    fps_enter();
    EXPECT_TRUE(fps_on());
    // Solids keep creation order; the player, the guard and the sphere door are left out.
    EXPECT_EQ(nums("fx_solids"), (std::vector<double>{wall, door, console, plain}));
    EXPECT_EQ(gd_count(), 1);
    EXPECT_EQ(n("fp_w"), 1);
    EXPECT_EQ(fps_mag(1), 7);
    EXPECT_EQ(fps_res(1), 21);
    EXPECT_FALSE(fps_owns(3));
    EXPECT_EQ(n("fp_kills"), 0);
    EXPECT_EQ(n("fp_start"), 12.5);
    EXPECT_EQ(n("fp_intro_t"), 4);
    EXPECT_EQ(n("fp_switch_t"), 2);
    EXPECT_EQ(n("fp_yaw"), 0.7);
    EXPECT_EQ(n(keys::indexed(keys::door_y, door)), -1);
    EXPECT_EQ(n(keys::indexed(keys::con_hp, console)), 90);
    EXPECT_EQ(n(keys::indexed(keys::con_hp, plain)), 0);
    EXPECT_EQ(texts("fp_obj"), (std::vector<std::string>{"kill_all", "exit"}));
    (void)p;
    EXPECT_EQ(plat_count("plat_capture_mouse"), 1);

    rt::put("fp_kills", 2);
    fps_leave();
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(n("fp_kills"), 2);
    EXPECT_EQ(plat_count("plat_release_mouse"), 1);
    fps_leave();  // already off: the pointer is not the mode's
    EXPECT_EQ(plat_count("plat_release_mouse"), 1);
}

}  // namespace
