// Effect drawing through the recording platform's native calls.
#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "rt/core.h"
#include "rt/rt_draw.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;
using rt::c_rgb;
using Box = std::vector<double>;  // colour, x, y, z, sx, sy, sz, a, b, 0, 0

// Compares what the effects draw with the exact platform calls expected. Each test queues decals,
// particles or lights, clears the recorded calls, runs one drawing function and reads the record
// through calls() or boxes(). Since boxes() pairs every shape with the last colour set, the
// expected rows also pin down the colour order. The store's game clock and the particles'
// remaining lives are set by hand, because they decide sizes and angles.
class EffectDraw : public DrawTest {};

TEST_F(EffectDraw, DecalKinds) {
    rt::put(rt::keys::game_t, 0);
    fx_decal(1, 2, 3, 1, 0, 0.04);  // bullet hole on face 1
    plat.calls.clear();
    fx_draw();
    // Face 1 looks along +x, so the hole sits 0.012 out in x and is thin, 0.006, on that axis
    // only.
    const double x = 1 + 0.012;
    EXPECT_EQ(boxes(), (std::vector<Box>{{c_rgb(22, 20, 18), x, 2, 3, 0.006, 0.04, 0.04, 0, 0, 0, 0}}));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].name, "plat_color");

    fx_reset();
    fx_decal(0, 0, 0, 4, 1, 0.2);  // blood splat on a z face: drops move in x and down
    fx_decal(0, 0, 0, 0, 1, 0.2);  // on an x face: drops move in z and down
    fx_decal(0, 0, 0, 2, 2, 0.1);  // scorch facing up
    plat.calls.clear();
    fx_draw();
    std::vector<Box> b = boxes();
    // Each blood splat draws a main box and two drops and the scorch draws two boxes: 3 + 3 + 2.
    ASSERT_EQ(b.size(), 8u);
    // Each later decal sits another 0.0004 further off its face, counted by its place in the list,
    // so overlapping decals do not share a plane. Faces 4, 0 and 2 point along negative axes,
    // hence the minus signs.
    const double z4 = -0.012, x0 = -(0.012 + 0.0004 * 1), y2 = -(0.012 + 0.0004 * 2);
    EXPECT_EQ(b[0], (Box{c_rgb(110, 4, 6), 0, 0, z4, 0.2, 0.2, 0.006, 0, 0, 0, 0}));
    EXPECT_EQ(b[1], (Box{c_rgb(90, 0, 4), 0.6 * 0.2, 0.5 * 0.2, z4 + 0, 0.45 * 0.2, 0.45 * 0.2, 0.006, 0, 0, 0, 0}));
    EXPECT_EQ(b[2], (Box{c_rgb(130, 10, 10), -0.5 * 0.2, 0.9 * 0.2, z4 - 0, 0.3 * 0.2, 0.3 * 0.2, 0.006, 0, 0, 0, 0}));
    EXPECT_EQ(b[4], (Box{c_rgb(90, 0, 4), x0, 0.5 * 0.2, 0.4 * 0.2, 0.006, 0.45 * 0.2, 0.45 * 0.2, 0, 0, 0, 0}));
    // Index 3 is z, after the colour, x and y. The x face has its own sideways offsets, 0.4 and
    // -0.3, where the z face uses 0.6 and -0.5.
    EXPECT_EQ(b[5][3], -0.3 * 0.2);
    EXPECT_EQ(b[6], (Box{c_rgb(12, 10, 10), 0, y2, 0, 0.1, 0.006, 0.1, 0, 0, 0, 0}));
    EXPECT_EQ(b[7][0], c_rgb(35, 30, 26));
    EXPECT_DOUBLE_EQ(b[7][4], 0.14);
}

TEST_F(EffectDraw, PoolGrowsOverFourSeconds) {
    // The clock is set before the decal is added because the decal records its starting time, from
    // which its age is taken.
    rt::put(rt::keys::game_t, 10);
    fx_decal(0, 0, 0, 2, 7, 1);  // kind 7 draws as a pool
    struct Case {
        double now, g;
    };
    // Size is age / 4 kept between 0.08 and 1: at 12 the age is 2 and the size 0.5, while an age
    // of 0.32 gives just 0.08.
    for (Case c : {Case{10, 0.08}, Case{10.32, 0.08}, Case{12, 0.5}, Case{14, 1}, Case{30, 1}}) {
        rt::put(rt::keys::game_t, c.now);
        plat.calls.clear();
        fx_draw();
        std::vector<Box> b = boxes();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_NEAR(b[0][4], c.g, 1e-12) << c.now;
        EXPECT_EQ(b[0][0], c_rgb(95, 2, 4));
        EXPECT_NEAR(b[1][1], 0.3 * c.g, 1e-12);
        EXPECT_NEAR(b[1][3], -0.2 * c.g, 1e-12);
        EXPECT_NEAR(b[1][4], 0.7 * c.g, 1e-12);
    }
}

