// The native drawing calls: level of detail, the hero's squash, blink, flashing, feet
// and tongue, fruit and puffs, culling around the camera, the egg train and the
// animations of egg blocks and springs, and the drawing order.
#include <cmath>

#include "rt/core.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;
using Calls = std::vector<std::vector<double>>;

// Records what the drawing code sends to the platform and checks it by position in the argument
// lists. With no player node the hero stands at (0, -2), which the expected coordinates build on;
// y grows downwards.
class StoryWorldTest : public StoryTest {
protected:
    // Native drawing is switched on before the page starts, and the camera is put at x 0 so that
    // objects near the origin fall inside the culling range.
    void SetUp() override {
        plat.draw_natively();
        play();
        rt::put(k::sy_cam_x, 0);
    }
    // Each row is x, y, z, the radii rx, ry, rz, then segments and rings, so b[n][3] is a width
    // and b[n][6] a level of detail.
    Calls balls() const { return calls_of("plat_sphere_lod"); }
    // The names of the calls in order, without the colour calls.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& c : plat.calls)
            if (c.name != "plat_color") out.push_back(c.name);
        return out;
    }
};

TEST_F(StoryWorldTest, BallDetailFollowsTheLargestRadius) {
    struct Case {
        double rx, ry, rz, segments, rings;
    } cases[] = {{0.15, 0.1, 0.1, 8, 5}, {0.16, 0.1, 0.1, 12, 8}, {0.1, 0.59, 0.1, 12, 8}, {0.6, 0.1, 0.1, 16, 10},
                 {0.1, 0.1, -2, 8, 5}};
    for (const Case& c : cases) {
        plat.calls.clear();
        sy_ball(0x123456, 1, 2, 3, c.rx, c.ry, c.rz);
        EXPECT_EQ(calls_of("plat_color"), (Calls{{0x123456}}));
        EXPECT_EQ(balls(), (Calls{{1, 2, 3, c.rx, c.ry, c.rz, c.segments, c.rings}})) << c.rx;
    }
    plat.calls.clear();
    sy_draw_egg(0, 0, 0, 1);
    EXPECT_EQ(balls()[0][6], 12);
    EXPECT_EQ(balls()[1][6], 8);
    EXPECT_EQ(sy_c("cheek"), rt::c_rgb(255, 120, 150));
    // Colour names are matched with their case, and an unknown name gives white.
    EXPECT_EQ(sy_c("Cheek"), rt::c_rgb(255, 255, 255));
}

TEST_F(StoryWorldTest, HeroSquashBlinkFlashAndFacing) {
    // The expected radii fit a width factor of 1 + 0.35 / 2 = 1.175 and a height factor of 1 -
    // 0.35 = 0.65: 0.52 becomes 0.611 wide, 0.5 becomes 0.325 high, and 0.42 becomes 0.4935 by
    // 0.273.
    rt::put(k::sy_squash, 0.35);
    sy_draw_pobi(0.2);
    Calls b = balls();
    ASSERT_EQ(b.size(), 16u);  // 14 balls and two feet
    EXPECT_NEAR(b[0][3], 0.611, 1e-12);
    EXPECT_NEAR(b[0][4], 0.325, 1e-12);
    EXPECT_NEAR(b[3][3], 0.4935, 1e-12);
    EXPECT_NEAR(b[3][4], 0.273, 1e-12);
    plat.calls.clear();
    rt::put(k::sy_squash, 0);
    sy_draw_pobi(0.05);  // blinking: flat whites, no pupils or glints
    b = balls();
    ASSERT_EQ(b.size(), 12u);
    EXPECT_NEAR(b[5][4], 0.045, 1e-12);
    plat.calls.clear();
    // A later moment inside another blink: again 12 balls, the 16 less two pupils and two glints.
    sy_draw_pobi(3.75);
    EXPECT_EQ(balls().size(), 12u);
    plat.calls.clear();
    // While sy_inv runs, the hero is drawn or left out depending on the time: nothing at 0.0, the
    // whole figure at 0.07.
    rt::put(k::sy_inv, 1);
    sy_draw_pobi(0.0);
    EXPECT_TRUE(plat.calls.empty());
    sy_draw_pobi(0.07);
    EXPECT_EQ(balls().size(), 12u);  // shown (and still in its first blink)
    plat.calls.clear();
    rt::put(k::sy_inv, 0);
    // Facing -1 mirrors the figure along x, so the foot's offset 0.12 F becomes -0.12. The ball
    // order stays the same, which lets the fixed indices below hold.
    rt::put(k::sy_face, -1);
    rt::put(k::sy_full, 0.1);
    sy_draw_pobi(0.2);
    b = balls();
    EXPECT_LT(b[4][0], b[0][0]);  // the snout on the smaller x
    EXPECT_GT(b[13][0], b[0][0]);  // the tail on the larger
    EXPECT_EQ(b[3][5], 0.48);
    EXPECT_EQ(b[5][2], -0.25);
    // Standing feet rest at (X + 0.12 F, Y + 0.5), one in front and one behind.
    EXPECT_EQ(b[14], (std::vector<double>{-0.12, -1.5, -0.18, 0.2, 0.12, 0.14, 12, 8}));
    EXPECT_EQ(b[15][2], 0.18);
}

