// Brick hits by kind, drops, and the blast queue stepped frame by frame.
#include <cmath>

#include "modes/common/rt_world_keys.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

class Hits : public BrickTest {
protected:
    Hits() { start(); }
    // Frames of the brick step until the queue is empty; how many it took.
    static int frames_until_blasts_done(double dt, int most = 100) {
        for (int f = 1; f <= most; f++) {
            bk_bricks_step(dt);
            if (rt::list_len(keys::ex_t) == 0) return f;
        }
        return -1;
    }
};

TEST_F(Hits, KindsCrackClankOrBreak) {
    with_audio();
    double dead = add_brick(0, 10);
    rt::list_set(keys::bk_alive, dead, rt::num(0));
    bk_hit_brick(dead, 0, 10, 1);
    EXPECT_EQ(at(keys::bk_fl, dead), 0);
    EXPECT_TRUE(plat.calls.empty());

    double steel = add_brick(2, 10, 2);
    bk_hit_brick(steel, 2, 9.6, 0);
    EXPECT_EQ(at(keys::bk_fl, steel), 0.14);
    EXPECT_EQ(at(keys::bk_hp, steel), 1);
    EXPECT_EQ(rt::get("bk_combo", -1), 0);
    EXPECT_EQ(rt::get("bk_score", -1), 0);
    EXPECT_EQ(sound_names(), (std::vector<std::string>{"clank"}));
    bk_hit_brick(steel, 2, 9.6, 1);
    EXPECT_EQ(at(keys::bk_alive, steel), 0);
    EXPECT_EQ(rt::get("bk_score", 0), 250);  // 200 at the multiplier of combo 1
    EXPECT_EQ(rt::get("bk_combo", 0), 1);

    double tough = add_brick(-3, 12, 1, 3);
    for (int hit = 1; hit <= 2; hit++) {
        double debris = rt::list_len(keys::db_x);
        bk_hit_brick(tough, -3, 11.6, 0);
        EXPECT_EQ(at(keys::bk_hp, tough), 3 - hit);
        EXPECT_EQ(at(keys::bk_alive, tough), 1);
        EXPECT_EQ(rt::list_len(keys::db_x), debris + 3);
        EXPECT_EQ(rt::get("bk_combo", 0), 1);  // cracks keep the combo
    }
    plat.calls.clear();
    double debris = rt::list_len(keys::db_x);
    bk_hit_brick(tough, -3, 11.6, 0);
    EXPECT_EQ(at(keys::bk_alive, tough), 0);
    EXPECT_EQ(at(keys::bk_die, tough), 0.35);
    EXPECT_EQ(rt::list_len(keys::db_x), debris + 9);
    EXPECT_EQ(rt::get("bk_combo", 0), 2);
    EXPECT_EQ(sound_names()[0], "bell");  // the chime, then the shatter
    EXPECT_EQ(sound_names()[1], "shatter");

    double big = add_brick(5, 14, 0, 150);
    bk_hit_brick(big, 5, 14, 1);
    EXPECT_EQ(at(keys::bk_hp, big), 51);
    EXPECT_EQ(at(keys::bk_alive, big), 1);
    bk_hit_brick(big, 5, 14, 1);
    EXPECT_EQ(at(keys::bk_alive, big), 0);

    double crystal = add_brick(0, 16, 4);
    debris = rt::list_len(keys::db_x);
    bk_hit_brick(crystal, 0, 16, 0);
    EXPECT_EQ(rt::list_len(keys::db_x), debris + 14);
    EXPECT_EQ(sounds().back().name, "drop");
    EXPECT_EQ(rt::list_len(keys::pu_k), 1);  // a crystal always drops
}

TEST_F(Hits, DropsFixedOrByChance) {
    double b = add_brick(1, 8);
    rt::list_set(keys::bk_drop, b, rt::num(5));
    bk_hit_brick(b, 1, 8, 0);
    EXPECT_EQ(nums(keys::pu_k), (std::vector<double>{5}));
    EXPECT_EQ(nums(keys::pu_x), (std::vector<double>{1}));
    EXPECT_EQ(nums(keys::pu_z), (std::vector<double>{8}));
    EXPECT_EQ(nums(keys::pu_t), (std::vector<double>{0}));

    // The random kind: r < 0.04 extra life, < 0.12 shrink, else a second draw for 0..6.
    for (int k = 0; k < 200; k++) {
        reseed();
        for (int skip = 0; skip < k; skip++) rt::rand01();
        double r = rt::rand01(), r2 = rt::rand01();
        double want = r < 0.04 ? 7 : r < 0.12 ? 8 : std::floor(r2 * 6.99);
        reseed();
        for (int skip = 0; skip < k; skip++) rt::rand01();
        EXPECT_EQ(bk_random_pu(), want);
    }
}

