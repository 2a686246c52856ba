// Guards fighting: hit zones, hits on guards, and a guard's fire at the player.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/core.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

class Fight : public WorldTest {
protected:
    static double g(double i, std::string_view column) { return rt::to_num(gget(i, column)); }
    // Moves the random sequence on until its next draw is below p (or not), so a roll
    // comes out as the test needs.
    void next_roll(bool below, double p) {
        for (;;) {
            uint64_t keep = ctx_.rand_state;
            double r = rand_next();
            if ((r < p) == below) {
                ctx_.rand_state = keep;
                return;
            }
        }
    }
    void one_guard(std::string_view options = "", double ry = 0) {
        guard(0, 0, ry, options);
        fx_solids_build();
        gd_reset();
    }
};

TEST_F(Fight, HitZones) {
    one_guard();
    const struct {
        const char* what;
        double o[3], d[3];
        double dist, zone;
    } cases[] = {
        {"head", {0, -1.63, -5}, {0, 0, 1}, 4.85, 0},
        {"body", {0, -1.2, -5}, {0, 0, 1}, 4.76, 1},
        {"legs", {0, -0.5, -5}, {0, 0, 1}, 4.8, 2},
        {"over the head", {0, -1.9, -5}, {0, 0, 1}, -1, 0},
        {"inside the body along x", {0.1, -1.2, 0}, {1, 0, 0}, 0, 1},
        {"up into a head 0.03 away", {0, -1.45, 0}, {0, -1, 0}, 0.03, 0},
        {"up into a head 0.08 away", {0, -1.40, 0}, {0, -1, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        GuardRay r = gd_ray(0, c.o[0], c.o[1], c.o[2], c.d[0], c.d[1], c.d[2]);
        EXPECT_NEAR(r.dist, c.dist, 1e-9) << c.what;
        EXPECT_EQ(r.zone, c.zone) << c.what;
    }
    gset(0, "st", 2);
    GuardRay r = gd_ray(0, 0, -1.2, -5, 0, 0, 1);
    EXPECT_EQ(r.dist, -1);
    EXPECT_EQ(r.zone, 0);
}

TEST_F(Fight, DamageByZoneAndTheKill) {
    rt::put(keys::fp_x, 7);
    rt::put(keys::fp_z, -2);
    const struct {
        double hp, zone, dmg, left;
        bool dies;
    } cases[] = {
        {100, 0, 20, 0, true}, {130, 0, 20, 30, false}, {100, 0, 25, -25, true},
        {100, 2, 20, 87, false}, {100, 1, 20, 80, false},
    };
    for (const auto& c : cases) {
        rt::put(keys::fp_kills, 0);
        rt::put(keys::fp_heads, 0);
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        fx_reset();
        one_guard();
        gset(0, "hp", c.hp);
        gset(0, "aim", 0.1);
        EXPECT_EQ(gd_hit(0, c.zone, c.dmg, 0, 0, 1), c.dies ? 1 : 0);
        EXPECT_NEAR(g(0, "hp"), c.left, 1e-12);
        EXPECT_EQ(g(0, "hz"), c.zone);
        EXPECT_EQ(g(0, "lx"), 7);
        EXPECT_EQ(g(0, "lz"), -2);
        EXPECT_EQ(rt::list_len(keys::pt_x), 7);  // the blood burst, hit or kill
        EXPECT_EQ(rt::get(keys::fp_kills), c.dies ? 1 : 0);
        EXPECT_EQ(rt::get(keys::fp_heads), c.dies && c.zone == 0 ? 1 : 0);
        if (c.dies) {
            EXPECT_EQ(g(0, "st"), 2);
            EXPECT_EQ(rt::display(gget(0, "an")), "die");
            EXPECT_EQ(g(0, "ht"), 0);
        } else {
            EXPECT_EQ(g(0, "st"), 1);
            EXPECT_EQ(g(0, "ht"), 0.32);
            EXPECT_EQ(g(0, "aim"), 0.35);
        }
    }
    // A dead guard takes nothing more.
    gset(0, "st", 2);
    EXPECT_EQ(gd_hit(0, 0, 100, 0, 0, 1), 0);
    EXPECT_EQ(g(0, "hp"), 80);
    EXPECT_EQ(rt::list_len(keys::pt_x), 7);
}

TEST_F(Fight, FallDirection) {
    // Shots along +z at guards facing +z (struck from behind) or -z (from the front).
    const struct {
        double zone, yaw, df;
    } fixed[] = {{2, 0, -1}, {2, 3.14159, -1}, {0, 0, -1}, {0, 3.14159, 1}};
    for (const auto& c : fixed) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        one_guard("", c.yaw);
        gd_hit(0, c.zone, 1000, 0, 0, 1);
        EXPECT_EQ(g(0, "df"), c.df) << c.zone << " " << c.yaw;
    }
    // A body kill crumples in place about a third of the time: the roll comes after
    // the 35 draws of the blood burst (nothing behind, so no decal size).
    int crumples = 0;
    for (int k = 0; k < 12; k++) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        one_guard("", 3.14159);
        uint64_t start = ctx_.rand_state;
        for (int n = 0; n < 35; n++) rand_next();
        double r = rand_next();
        ctx_.rand_state = start;
        gd_hit(0, 1, 1000, 0, 0, 1);
        EXPECT_EQ(g(0, "df"), r < 0.35 ? 0 : 1);
        crumples += g(0, "df") == 0;
    }
    EXPECT_GT(crumples, 0);
    EXPECT_LT(crumples, 12);
}

