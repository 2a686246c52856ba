// Score, popups, extra lives, debris and the loss of the last ball.
#include <cmath>

#include "modes/common/rt_world_keys.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// Checks what a score, a broken brick's debris and a lost last ball change in the game's keys and
// lists. The functions are called directly, and only the loss test starts a stage, because it
// needs a paddle and a field. Scores feed the popup lists and the extra-life threshold in the same
// call, so a case resets whichever of these it reads. The debris test depends on the order in
// which random numbers are drawn, and the loss test on which values survive a lost ball and which
// are cleared.
TEST_F(BrickTest, ScoreUsesTheComboMultiplierInWholeTens) {
    struct Case {
        double combo, points, gained;
        const char* popup;
    };
    // Points are multiplied by 1 + 0.25 per combo step, up to 16 steps, and cut down to a multiple
    // of ten: 50 * 1.25 = 62.5 gives 60, and 15 gives 10 even without a combo. The popup names the
    // factor when it is above 1.
    const Case cases[] = {{0, 50, 50, "+50"},          {1, 50, 60, "+60  x1.25"},
                          {16, 500, 2500, "+2500  x5"}, {40, 500, 2500, "+2500  x5"},
                          {0, 15, 10, "+10"},           {3, 120, 210, "+210  x1.75"}};
    for (const Case& c : cases) {
        rt::put("bk_score", 100);
        rt::put("bk_combo", c.combo);
        // The check below reads the list as one text, so it must hold a single entry.
        rt::list_clear(keys::pp_txt);
        bk_add_score(c.points, 1, 2, 0xabcdef);
        EXPECT_EQ(rt::get("bk_score", 0), 100 + c.gained) << c.combo;
        // Drops the first and last character, which enclose the entry when a list is shown as
        // text.
        EXPECT_EQ(text_of("pp_txt").substr(1, text_of("pp_txt").size() - 2), c.popup);
    }
    // These lists were not cleared between cases, so the newest entry is at the back.
    EXPECT_EQ(nums(keys::pp_x).back(), 1);
    EXPECT_EQ(nums(keys::pp_z).back(), 2);
    EXPECT_EQ(nums(keys::pp_t).back(), 0);
    EXPECT_EQ(nums(keys::pp_c).back(), 0xabcdef);
}

TEST_F(BrickTest, ExtraLifeOncePerCall) {
    struct Case {
        double score, points, lives, next;
    };
    // Reaching the threshold exactly is enough: 24950 + 50 = 25000 earns a life. The last case
    // ends at 84990, past three thresholds, and still gains one life and moves the threshold by
    // one step.
    const Case cases[] = {{24990, 50, 4, 50000}, {24950, 50, 4, 50000}, {24900, 50, 3, 25000},
                          {24990, 60000, 4, 50000}};
    for (const Case& c : cases) {
        rt::put("bk_score", c.score);
        rt::put("bk_combo", 0);
        rt::put("bk_lives", 3);
        rt::put("bk_next_life", 25000);
        rt::put("bk_msg", rt::text(""));
        bk_add_score(c.points, 0, 0, 0);
        EXPECT_EQ(rt::get("bk_lives", 0), c.lives) << c.score;
        EXPECT_EQ(rt::get("bk_next_life", 0), c.next) << c.score;
        EXPECT_EQ(text_of("bk_msg"), c.lives > 3 ? "EXTRA LIFE!" : "") << c.score;
    }
    EXPECT_EQ(rt::get("bk_msg_t", 0), 2.2);
    // Adding no points still runs the check: 84990 is above 50000, so a life follows and the
    // threshold moves to 75000.
    bk_add_score(0, 0, 0, 0);  // the next call grants the next life
    EXPECT_EQ(rt::get("bk_lives", 0), 5);
    EXPECT_EQ(rt::get("bk_next_life", 0), 75000);
}