TEST_F(Hits, BombQueuesNeighboursAndTheChainSpreads) {
    double bomb = add_brick(0, 10, 3);
    double steel = add_brick(1, 10, 2);
    double edge = add_brick(0, 12.5);
    double bomb2 = add_brick(-1, 10, 3);
    double far = add_brick(-3, 10);  // 2 from the second bomb, 3 from the first
    bk_hit_brick(bomb, 0, 10, 0);
    EXPECT_EQ(rt::get("bk_shake", 0), 0.5);
    EXPECT_EQ(rt::get("bk_flash", 0), 0.5);
    EXPECT_EQ(nums(keys::ex_i), (std::vector<double>{steel, bomb2}));
    EXPECT_EQ(nums(keys::ex_t), (std::vector<double>{0.12, 0.12}));
    (void)edge;

    double score = rt::get("bk_score", 0);
    const double dt = 0.033;
    for (int f = 0; f < 3; f++) bk_bricks_step(dt);
    EXPECT_EQ(at(keys::bk_alive, steel), 1);  // 0.12 - 3 dt is still above 0
    bk_bricks_step(dt);
    EXPECT_EQ(at(keys::bk_alive, steel), 0);
    EXPECT_EQ(at(keys::bk_alive, bomb2), 0);
    // Struck from the last entry down: the second bomb first (combo 2), then steel (3).
    EXPECT_EQ(rt::get("bk_score", 0), score + 150 * 1.5 + 200 * 1.75 - 5);
    // The second bomb queued what still stood around it: steel (struck later in that
    // frame, so its entry will only show sparks) and the far brick; not the first bomb.
    EXPECT_EQ(nums(keys::ex_i), (std::vector<double>{steel, far}));
    EXPECT_NEAR(at(keys::ex_t, 1), 0.09 + 0.03 * 2, 1e-12);
    EXPECT_EQ(frames_until_blasts_done(dt), 5);
    EXPECT_EQ(at(keys::bk_alive, far), 0);
    EXPECT_EQ(at(keys::bk_alive, edge), 1);  // exactly 2.5 away: not queued
    EXPECT_EQ(bk_breakable_left(), 1);
}

TEST_F(Hits, BlastOnABrokenBrickOnlyShowsItself) {
    double b = add_brick(2, 9, 0, 1);
    rt::list_push(keys::ex_i, rt::num(b));
    rt::list_push(keys::ex_t, rt::num(0.05));
    bk_hit_brick(b, 2, 9, 0);
    double score = rt::get("bk_score", 0);
    plat.calls.clear();
    bk_bricks_step(0.05);
    EXPECT_EQ(rt::list_len(keys::ex_i), 0);
    EXPECT_EQ(rt::get("bk_score", 0), score);
    auto bursts = calls_of("plat_pfx_burst");
    ASSERT_EQ(bursts.size(), 2u);  // the blast's sparks and the small firework
    EXPECT_EQ(bursts[0][3], 26);
    EXPECT_EQ(bursts[1][3], 8);
    EXPECT_EQ(at(modes::keys::fl_r, rt::list_len(modes::keys::fl_r) - 1), 7);
}

TEST_F(Hits, SlidingTimersAndBreakableCount) {
    double slider = add_brick(1, 10);
    rt::list_set(keys::bk_slide, slider, rt::num(1.5));
    double still = add_brick(4, 10);
    rt::list_set(keys::bk_slide, still, rt::num(-1));
    rt::list_set(keys::bk_fl, still, rt::num(0.02));
    for (double t : {0.0, 0.5, 2.0}) {
        rt::put(rt::keys::game_t, t);
        bk_bricks_step(0.03);
        EXPECT_DOUBLE_EQ(at(keys::bk_x, slider), 1 + std::sin(0.9 * t + 10) * 1.5) << t;
        EXPECT_EQ(at(keys::bk_x, still), 4);
    }
    EXPECT_EQ(at(keys::bk_fl, still), 0);
    bk_hit_brick(slider, 0, 0, 1);
    double x = at(keys::bk_x, slider);
    rt::put(rt::keys::game_t, 7);
    for (int f = 0; f < 20; f++) bk_bricks_step(0.03);
    EXPECT_EQ(at(keys::bk_x, slider), x);
    EXPECT_EQ(at(keys::bk_die, slider), 0);
    add_brick(0, 5, 2);
    rt::list_set(keys::bk_alive, still, rt::num(0));
    EXPECT_EQ(bk_breakable_left(), 0);  // only steel stands
}

}  // namespace
