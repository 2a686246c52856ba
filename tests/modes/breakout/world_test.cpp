// The native 3-D hooks against the recording platform: ball lights, the arena grid and
// rails, a breaking brick, the ball flash, the backdrop of a breakout scene.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rt/core.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;
using Calls = std::vector<std::vector<double>>;

// The finders search the recorded shape calls and drop the kind from each row, so columns 0 to 2
// are the position and columns 3 to 5 the size. They see everything since the last
// plat.calls.clear(), so tests that draw repeatedly clear first.
class WorldTest : public BrickTest {
protected:
    // The "box" shapes drawn with this half-extent triple.
    Calls boxes_sized(double sx, double sy, double sz) const {
        Calls out;
        // Sizes are compared exactly, so a caller should spell them with the same arithmetic as
        // the drawing, such as 0.8 * 0.5; a rounding difference would look like a missing shape.
        for (const auto& c : plat.calls)
            if (c.op == rt::PlatOp::shape && rt::display(c.args[0]) == "box" && rt::to_num(c.args[4]) == sx &&
                rt::to_num(c.args[5]) == sy && rt::to_num(c.args[6]) == sz) {
                std::vector<double> a;
                for (size_t k = 1; k < c.args.size(); k++) a.push_back(rt::to_num(c.args[k]));
                out.push_back(a);
            }
        return out;
    }
    // The lines run from z = -1.5 to zmax = 19.2, so half their length is 10.35.
    Calls grid_along_z() const { return boxes_sized(0.025, 0.006, (19.2 + 1.5) / 2); }
    Calls shapes(std::string_view kind) const {
        Calls out;
        for (const auto& c : plat.calls)
            if (c.op == rt::PlatOp::shape && rt::display(c.args[0]) == kind) {
                std::vector<double> a;
                for (size_t k = 1; k < c.args.size(); k++) a.push_back(rt::to_num(c.args[k]));
                out.push_back(a);
            }
        return out;
    }
};

TEST_F(WorldTest, NothingWhileTheModeIsOff) {
    start();
    ball(0, 3, 0, 5);
    // A mode value of 0.5 still counts as off. The ball and the flash are there so that a lost
    // check would show up as calls or as a changed flash.
    rt::put(keys::bk_on, 0.5);
    rt::put(keys::bk_ball_flash, 0.12);
    brick_lights();
    brick_world_native();
    EXPECT_TRUE(plat.calls.empty());
    EXPECT_EQ(rt::get(keys::bk_ball_flash), 0.12);
}

TEST_F(WorldTest, ThreeLightsForFiveBallsOrangeWithFireball) {
    start();
    // Each ball has its own x = i and z = 2 + i, so the expected rows also prove that the first
    // three balls in list order get the lights.
    for (int i = 0; i < 5; i++) ball(i, 2 + i, 0, 5);
    brick_lights();
    EXPECT_EQ(calls_of("plat_light"), (Calls{{0, -1, 2, 150, 200, 255, 2.2, 6},
                                             {1, -1, 3, 150, 200, 255, 2.2, 6},
                                             {2, -1, 4, 150, 200, 255, 2.2, 6}}));
    plat.calls.clear();
    rt::put(keys::bk_t_fire, 1);
    brick_lights();
    EXPECT_EQ(calls_of("plat_light")[0], (std::vector<double>{0, -1, 2, 255, 140, 40, 2.2, 6}));
    // Deleting index 0 each time works because the remaining balls move down the list.
    for (int i = 0; i < 5; i++) bk_ball_del(0);
    plat.calls.clear();
    brick_lights();
    EXPECT_TRUE(calls_of("plat_light").empty());
}