TEST_F(BrickTest, DebrisDrawsNineNumbersEachAndKeeps111) {
    reseed();
    double r[9];
    // Takes the nine numbers in the order the game will draw them, then the seed is set again so
    // that bk_debris gets the same ones.
    for (double& v : r) v = rt::rand01();
    reseed();
    bk_debris(3, 4, 0x102030, 1);
    // In the order of db_lists: position, velocity, life, colour, size. The eighth number picks
    // the brighter colour in three cases of ten.
    const double want[9] = {3 + (r[0] - 0.5) * 1.2, -0.35 - 0.3 * r[1], 4 + (r[2] - 0.5) * 0.5,
                            (r[3] - 0.5) * 7,       -3 - 5 * r[4],      (r[5] - 0.5) * 6,
                            1 + 0.8 * r[6],         r[7] < 0.3 ? bk_bright(0x102030, 0.4) : 0x102030,
                            0.06 + 0.11 * r[8]};
    for (int k = 0; k < 9; k++) EXPECT_EQ(at(keys::db_lists[k], 0), want[k]) << keys::db_lists[k];

    bk_debris(0, 0, 0, 0);
    bk_debris(0, 0, 0, -2);
    EXPECT_EQ(rt::list_len(keys::db_x), 1);
    // 1 + 110 makes 111, which is exactly the limit, so nothing is dropped yet.
    bk_debris(0, 0, 0, 110);
    rt::list_set(keys::db_l, 9, rt::num(-5));  // mark the tenth oldest
    // Nine more would make 120, so the nine oldest go and the marked piece moves from index 9 to
    // the front.
    bk_debris(0, 0, 0, 9);
    EXPECT_EQ(rt::list_len(keys::db_x), 111);
    EXPECT_EQ(at(keys::db_l, 0), -5);
    // The lists must be trimmed together, or the indices would no longer describe the same piece.
    for (std::string_view list : keys::db_lists) EXPECT_EQ(rt::list_len(list), 111);
}

TEST_F(BrickTest, LosingTheLastBall) {
    start();
    rt::put("bk_lives", 3);
    // These values differ from what the loss sets, so a reset that did not happen would show.
    rt::put("bk_speed", 16);
    rt::put("bk_barrier", 1);
    rt::put("bk_combo", 6);
    for (const char* k : {"bk_t_expand", "bk_t_laser", "bk_t_slow", "bk_t_fire", "bk_t_catch", "bk_t_shrink"})
        rt::put(k, 4);
    bk_spawn_pu(0, 5, 2);
    bk_lose_life(-9, -2);
    EXPECT_EQ(rt::get("bk_lives", 0), 2);
    EXPECT_EQ(text_of("bk_msg"), "BALL LOST");
    EXPECT_EQ(rt::get("bk_msg_t", 0), 2.2);
    EXPECT_EQ(text_of("bk_state"), "lost");
    EXPECT_EQ(rt::get("bk_shake", 0), 0.7);
    EXPECT_EQ(rt::get("bk_flash", 0), 0.6);
    for (const char* k : {"bk_t_expand", "bk_t_laser", "bk_t_slow", "bk_t_fire", "bk_t_catch", "bk_t_shrink"})
        EXPECT_EQ(rt::get(k, -1), 0) << k;
    EXPECT_EQ(rt::get("bk_speed", 0), 10);
    EXPECT_EQ(rt::list_len(keys::pu_x), 0);
    // The shield and the combo outlast the lost ball, unlike the timers and the falling capsules.
    EXPECT_EQ(rt::get("bk_barrier", 0), 1);
    EXPECT_EQ(rt::get("bk_combo", 0), 6);
    auto bursts = calls_of("plat_pfx_burst");
    ASSERT_EQ(bursts.size(), 3u);  // its own, then the large firework's two
    // The ball left at -9, outside the field, so the effect is pulled in to -6.2.
    EXPECT_DOUBLE_EQ(bursts[0][0], -6.2);
    EXPECT_EQ(bursts[0][2], 0.6);
    EXPECT_EQ(bursts[0][3], 90);
    EXPECT_EQ(bursts[0][8], bk_bright(255 * 65536 + 90 * 256 + 140, 0.55));
    EXPECT_EQ(at(modes::keys::fl_i, 0), 7);
    EXPECT_EQ(at(modes::keys::fl_y, 0), -1.85);

    // With one life left the count reaches zero and the message changes.
    rt::put("bk_lives", 1);
    bk_lose_life(0, 0);
    EXPECT_EQ(rt::get("bk_lives", -1), 0);
    EXPECT_EQ(text_of("bk_msg"), "GAME OVER");
}

}  // namespace
