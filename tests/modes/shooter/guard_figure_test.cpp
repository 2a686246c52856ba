// Guard poses, the figure's geometry and palettes, and its native drawing.
#include <cmath>

#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/core.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;
using rt::c_rgb;

// These tests follow a guard from its animation columns to the boxes sent to the platform. A pose
// is twelve numbers worked out from the animation name, its clock, the walk phase, the flash and
// the hit or fall columns. The figure turns that pose into fifteen placed boxes, gun included, and
// returns the muzzle point. The pose tests read the numbers directly, while the drawing tests
// clear the recorded platform calls first and then inspect what was drawn. Y grows downward
// throughout, so heights above the floor are negative.
constexpr double kHalfPi = 1.5707963267948966;

void expect_pose(const GuardPose& got, const GuardPose& want, const char* what) {
    for (size_t k = 0; k < 12; k++) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " element " << k;
}

// Two guards are needed because the idle sway depends on the row. The reset follows their creation
// so that it picks both up before any column is set.
class Pose : public WorldTest {
protected:
    Pose() {
        guard(0, 0);
        guard(2, 0);
        gd_reset();
    }
    void anim(std::string_view an, double at = 0) {
        gset(0, "an", rt::text(an));
        gset(0, "at", at);
    }
};

TEST_F(Pose, IdleWalkAim) {
    GuardPose idle0 = {0.04, 0.05, -0.04, 0.05, 0.08, 0.15, 0.55, 0.85, 0, 0, 0, 0};
    // Animation names match exactly, so "Walk" with a capital is unknown and falls back to idle.
    // The game clock is still 0, which removes the sway and leaves the base pose.
    for (std::string_view an : {"idle", "", "Walk"}) {
        anim(an);
        expect_pose(gd_pose(0), idle0, "idle");
    }
    // Node rows 0 and 1 sway out of step by 0.7.
    rt::put(rt::keys::game_t, 1.3);
    gset(1, "an", rt::text("idle"));
    // The sway rate is 1.3 plus 0.7 per row, so row 1 swings at 2.0 and row 0 at 1.3, each
    // multiplied by the game time of 1.3.
    EXPECT_NEAR(gd_pose(1)[4], 0.08 + 0.03 * std::sin(1.3 * 2.0), 1e-12);
    EXPECT_NEAR(gd_pose(0)[4], 0.08 + 0.03 * std::sin(1.3 * 1.3), 1e-12);
    rt::put(rt::keys::game_t, 0);

    anim("walk");
    gset(0, "ph", 0);
    expect_pose(gd_pose(0), {0, 0.1, 0, 0.65, 0, 0.2, 0.45, 0.9, -0.04, 0, 0, 0}, "walk at phase 0");
    gset(0, "ph", kHalfPi + 100 * 6.283185307179586);  // the phase may grow without bound
    EXPECT_NEAR(gd_pose(0)[0], 0.45, 1e-9);
    EXPECT_NEAR(gd_pose(0)[10], 0.03, 1e-9);
    anim("run");
    gset(0, "ph", kHalfPi);
    expect_pose(gd_pose(0), {0.85, 0.25, -0.85, 0.25, -0.7, 1.2, -0.1, 1.3, -0.28, 0.12, 0.07, 0}, "run");

    anim("aim");
    gset(0, "fl", 0);
    EXPECT_NEAR(gd_pose(0)[6], 1.57, 1e-12);
    EXPECT_NEAR(gd_pose(0)[8], -0.05, 1e-12);
    gset(0, "fl", 0.06);
    // The muzzle flash doubles as recoil: a flash of 0.06 takes 0.24 off element 6 and adds 0.048
    // to element 8.
    EXPECT_NEAR(gd_pose(0)[6], 1.33, 1e-12);
    EXPECT_NEAR(gd_pose(0)[8], -0.002, 1e-12);
}