TEST_F(EffectDraw, ParticleKindsAfterDecals) {
    fx_decal(0, 0, 0, 2, 0, 0.1);
    fx_burst(1, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    fx_burst(1, 1, 1, 1, 1, 0, 0, 0, 0, 0);
    fx_burst(1, 1, 1, 1, 2, 0, 0, 0, 0, 0);
    fx_burst(1, 1, 1, 1, 3, 0, 0, 0, 0, 0);
    fx_burst(1, 1, 1, 1, 9, 0, 0, 0, 0, 0);  // drawn as smoke
    fx_burst(1, 1, 1, 1, 4, 0, 0, 0, 0, 0);
    // Particles 3, 4 and 5 are the kinds 3, 9 and 4. Their remaining lives are fixed here since
    // the angles and the smoke size follow from them.
    rt::list_set(keys::pt_l, 3, rt::num(0.5));
    rt::list_set(keys::pt_l, 4, rt::num(1.2));
    rt::list_set(keys::pt_l, 5, rt::num(0.3));
    plat.calls.clear();
    fx_draw();
    std::vector<Box> b = boxes();
    // One decal comes first, then six particles in the order they were added, so particle i is box
    // i + 1.
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[0][0], c_rgb(22, 20, 18));
    EXPECT_EQ(b[1], (Box{c_rgb(150, 6, 8), 1, 1, 1, 0.035, 0.035, 0.035, 0, 0, 0, 0}));
    EXPECT_EQ(b[2], (Box{c_rgb(255, 220, 120), 1, 1, 1, 0.02, 0.02, 0.02, 0, 0, 0, 0}));
    // The angles are 9 and 5 times the remaining life, 1.6 for a new casing, so it tumbles as its
    // life runs down.
    EXPECT_EQ(b[3], (Box{c_rgb(200, 160, 60), 1, 1, 1, 0.012, 0.012, 0.03, 9 * 1.6, 5 * 1.6, 0, 0}));
    EXPECT_EQ(b[4], (Box{c_rgb(90, 90, 95), 1, 1, 1, 0.06, 0.06, 0.06, 2, 1.5, 0, 0}));
    EXPECT_EQ(b[5][0], c_rgb(60, 60, 64));
    EXPECT_DOUBLE_EQ(b[5][4], 0.15);
    EXPECT_EQ(b[5][7], 1.2);
    // Smoke grows by 0.4 for each second of life lost: 0.15 with 1.2 left, and 0.15 + 0.4 x 0.9 =
    // 0.51 with 0.3 left.
    EXPECT_DOUBLE_EQ(b[6][4], 0.51);
}

TEST_F(EffectDraw, LightsAndFlash) {
    fx_light(1, -2, 3, c_rgb(255, 190, 90), 2.2, 7, 0.06);
    fx_light(4, 5, 6, c_rgb(10, 20, 30), 4, 14, 0.35);
    plat.calls.clear();
    fx_lights_apply();
    auto seen = calls();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "plat_light");
    // The packed colour goes out as separate red, green and blue, and the light's life is not
    // passed on.
    EXPECT_EQ(seen[0].args, (std::vector<double>{1, -2, 3, 255, 190, 90, 2.2, 7}));
    EXPECT_EQ(seen[1].args, (std::vector<double>{4, 5, 6, 10, 20, 30, 4, 14}));

    reseed();
    // The first draw gives the roll. The second is kept to show that the flash used up just one.
    double roll = rand_next() * 3.14, next = rand_next();
    reseed();
    plat.calls.clear();
    fx_flash(1, 2, 3, 0.5, 0.25, 0.1);
    EXPECT_EQ(rand_next(), next);  // exactly one draw
    seen = calls();
    ASSERT_EQ(seen.size(), 9u);
    // Blending is switched off last, so it does not carry over to whatever is drawn next.
    EXPECT_EQ(seen[8].name, "plat_blend");
    EXPECT_EQ(seen[8].args, (std::vector<double>{0}));
    std::vector<Box> b = boxes();
    EXPECT_EQ(b[0], (Box{c_rgb(255, 230, 140), 1, 2, 3, 0.35 * 0.1, 0.35 * 0.1, 0.35 * 0.1, roll, 0.5, 0, 0}));
    EXPECT_EQ(b[1], (Box{c_rgb(255, 160, 40), 1, 2, 3, 0.08 * 0.1, 0.1, 0.08 * 0.1, roll, 0.5, 0, 0}));
    EXPECT_EQ(b[2], (Box{c_rgb(255, 160, 40), 1, 2, 3, 0.1, 0.08 * 0.1, 0.08 * 0.1, roll, 0.5, 0, 0}));
    // The long box along z takes the negated fifth argument as its first angle, where the three
    // boxes before it take the random roll.
    EXPECT_EQ(b[3], (Box{c_rgb(255, 200, 80), 1, 2, 3, 0.1 * 0.1, 0.1 * 0.1, 0.9 * 0.1, -0.25, 0.5, 0, 0}));
}

TEST_F(EffectDraw, NativePassAppliesTheFlashLightsAfterTheScenesLight) {
    fx_light(1, -2, 3, c_rgb(255, 190, 90), 2.2, 7, 0.06);
    plat.calls.clear();
    // Nothing here calls fx_lights_apply, so the light can only appear if the scene pass applies
    // it.
    rt::draw_scene_game(0);
    std::vector<std::vector<double>> lights;
    for (const Seen& s : calls())
        if (s.op == rt::PlatOp::light) lights.push_back(s.args);
    ASSERT_EQ(lights.size(), 2u);  // the scene's default light, then the flash
    EXPECT_EQ(lights[1], (std::vector<double>{1, -2, 3, 255, 190, 90, 2.2, 7}));
}

}  // namespace