TEST_F(WorldTest, GridRailsAndSkyForTheDefaultField) {
    start();
    brick_world_native();
    Calls along_z = grid_along_z();
    // The spacing is 1.8, so the width of 14.4 gives eight gaps and nine lines.
    ASSERT_EQ(along_z.size(), 9u);
    EXPECT_DOUBLE_EQ(along_z.front()[0], -7.2);
    EXPECT_NEAR(along_z.back()[0], 7.2, 1e-9);
    Calls along_x = boxes_sized(7.2, 0.006, 0.025);
    // Twelve lines start at -1.5 and end at -1.5 + 11 * 1.8 = 18.3; a thirteenth at 20.1 would lie
    // beyond zmax.
    ASSERT_EQ(along_x.size(), 12u);
    EXPECT_DOUBLE_EQ(along_x.front()[2], -1.5);
    EXPECT_NEAR(along_x.back()[2], 18.3, 1e-9);
    // Rails in their own colours with no snare; the far one is their mix.
    std::vector<double> colours;
    for (const auto& c : calls_of("plat_color")) colours.push_back(c[0]);
    EXPECT_NE(std::find(colours.begin(), colours.end(), rt::c_rgb(162, 120, 227)), colours.end());
    EXPECT_EQ(colours.front(), rt::c_rgb(40, 50, 120));
    EXPECT_EQ(calls_of("plat_tm_billboard").size(), 140u + 2);  // the stage's stars and two nebulae
    EXPECT_EQ(rt::list_len(keys::st_x), 140);
}

TEST_F(WorldTest, GridStaysBoundedForHugeOrEndlessFields) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At a spacing of 1.8 the first field would need over 10^12 lines each way, and the other two
    // give no finite count at all.
    for (auto [xmin, xmax, zmax] : {std::array<double, 3>{-1e12, 1e12, 1e12}, {-inf, 7.2, 19.2}, {-7.2, 7.2, nan}}) {
        plat.calls.clear();
        bk_deco(0, 0, 0, xmin, xmax, zmax);
        size_t boxes = shapes("box").size();
        // The 3 on top of the line limit are the rails, which are drawn whatever the field's size.
        EXPECT_LE(boxes, 2000u + 3) << xmin << " " << zmax;
        if (!std::isfinite(xmin) || !std::isfinite(zmax)) {
            EXPECT_EQ(boxes, 3u);  // the rails only
        }
    }
}

TEST_F(WorldTest, BreakingBrickShrinksRisesTurnsAndWhitens) {
    brick_node(1, 10, "t=tough");
    start();
    // The kick pulse swells a brick's height, so it is held at 0 to leave only the breaking
    // animation in the sizes.
    rt::put(keys::bk_pk, 0);
    rt::list_set(keys::bk_c, 0, rt::num(rt::c_rgb(200, 0, 100)));
    rt::list_set(keys::bk_alive, 0, rt::num(0));
    // At 0.175 the animation is half way: the body has half its size, and its colour is an even
    // mix with white.
    rt::list_set(keys::bk_die, 0, rt::num(0.175));
    brick_world_native();
    Calls body = boxes_sized(0.8 * 0.5, 0.4 * 0.5, 0.4 * 0.5);
    ASSERT_EQ(body.size(), 1u);
    // Up is negative y, so the brick has risen by 0.6 from its resting centre at -0.4; 0.625 and
    // 1.25 are its turn.
    EXPECT_EQ(body[0], (std::vector<double>{1, -0.4 - 0.6, 10, 0.4, 0.2, 0.2, 0.625, 1.25, 0, 0}));
    std::vector<double> colours;
    for (const auto& c : calls_of("plat_color")) colours.push_back(c[0]);
    EXPECT_NE(std::find(colours.begin(), colours.end(), rt::c_mix(rt::c_rgb(255, 255, 255), rt::c_rgb(200, 0, 100), 0.5)),
              colours.end());
    EXPECT_TRUE(boxes_sized(0.8 * 0.9, 0.4 * 0.25, 0.01).empty());  // no kind mark while breaking

    rt::list_set(keys::bk_die, 0, rt::num(0));
    plat.calls.clear();
    brick_world_native();
    EXPECT_TRUE(boxes_sized(0.8 * 0.5, 0.4 * 0.5, 0.4 * 0.5).empty());  // gone
}