TEST_F(Pose, HitByZone) {
    anim("hit");
    // The hit timer divided by 0.32 gives the strength m, so this is the full flinch, m = 1.
    gset(0, "ht", 0.32);
    gset(0, "hz", 0);
    expect_pose(gd_pose(0), {0.1, 0.1, -0.1, 0.1, 0.3, 0.4, 0.8, 0.6, 0.3, 0.7, 0, 0}, "head");
    gset(0, "hz", 2);
    expect_pose(gd_pose(0), {-0.3, 0.9, 0.2, 0.2, 0.9, 0.3, 0.6, 0.8, -0.35, -0.2, -0.12, 0}, "legs");
    // Zone 5 does not exist in the hit tests; it takes the body pose like zone 1.
    for (double zone : {1.0, 5.0}) {
        gset(0, "hz", zone);
        expect_pose(gd_pose(0), {0.1, 0.2, -0.1, 0.2, 0.9, 0.8, 0.8, 0.5, 0.45, 0.25, 0, 0}, "body");
    }
    gset(0, "ht", 0);
    expect_pose(gd_pose(0), {0.1, 0.2, -0.1, 0.2, 0, 0.8, 0.2, 0.5, 0, 0, 0, 0}, "body at m 0");
    gset(0, "ht", -0.32);  // not clamped
    // At -0.32 the strength is -1, so element 4 swings from 0.9 to -0.9.
    EXPECT_NEAR(gd_pose(0)[4], -0.9, 1e-12);
}

TEST_F(Pose, DieFallsOrCrumples) {
    gset(0, "df", 0);
    anim("die", 0);
    expect_pose(gd_pose(0), {0, 0, 0, 0, 0.3, 0.4, 0.2, 0.3, 0, 0.3, 0, 0}, "crumple at 0");
    gset(0, "df", 1);
    expect_pose(gd_pose(0), {0, 0, 0, 0, 0, 0.2, 0, 0.1, 0, 0, 0, 0}, "fall at 0");
    anim("die", 0.8);
    // At 0.8 s the fall has reached its full tilt of 1.48, and the sign of df chooses the
    // direction.
    EXPECT_NEAR(gd_pose(0)[11], 1.48, 1e-12);
    EXPECT_NEAR(gd_pose(0)[8], 0.25, 1e-12);
    gset(0, "df", -1);
    EXPECT_NEAR(gd_pose(0)[11], -1.48, 1e-12);
    EXPECT_NEAR(gd_pose(0)[8], -0.25, 1e-12);
    gset(0, "df", 1);
    anim("die", 0.9);
    // After 0.8 s a small wobble is added, with 12.56 radians per second: 0.1 s later the angle is
    // 1.256.
    EXPECT_NEAR(gd_pose(0)[11], 1.48 + 0.04 * std::sin(1.256), 1e-12);
    gset(0, "df", 0);
    anim("die", 2);
    GuardPose p = gd_pose(0);
    // The clock stops counting at 1.05 s, so a time of 2 gives the wobble angle (1.05 - 0.8) ×
    // 12.56 = 3.14.
    expect_pose(p, {-0.6, 1.9, -0.5, 1.71, 0.3, 0.4, 0.2, 0.3, -0.4, 0.3, 0.532, -1.35 + 0.04 * std::sin(3.14)},
                "crumple at 2");
    // Since 3.14 falls just short of pi, the sine is not quite zero and the body settles a hair
    // off -1.35.
    EXPECT_NEAR(p[11], -1.349936, 1e-6);
    anim("die", 1.05);
    expect_pose(gd_pose(0), p, "settled from 1.05 on");
}

