// Stage start: bricks from the scene, the paddle, options, the run across stages,
// the first ball, the stars and the platform calls.
#include <cmath>

#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// Enters the mode on hand-made scenes and checks the lists and keys that brick_enter fills. Bricks
// and the paddle come from scene nodes, and the settings from the scene's option text. Score,
// lives and the next extra-life threshold belong to the run and are kept on the next entry, while
// the rest of the stage is built anew. Entering draws random numbers first for the ball's offset
// and then for the stars, so tests that predict them must draw in that order. The last test fixes
// the order of the platform calls.
TEST_F(BrickTest, BricksTakeTheirKindHitPointsDropAndRow) {
    brick_node(1, 10, "t=tough");
    // A given hp replaces the kind's own value, which for tough is 3.
    brick_node(2, 11, "t=tough;hp=5");
    brick_node(3, 12, "t=steel");
    // The first t counts, so this is a bomb, and the upper-case drop letter is understood.
    brick_node(4, 13, "t=bomb;t=gold;drop=M");
    // A lower-case drop letter is not recognised and gives -1, the same as having no drop.
    brick_node(5, 14, "drop=m;slide=1.5;row=3");
    // Names are case-sensitive, so Gold falls back to kind 0, and an hp that is not a number
    // becomes 0.
    brick_node(6, 15, "t=Gold;hp=x;drop=5", 0.8, 0.4, "brick", "sphere");  // any node kind
    brick_node(7, 16, "t=tough", 0.8, 0.4, "Brick");                       // not a brick
    brick_node(8, 17, "", 0.8, 0.4, "wall");
    rt::nd_set(0, "col", rt::num(0xff0000));
    brick_enter();
    // Six entries from eight nodes: the ones tagged Brick and wall are left out, and the rest keep
    // the scene's order.
    EXPECT_EQ(nums(keys::bk_t), (std::vector<double>{1, 1, 2, 3, 0, 0}));
    EXPECT_EQ(nums(keys::bk_hp), (std::vector<double>{3, 5, 1, 1, 1, 0}));
    EXPECT_EQ(nums(keys::bk_hp0), nums(keys::bk_hp));
    EXPECT_EQ(nums(keys::bk_drop), (std::vector<double>{-1, -1, -1, 1, -1, -1}));
    EXPECT_EQ(nums(keys::bk_slide), (std::vector<double>{0, 0, 0, 0, 1.5, 0}));
    EXPECT_EQ(nums(keys::bk_row), (std::vector<double>{0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(nums(keys::bk_x), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(nums(keys::bk_x0), nums(keys::bk_x));
    EXPECT_EQ(nums(keys::bk_z), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(at(keys::bk_hw, 0), 0.8);
    EXPECT_EQ(at(keys::bk_hd, 0), 0.4);
    EXPECT_EQ(at(keys::bk_hh, 0), 0.4);
    EXPECT_EQ(at(keys::bk_c, 0), 0xff0000);
    EXPECT_EQ(nums(keys::bk_alive), (std::vector<double>(6, 1)));
    EXPECT_EQ(nums(keys::bk_fl), (std::vector<double>(6, 0)));
    // Steel is not counted, which leaves five of the six.
    EXPECT_EQ(bk_breakable_left(), 5);
}

TEST_F(BrickTest, OptionsArenaPaddleAndFirstBall) {
    rt::sc_set("name", rt::text("Level Nine"));
    // Two paddles are placed; the first one found supplies the position, z = 1.5.
    brick_node(0, 1.5, "", 1.3, 0.2, "paddle");
    brick_node(0, 3, "", 1.3, 0.2, "paddle");
    reseed();
    // The offset is the first random number that entering draws, and it lies within 0.3 of the
    // paddle's centre.
    double offset = (rt::rand01() - 0.5) * 0.6;
    reseed();
    // With two numbers for the field, the far wall keeps its default of 19.2. There is no title
    // option, so the scene's name is used.
    rt::sc_set("ex", rt::text("field=-5,5;stage=4;speed=12;mode=brick"));
    brick_enter();
    EXPECT_EQ(rt::get("bk_xmin", 0), -5);
    EXPECT_EQ(rt::get("bk_xmax", 0), 5);
    EXPECT_EQ(rt::get("bk_zmax", 0), 19.2);
    EXPECT_EQ(rt::get("bk_stage", 0), 4);
    EXPECT_EQ(text_of("bk_title"), "Level Nine");
    EXPECT_EQ(rt::get("bk_base_speed", 0), 12);
    EXPECT_EQ(rt::get("bk_speed", 0), 12);
    EXPECT_EQ(rt::get("bk_pz", 0), 1.5);
    EXPECT_EQ(rt::get("bk_pw", 0), 1.3);
    EXPECT_EQ(text_of("bk_state"), "intro");
    EXPECT_EQ(rt::list_len(keys::bk_x), 0);  // paddles are no bricks
    EXPECT_EQ(nums(keys::bl_z), (std::vector<double>{1.5 + 0.7}));
    EXPECT_EQ(nums(keys::bl_x), (std::vector<double>{0}));
    EXPECT_EQ(nums(keys::bl_stuck), (std::vector<double>{1}));
    EXPECT_EQ(nums(keys::bl_off), (std::vector<double>{offset}));
    EXPECT_EQ(rt::list_len(keys::st_x), 140);

    // The single number becomes the left wall and the right one falls back to 7.2. A stage that is
    // not a number gives 0, and the speed returns to 10 because the earlier 12 is not carried
    // over.
    rt::sc_set("ex", rt::text("field=,,3;title=Go;stage=x"));
    brick_enter();
    EXPECT_EQ(rt::get("bk_xmin", 0), 3);  // empty pieces are skipped, later numbers move up
    EXPECT_EQ(rt::get("bk_xmax", 0), 7.2);
    EXPECT_EQ(text_of("bk_title"), "Go");
    EXPECT_EQ(rt::get("bk_stage", -1), 0);
    EXPECT_EQ(rt::get("bk_base_speed", 0), 10);
}

TEST_F(BrickTest, StarsDrawSixNumbersEachInOrder) {
    reseed();
    // This draw must be used up first, or the star numbers below would all be shifted by one.
    rt::rand01();  // the first ball's offset
    // Angle and distance come first, then one number each for y, z, size and colour. The
    // comparisons are exact, so the formulas must match the game's too.
    double a = rt::rand01() * 6.283, d = 40 + rt::rand01() * 60;
    double y = -6 - rt::rand01() * 50;
    double z = 30 + std::sin(a) * d * 0.5 + rt::rand01() * 40;
    double s = 0.25 + rt::rand01() * 0.9;
    // The factor of 3.99 keeps the result between 0 and 3, a valid index for the four colours.
    double c = std::floor(rt::rand01() * 3.99);
    reseed();
    brick_enter();
    EXPECT_EQ(at(keys::st_x, 0), std::cos(a) * d);
    EXPECT_EQ(at(keys::st_y, 0), y);
    EXPECT_EQ(at(keys::st_z, 0), z);
    EXPECT_EQ(at(keys::st_s, 0), s);
    const double colours[4] = {0xffffff, 170 * 65536 + 200 * 256 + 255, 255 * 65536 + 200 * 256 + 240,
                               255 * 65536 + 240 * 256 + 190};
    EXPECT_EQ(at(keys::st_c, 0), colours[static_cast<int>(c)]);
    for (double v : nums(keys::st_c)) EXPECT_TRUE(v == colours[0] || v == colours[1] || v == colours[2] || v == colours[3]);
}

TEST_F(BrickTest, RunCarriesAcrossStagesUntilNewrun) {
    brick_enter();
    EXPECT_EQ(rt::get("bk_run", 0), 1);
    EXPECT_EQ(rt::get("bk_lives", 0), 3);
    EXPECT_EQ(rt::get("bk_next_life", 0), 25000);
    // Every value set here differs from that of a fresh stage, so the checks can tell what was
    // kept from what was reset.
    rt::put("bk_score", 4200);
    rt::put("bk_lives", 1);
    rt::put("bk_next_life", 50000);
    rt::put("bk_combo", 5);
    rt::put("bk_t_fire", 3);
    rt::put("bk_barrier", 1);
    rt::put("bk_speed", 15);
    rt::put("bk_state", rt::text("clear"));
    // Leftovers of the old stage, there to show that entering clears them and leaving does not.
    rt::list_push(keys::pu_x, rt::num(1));
    rt::list_push(keys::ex_i, rt::num(1));
    brick_leave();
    EXPECT_FALSE(brick_on());
    EXPECT_EQ(rt::list_len(keys::pu_x), 1);  // leaving keeps everything

    brick_enter();  // the next stage of the same run
    EXPECT_TRUE(brick_on());
    EXPECT_EQ(rt::get("bk_score", 0), 4200);
    EXPECT_EQ(rt::get("bk_lives", 0), 1);
    // The threshold has to travel with the score; back at 25000 it could pay out the same extra
    // life again.
    EXPECT_EQ(rt::get("bk_next_life", 0), 50000);
    for (const char* k : {"bk_combo", "bk_t_fire", "bk_barrier"}) EXPECT_EQ(rt::get(k, -1), 0) << k;
    EXPECT_EQ(rt::get("bk_speed", 0), 10);
    EXPECT_EQ(text_of("bk_state"), "intro");
    EXPECT_EQ(rt::list_len(keys::pu_x), 0);
    EXPECT_EQ(rt::list_len(keys::ex_i), 0);
    EXPECT_EQ(rt::list_len(keys::st_x), 140);
    EXPECT_EQ(rt::list_len(keys::bl_x), 1);

    // The request is used up by the next entry: it resets score, lives and threshold and is set
    // back to 0, so the stage after that carries on with the run.
    rt::put("gv_newrun", 1);
    brick_enter();
    EXPECT_EQ(rt::get("bk_score", -1), 0);
    EXPECT_EQ(rt::get("bk_lives", 0), 3);
    EXPECT_EQ(rt::get("bk_next_life", 0), 25000);
    EXPECT_EQ(rt::get("gv_newrun", -1), 0);
    EXPECT_EQ(rt::get("bk_run", 0), 1);
}

TEST_F(BrickTest, PlatformCallsHighScoreAndSamples) {
    // The spaces around the number show that the stored high score is read despite them.
    plat.answers[rt::PlatOp::read] = rt::text(" 31337 ");
    plat.answers[rt::PlatOp::has_audio] = rt::boolean(true);
    plat.answers[rt::PlatOp::sample_load] = rt::num(4);
    rt::put("proj_root", rt::text("/games/bricks"));
    brick_enter();
    EXPECT_EQ(rt::get("bk_hi", 0), 31337);
    std::vector<std::string> order;
    for (const auto& c : plat.calls)
        if (c.name != "plat_has_audio") order.push_back(c.name);
    // 22 sample loads, followed by the four other calls in a fixed order.
    ASSERT_EQ(order.size(), 22u + 4);
    EXPECT_EQ(order[0], "plat_sample_load");
    EXPECT_EQ(rt::display(plat.calls[1].args[0]), "/games/bricks/assets/sfx/bell.wav");
    EXPECT_EQ(order[22], "plat_pfx_max");
    EXPECT_EQ(order[23], "plat_read");
    EXPECT_EQ(order[24], "plat_post");
    EXPECT_EQ(order[25], "plat_capture_mouse");
    EXPECT_EQ(calls_of("plat_pfx_max")[0], (std::vector<double>{4000}));
    EXPECT_EQ(calls_of("plat_post")[0], (std::vector<double>{1, 1, 1.3, 10 * 65536 + 8 * 256 + 24, 0.45}));
    // The platform double answers each load with 4, so this shows that the returned handle is what
    // gets stored.
    EXPECT_EQ(rt::get("bk_sfx_stick", -1), 4);
    EXPECT_EQ(rt::get("bk_sfx_loaded", 0), 1);
    for (const auto& c : plat.calls) {
        if (c.op == rt::PlatOp::read) {
            EXPECT_EQ(rt::display(c.args[0]), "/games/bricks/hiscore.txt");
        }
    }

    plat.calls.clear();
    // The audio answers are still in place, so it is the remembered bk_sfx_loaded that keeps the
    // samples from loading again.
    brick_enter();  // samples load once
    EXPECT_TRUE(calls_of("plat_sample_load").empty());
}

}  // namespace