TEST_F(StoryWorldTest, PoundTucksTheFeetOnlyDuringTheHang) {
    rt::put(k::sy_pound, 1);
    // Both ends are outside the hang: at 0 and at 0.25 the feet rest at -1.5, and only between
    // them are they drawn 0.2 higher, at -1.7.
    for (double pt : {0.0, 0.1, 0.25}) {
        plat.calls.clear();
        rt::put(k::sy_pound_t, pt);
        sy_draw_pobi(0.2);
        EXPECT_EQ(balls()[14][1], pt == 0.1 ? -1.7 : -1.5) << pt;
    }
}

TEST_F(StoryWorldTest, TongueRunsFromTheMouthToTheTip) {
    rt::put(k::sy_px, 1);
    rt::put(k::sy_py, 0);
    rt::put(k::sy_tongue, 0.15);
    rt::put(k::sy_tongue_up, 1);
    sy_draw_pobi(0.2);
    Calls caps = calls_of("plat_shape");
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(plat.calls.back().name, "plat_sphere_lod");
    std::vector<double> tip = balls().back();
    // The mouth lies at (px + 0.55, py - 0.35). The reach of 1.98 across and 2.64 up is a length
    // of 3.3 in the direction (0.6, -0.8).
    EXPECT_NEAR(tip[0], 1 + 0.55 + 1.98, 1e-4);
    EXPECT_NEAR(tip[1], -0.35 - 2.64, 1e-4);
    // The capsule's half length is 3.3 / 2 + 0.08 = 1.73, and its angle is the tongue's direction
    // less a quarter turn.
    EXPECT_NEAR(caps[0][5], std::hypot(1.98, 2.64) / 2 + 0.08, 1e-4);
    EXPECT_NEAR(caps[0][9], rt::atan2(-2.64, 1.98) - 1.5708, 1e-4);
    plat.calls.clear();
    rt::put(k::sy_tongue, 0);
    sy_draw_pobi(0.2);
    EXPECT_TRUE(calls_of("plat_shape").empty());
}

TEST_F(StoryWorldTest, FruitAndPuffModels) {
    // The time makes sin(2.5 t) equal 1, so the fruit is at the end of its bob, 2 + 0.12. The leaf
    // moves with it and stays 0.4 above the body.
    sy_draw_fruit(0, 5, 2, 1.5708 / 2.5, 0);
    EXPECT_NEAR(balls()[0][1], 2.12, 1e-9);
    EXPECT_NEAR(balls()[2][0], 5.12, 1e-9);  // the leaf, after the shine
    EXPECT_NEAR(balls()[2][1], 1.72, 1e-9);
    plat.calls.clear();
    sy_draw_fruit(4, 0, 0, 0, 0);
    EXPECT_EQ(calls_of("plat_shape"), (Calls{{0, 0, 0.16, 0, 0.3, 0.26, 0.18, 3.14159, 0, 0, 0}}));
    plat.calls.clear();
    // The time puts sin(8 t) at 1. The last argument is the speed, whose sign turns the face: -0.1
    // puts the eye at -0.2, while a speed of 0 below counts as facing right, at 0.2.
    sy_draw_enemy(0, 0, 0, 1.5708 / 8, -0.1);
    EXPECT_NEAR(balls()[0][1], 0, 1e-9);
    EXPECT_NEAR(balls()[0][4], 0.37, 1e-9);
    EXPECT_EQ(balls()[1][0], -0.2);
    plat.calls.clear();
    sy_draw_enemy(1, 0, 0, 0, 0);
    EXPECT_EQ(balls().size(), 7u);  // wings, no feet
    EXPECT_EQ(balls()[5][2], 0.1);
    EXPECT_EQ(balls()[1][0], 0.2);
    plat.calls.clear();
    sy_draw_enemy(2, 0, 0, 0, 0);
    Calls spikes = calls_of("plat_shape");
    ASSERT_EQ(spikes.size(), 6u);
    EXPECT_NEAR(spikes[0][9], 0.3 - 1.5708, 1e-12);
    plat.calls.clear();
    // An unknown kind, which the page start stores as -1, is still drawn and gets a colour.
    sy_draw_enemy(-1, 0, 0, 0, 0);
    EXPECT_EQ(calls_of("plat_color")[0][0], rt::c_rgb(140, 190, 255));
}