TEST(GuardFigure, PalettesAndTransforms) {
    std::array<double, 5> officer = gd_colors("officer");
    EXPECT_EQ(officer[0], 3948602);
    EXPECT_EQ(officer[3], c_rgb(150, 30, 30));
    EXPECT_EQ(officer[4], c_rgb(15, 15, 15));
    // Kind names are matched exactly too, and unknown ones get the soldier's colours.
    for (std::string_view other : {"Officer", "", "soldier", "pirate"}) {
        EXPECT_EQ(gd_colors(other)[0], 5661242) << other;
        EXPECT_EQ(gd_colors(other)[4], c_rgb(28, 24, 20));
    }
    EXPECT_EQ(gd_colors("scientist")[2], c_rgb(225, 185, 150));
    EXPECT_EQ(gd_colors("guard")[1], c_rgb(52, 60, 78));

    // The fifth argument is the turn about the vertical: a quarter turn sends local z to x and
    // local x to minus z, leaving y alone.
    Vec3 a = gd_w(0, 0, 0, 0, kHalfPi, -0.11, -0.07, 0.06);
    EXPECT_NEAR(a.x, 0.06, 1e-12);
    EXPECT_NEAR(a.y, -0.07, 1e-12);
    EXPECT_NEAR(a.z, 0.11, 1e-12);
    // The fourth argument tips the body: a point one unit above the origin swings down to z = -1,
    // behind a guard facing +z.
    Vec3 b = gd_w(0, 0, 0, kHalfPi, 0, 0, -1, 0);
    EXPECT_NEAR(b.x, 0, 1e-12);
    EXPECT_NEAR(b.y, 0, 1e-12);
    EXPECT_NEAR(b.z, -1, 1e-12);
    Vec3 c = gd_w(1, 2, 3, 0, 0, 0.5, 0.5, 0.5);
    EXPECT_EQ(c.x, 1.5);
    EXPECT_EQ(c.z, 3.5);
}

class Figure : public DrawTest {};

TEST_F(Figure, LimbEndsAndBox) {
    // The limb starts at the given joint and the call returns its far end. At angle 0 it hangs
    // straight down, so y goes from -1 to -0.6.
    Vec3 e = gd_limb(7, 0, 0, 0, 0, 0, 0.1, -1, 0.2, 0, 0.4, 0.05, 0.06);
    EXPECT_NEAR(e.x, 0.1, 1e-15);
    EXPECT_NEAR(e.y, -0.6, 1e-15);
    EXPECT_NEAR(e.z, 0.2, 1e-15);
    e = gd_limb(7, 0, 0, 0, 0, 0, 0.1, -1, 0.2, kHalfPi, 0.4, 0.05, 0.06);
    EXPECT_NEAR(e.y, -1, 1e-12);
    // A quarter turn points the limb forward, so the length of 0.4 goes into z: 0.2 + 0.4 = 0.6.
    EXPECT_NEAR(e.z, 0.6, 1e-12);
    std::vector<std::vector<double>> b = boxes();
    ASSERT_EQ(b.size(), 2u);
    // The box sits at the limb's midpoint, -1 + 0.4 / 2 = -0.8, and takes half sizes, so the
    // length of 0.4 appears as 0.2.
    EXPECT_EQ(b[0], (std::vector<double>{7, 0.1, -0.8, 0.2, 0.05, 0.2, 0.06, 0, 0, 0, 0}));
    EXPECT_NEAR(b[1][3], 0.4, 1e-12);  // the midpoint runs forward
    EXPECT_EQ(b[1][7], kHalfPi);
}

TEST_F(Figure, ZeroPosePlacesEveryPart) {
    guard(0, 0, 0, "weapon=3");
    gd_reset();
    // Die at t = 0 as a fall is all zeros in the elements that place parts, apart from
    // the elbow bends, which are undone below by reading the shoulders and elbows.
    gset(0, "an", rt::text("die"));
    gset(0, "df", 1);
    gset(0, "at", 0);
    plat.calls.clear();
    Vec3 muzzle = gd_figure(0);
    std::vector<std::vector<double>> b = boxes();
    ASSERT_EQ(b.size(), 15u);
    // Indices count from 0, but a failure message numbers the parts from 1.
    auto at = [&](size_t k, double x, double y, double z) {
        EXPECT_NEAR(b[k][1], x, 1e-9) << "part " << k + 1;
        EXPECT_NEAR(b[k][2], y, 1e-9) << "part " << k + 1;
        EXPECT_NEAR(b[k][3], z, 1e-9) << "part " << k + 1;
    };
    std::array<double, 5> c = gd_colors("soldier");
    at(0, -0.11, -0.72, 0);
    at(1, -0.11, -0.26, 0);
    at(2, 0.11, -0.72, 0);
    at(4, -0.11, -0.07, 0.06);
    at(5, 0.11, -0.07, 0.06);
    at(6, 0, -1.23, 0);
    at(7, 0, -0.97, 0);
    at(8, 0, -1.67, 0);
    at(9, 0, -1.8, 0);
    at(10, -0.27, -1.32, 0);  // upper arms hang straight at a zero shoulder swing
    EXPECT_EQ(b[0][0], c[1]);
    EXPECT_EQ(b[4][0], c[4]);
    EXPECT_EQ(b[6][0], c[0]);
    EXPECT_EQ(b[8][0], c[2]);
    EXPECT_EQ(b[9][0], c[3]);
    EXPECT_EQ(b[14][0], c_rgb(30, 30, 34));
    EXPECT_EQ(b[14][6], 0.3);  // a rifle
    EXPECT_NEAR(b[14][7], 0.1 - 1.5708, 1e-12);  // the forearm's angle (elbow bend 0.1), less a quarter turn
    // The muzzle lies 1.3 gun sizes along the forearm from the hand.
    Vec3 hand = {0.25, -1.17 + 0.28 * std::cos(0.1), 0.28 * std::sin(0.1)};
    EXPECT_NEAR(muzzle.x, 0.25, 1e-12);
    // The elbow is at y -1.17; the forearm adds 0.28 along its angle to reach the hand, and 1.3 ×
    // 0.3 = 0.39 more reaches the muzzle.
    EXPECT_NEAR(muzzle.y, hand.y + 0.39 * std::cos(0.1), 1e-12);
    EXPECT_NEAR(muzzle.z, hand.z + 0.39 * std::sin(0.1), 1e-12);
}