TEST_F(Fight, BloodMarksTheSurfaceBehindWithin3_5) {
    box(0, -1.5, 3, 3, 1.5, 0.1);  // a wall 2.9 behind the guard along +z
    one_guard();
    gd_hit(0, 1, 10, 0, 0, 1);
    ASSERT_EQ(rt::list_len(keys::dc_x), 1);
    EXPECT_EQ(rt::to_num(rt::list_get(keys::dc_k, 0)), 1);
    EXPECT_EQ(rt::to_num(rt::list_get(keys::dc_f, 0)), 4);
    EXPECT_NEAR(rt::to_num(rt::list_get(keys::dc_z, 0)), 2.9 - 0.012, 1e-12);
    EXPECT_NEAR(rt::to_num(rt::list_get(keys::dc_y, 0)), -1.2, 1e-12);
    gd_hit(0, 1, 10, 0, 0, -1);  // nothing within 3.5 the other way
    EXPECT_EQ(rt::list_len(keys::dc_x), 1);
    EXPECT_EQ(rt::list_len(keys::pt_x), 14);
}

TEST_F(Fight, CooldownsAndBursts) {
    struct Case {
        const char* weapon;
        double difficulty;
        std::vector<double> cds;  // after shots 1, 2, ...
    };
    const Case cases[] = {
        {"weapon=2", 1, {0.13, 0.13, 0.13, 0.13, 0.13, 1.03, 0.13, 0.13, 0.13, 0.13, 0.13, 1.03}},
        {"weapon=3", 2, {0.17 * 0.72, 0.17 * 0.72, 0.17 * 0.72, 0.17 * 0.72, 0.17 * 0.72, 0.17 * 0.72 + 0.9}},
        {"weapon=1", 0, {1.19, 1.19, 1.19, 1.19, 1.19, 1.19, 1.19}},
        {"weapon=1", 2, {0.504}},
        {"weapon=4", 1, {1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}},
    };
    for (const Case& c : cases) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        rt::put(keys::gv_difficulty, c.difficulty);
        one_guard(c.weapon);
        for (size_t s = 0; s < c.cds.size(); s++) {
            gd_fire(0, 0, 0, 30, -1.6, 30);
            EXPECT_NEAR(g(0, "cd"), c.cds[s], 1e-12) << c.weapon << " shot " << s + 1;
        }
        EXPECT_EQ(g(0, "shots"), c.cds.size());
        EXPECT_EQ(g(0, "fl"), 0.06);
    }
}