TEST_F(StoryWorldTest, CullingAroundTheCameraAndTheLuckyGlow) {
    rt::put(k::sy_cam_x, 10);
    // Fruit is drawn at 25.9 from the camera but no longer at 26. Both are grapes, the default
    // lucky kind, so the single glow tells which one was kept.
    fruit(10 + 25.9, 0, 2);
    fruit(10 + 26, 0, 2);
    double eaten = fruit(10, 0, 3);
    rt::list_set(k::fr_on, eaten, rt::num(0));
    fruit(10, 0, 0);
    solid(10 + 29, 0, 1, 1, 2);
    solid(10, 0, 1, 1, 0);
    solid(10, 0, 1, 1, 1);
    // The range for decorations depends on z: the tree 24 away at z 0 is dropped, while the one 28
    // away at z 10 is drawn, as the trunk at x 38 confirms.
    for (auto [x, z] : {std::pair{34.0, 0.0}, {38.0, 10.0}}) {
        for (auto [key, v] : {std::pair{k::dc_x, x}, {k::dc_y, 0.0}, {k::dc_z, z}, {k::dc_k, 1.0}, {k::dc_s, 1.0},
                              {k::dc_c, 0.0}})
            rt::list_push(key, rt::num(v));
    }
    plat.calls.clear();
    story_world_native();
    EXPECT_EQ(calls_of("plat_tm_billboard").size(), 1u);  // the grapes only
    EXPECT_EQ(calls_of("plat_tm_billboard")[0][1], 35.9);
    EXPECT_EQ(calls_of("plat_shape").size(), 3u);  // a tree trunk, an egg block, the apple's stem
    EXPECT_EQ(calls_of("plat_shape")[0][1], 38);
    // Changing the lucky kind moves the glow to the apple; the eaten melon never appears.
    rt::put(k::sy_lucky, 0);
    plat.calls.clear();
    story_world_native();
    EXPECT_EQ(calls_of("plat_tm_billboard").size(), 1u);  // the apple
    rt::put(k::sy_on, 0);
    plat.calls.clear();
    story_world_native();
    story_lights();
    EXPECT_TRUE(plat.calls.empty());
}

TEST_F(StoryWorldTest, EggTrainBlocksSpringsAndOrder) {
    // Each trail entry holds its own index, so a shell's x says which entry the egg was placed
    // from.
    for (double i = 0; i < 60; i++) rt::list_set(k::hx, i, rt::num(i));
    rt::put(k::sy_eggs, 3);
    story_world_native();
    std::vector<double> shells;
    for (const auto& b : balls())
        if (b[3] == 0.26 * 0.9) shells.push_back(b[0]);
    // Eggs follow 7 entries apart, counted back from entry 59: 52, 45, 38.
    EXPECT_EQ(shells, (std::vector<double>{52, 45, 38}));
    // Ten is more than sy_add_egg allows and is written directly to run off the trail: the ninth
    // egg would need entry 59 - 63 = -4 and is held at entry 0, as is the tenth.
    rt::put(k::sy_eggs, 10);
    plat.calls.clear();
    story_world_native();
    shells.clear();
    for (const auto& b : balls())
        if (b[3] == 0.26 * 0.9) shells.push_back(b[0]);
    EXPECT_EQ(shells.size(), 10u);
    EXPECT_EQ(shells[8], 0);
    EXPECT_EQ(shells[9], 0);

    rt::put(k::sy_eggs, 0);
    // A charge of 0 makes the block empty, which its colour shows. The solid added next is the
    // spring, at index block + 1.
    double block = solid(0, 0, 0.5, 0.5, 2, 0);
    solid(3, 0, 0.5, 0.5, 3);
    rt::list_set(k::sd_bump, block, rt::num(0.125));
    rt::list_set(k::sd_bump, block + 1, rt::num(0.15));
    fruit(1, 0, 1);
    enemy(2, 0, 0);
    plat.calls.clear();
    story_world_native();
    Calls shapes = calls_of("plat_shape");
    EXPECT_NEAR(shapes[0][2], -0.25, 1e-9);  // the block at its highest lift
    EXPECT_EQ(calls_of("plat_color")[0][0], rt::c_rgb(220, 200, 180));  // empty
    EXPECT_NEAR(shapes[2][2], -0.3 * 0.5 * 0.6, 1e-5);  // the coil pressed to q 0.6
    std::vector<std::string> names = order();
    // Particles are drawn last, after the hero, so a new drawing step has to go in before them.
    EXPECT_EQ(names.back(), "plat_pfx_draw");
    EXPECT_EQ(names[names.size() - 17], "plat_sphere_lod");  // the hero's 16 balls before it
}

}  // namespace