TEST_F(Figure, DrawAllSkipsHiddenGuardsAndBlendsAroundFlashes) {
    guard(0, 0);
    double hidden = guard(3, 0);
    guard(6, 0);
    gd_reset();
    // A visibility of 0.5 still counts as hidden.
    rt::nd_set(hidden, "vis", rt::num(0.5));
    gset(2, "fl", 0.03);
    plat.calls.clear();
    gd_draw_all();
    std::vector<Seen> seen = calls();
    size_t shapes = 0, blends = 0;
    for (const Seen& s : seen) {
        shapes += s.op == rt::PlatOp::shape;
        blends += s.op == rt::PlatOp::blend;
    }
    // Two visible guards of 15 boxes each, plus four for the one flash, make 34.
    EXPECT_EQ(shapes, 15u * 2 + 4);
    ASSERT_EQ(blends, 2u);
    // Blending on just before the flash's four boxes, off after them.
    ASSERT_GE(seen.size(), 10u);
    // Each box records two calls, so the four flash boxes between the two blend calls make up the
    // last ten.
    EXPECT_EQ(seen[seen.size() - 10].name, "plat_blend");
    EXPECT_EQ(seen[seen.size() - 10].args[0], 1);
    EXPECT_EQ(seen.back().name, "plat_blend");
    EXPECT_EQ(seen.back().args[0], 0);
    std::vector<std::vector<double>> b = boxes();
    // Boxes 0 to 29 belong to the two guards, so the flash starts at 30.
    EXPECT_EQ(b[30][4], 0.056);
    EXPECT_EQ(b[31][5], 0.16);
    EXPECT_EQ(b[33][6], 0.144);
    EXPECT_EQ(b[33][7], 0);
    EXPECT_NEAR(b[0][1], -0.11, 1e-12);  // the first guard, then the third
    EXPECT_NEAR(b[15][1], 6 - 0.11, 1e-12);

    plat.calls.clear();
    gd_draw(1);  // drawn although hidden; no flash, no blending
    EXPECT_EQ(boxes().size(), 15u);
    gset(1, "fl", 0.01);
    plat.calls.clear();
    gd_draw(1);
    seen = calls();
    EXPECT_EQ(boxes().size(), 19u);
    EXPECT_EQ(seen.back().name, "plat_blend");
    size_t ons = 0;
    for (const Seen& s : seen) ons += s.op == rt::PlatOp::blend && s.args[0] == 1;
    EXPECT_EQ(ons, 0u);

    rt::list_clear(keys::gd_node);
    plat.calls.clear();
    gd_draw_all();
    // With no guards listed nothing reaches the platform, not even a blend change.
    EXPECT_TRUE(plat.calls.empty());
}

}  // namespace