TEST_F(Fight, HitChance) {
    const struct {
        double difficulty, weapon, dist, speed, p;
    } cases[] = {
        {2, 1, 5, 0, 0.42},          {2, 1, 5, 1, 0.294},        {2, 1, 5.5, 0, 0.42},
        {1, 1, 24.86, 0, 0.28 * 0.12}, {1, 1, 40, 0, 0.28 * 0.12}, {0, 3, 11, 0, 0.16 * 0.75},
        {1, 4, 16, 0, 0},            {1, 4, 20, 0, 0},           {1, 4, 1, 0, 0.28 * 1 * 1.4},
        {1, 4, 3, 0, 0.28 * 1 * 1.3},
    };
    for (const auto& c : cases) {
        rt::put(keys::gv_difficulty, c.difficulty);
        rt::put(keys::fp_speed, c.speed);
        EXPECT_NEAR(gd_hit_chance(c.weapon, c.dist), c.p, 1e-12) << c.weapon << " at " << c.dist;
    }
}

TEST_F(Fight, ShotHitsThePlayerOrMarksWhatItStrikes) {
    rt::put(keys::gv_difficulty, 2);
    one_guard("weapon=4");
    rt::put(keys::fp_armor, 10);
    next_roll(true, gd_hit_chance(4, 2));
    gd_fire(0, 0, 0, 2, -1.6, 2);
    EXPECT_NEAR(rt::get(keys::fp_hp), 77, 1e-12);  // 33: the armour takes 10, health 23
    EXPECT_EQ(rt::get(keys::fp_armor), 0);
    EXPECT_EQ(rt::list_len(keys::dc_x), 0);  // a hit leaves no mark of its own
    ASSERT_EQ(rt::list_len(keys::fl_x), 1);
    Vec3 m = gd_muzzle(0);
    EXPECT_EQ(nums(keys::fl_x)[0], m.x);
    EXPECT_EQ(nums(keys::fl_c)[0], rt::c_rgb(255, 190, 90));
    EXPECT_EQ(nums(keys::fl_l)[0], 0.06);

    // A miss at a player whose eye is low: every aim point lies below the muzzle, so
    // the ray meets the floor. Draws: roll, three aim offsets, decal size, 3 x 5 sparks.
    next_roll(false, gd_hit_chance(4, 2));
    uint64_t start = ctx_.rand_state;
    for (int n = 0; n < 4; n++) rand_next();
    double size = 0.035 + rand_next() * 0.015;
    for (int n = 0; n < 15; n++) rand_next();
    double after = rand_next();
    ctx_.rand_state = start;
    gd_fire(0, 0, 0, 2, 0, 2);
    EXPECT_EQ(rand_next(), after);
    ASSERT_EQ(rt::list_len(keys::dc_x), 1);
    EXPECT_EQ(nums(keys::dc_f)[0], 2);
    EXPECT_EQ(nums(keys::dc_k)[0], 0);
    EXPECT_NEAR(nums(keys::dc_y)[0], -0.012, 1e-12);
    EXPECT_EQ(nums(keys::dc_s)[0], size);
    EXPECT_EQ(nums(keys::pt_k), (std::vector<double>{1, 1, 1}));
    EXPECT_NEAR(rt::get(keys::fp_hp), 77, 1e-12);

    // The player dead: a hit changes only the guard's own columns.
    rt::put(keys::fp_dead, 1);
    next_roll(true, gd_hit_chance(4, 2));
    gd_fire(0, 0, 0, 2, -1.6, 2);
    EXPECT_NEAR(rt::get(keys::fp_hp), 77, 1e-12);
    EXPECT_EQ(g(0, "shots"), 3);
}

}  // namespace