TEST_F(WorldTest, ToughBrickCracksWithDamageAndSwellsOnTheKick) {
    brick_node(0, 10, "t=tough", 0.8, 0.4);
    start();
    rt::put(keys::bk_pk, 1);
    // The first crack appears below 2.5 hit points and the second below 1.5, so 3 shows none, 2
    // shows one and 1 shows both.
    for (double hp : {3.0, 2.0, 1.0}) {
        rt::list_set(keys::bk_hp, 0, rt::num(hp));
        plat.calls.clear();
        brick_world_native();
        double h = 0.4 * 1.22;
        EXPECT_EQ(boxes_sized(0.8 * 0.5, 0.012, 0.03).size(), hp < 2.5 ? 1u : 0u) << hp;
        EXPECT_EQ(boxes_sized(0.03, 0.012, 0.4 * 0.6).size(), hp < 1.5 ? 1u : 0u) << hp;
        Calls band = boxes_sized(0.8 * 0.9, h * 0.25, 0.01);
        ASSERT_EQ(band.size(), 1u);
        // The centre sits at minus the swollen half height, 0.488, so the brick grows upwards
        // while its base stays at y = 0.
        EXPECT_DOUBLE_EQ(band[0][1], -h);
    }
}

TEST_F(WorldTest, BallFlashFadesPerDrawnFrame) {
    start();
    ball(0, 3, 0, 5);
    rt::put(keys::bk_ball_flash, 0.12);
    std::vector<double> radii;
    // Each draw takes 0.016 off the flash regardless of any time step, and the radius is 0.3 * (1
    // + 2.5 * flash). The draws see 0.12, 0.104 and so on down to 0.008 in the eighth.
    for (int f = 0; f < 9; f++) {
        plat.calls.clear();
        brick_world_native();
        Calls s = shapes("sphere");
        // The height of -0.3 picks the ball out from any other spheres in the scene.
        for (const auto& c : s)
            if (c[1] == -0.3) radii.push_back(c[3]);
    }
    ASSERT_EQ(radii.size(), 9u);
    EXPECT_NEAR(radii[0], 0.39, 1e-12);
    EXPECT_NEAR(radii[1], 0.3 * (1 + 0.104 * 2.5), 1e-12);
    EXPECT_NEAR(radii[7], 0.3 * (1 + 0.008 * 2.5), 1e-9);
    // The ninth draw must give exactly 0.3, so the flash has to stop at 0 and not leave a rounding
    // remainder or go negative.
    EXPECT_EQ(radii[8], 0.3);
}

TEST_F(WorldTest, BackdropOnlyForABreakoutSceneWithTheModeOff) {
    rt::put(keys::bk_on, 0);
    // The line count shows which field was used: 14.4 wide gives nine lines and 7.2 wide gives
    // five. The value is not trimmed, so "mode= brick" draws nothing.
    const std::pair<const char*, size_t> cases[] = {{"mode=brick", 9},
                                                    {"mode=brick;field=-3.6,3.6", 5},
                                                    {"mode= brick", 0},
                                                    {"mode=fps", 0},
                                                    {"", 0}};
    for (auto [ex, lines] : cases) {
        rt::sc_set("ex", rt::text(ex));
        plat.calls.clear();
        brick_deco_native();
        EXPECT_EQ(grid_along_z().size(), lines) << ex;
        EXPECT_EQ(shapes("torus").size(), lines ? 1u : 0u) << ex;
    }
    rt::sc_set("ex", rt::text("mode=brick"));
    // With the mode on, brick_world_native draws the arena, so the backdrop has to stay silent or
    // the two would overlap.
    rt::put(keys::bk_on, 1);
    plat.calls.clear();
    brick_deco_native();
    EXPECT_TRUE(plat.calls.empty());
}

}  // namespace
