// Ball physics: sub-steps, walls, the paddle, bricks, fire, the shield and losses.
#include <cmath>

#include "modes/common/rt_world_keys.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// Runs bk_balls_step on hand-placed balls and checks where they end, how fast they leave and what
// they set off. The step moves a ball by the velocity it came with, resolves what it touches, and
// leaves it with the current speed, so the length of the velocity a test passes in matters for the
// distance but not for the result. A time of zero still runs the contact tests, which lets most
// cases place a ball already touching something and check one contact alone. Cases in a loop
// delete the previous ball first, so index 0 is the ball under test.
class Physics : public BrickTest {
protected:
    Physics() { start(); }
    // Steps the balls with the paddle at (px, 0.6), half width 1.3.
    static void step(double dt, double px = 0, bool launch = false) { bk_balls_step(dt, px, 0.6, 1.3, launch); }
    // Counts wall hits by their sparks, since a ball that struck two walls ends with one position
    // and would not show the number.
    size_t wall_bursts() const {
        size_t n = 0;
        for (const auto& b : calls_of("plat_pfx_burst")) n += b[3] == 6 && b[4] == 3;  // the wall's sparks
        return n;
    }
};

TEST_F(Physics, WallsAndZeroStep) {
    struct Case {
        double x, z, vx, vz, dt;
        size_t walls;
        double want_x, want_z;
    };
    // The last case moves by its given velocity, 3 * 0.01 and 9 * 0.01, although that is slower
    // than 10; the speed is corrected after the move.
    const Case cases[] = {
        {0, 5, 3, 9, 0, 0, 0, 5},            // dt 0 moves nothing and hits nothing
        {-7.0, 5, -3, 9, 0, 1, -6.9, 5},     // dt 0 still tests the walls
        {6.95, 18.95, 5, 5, 0, 2, 6.9, 18.9},  // a corner: side and far wall in one sub-step
        {0, 10, 3, 9, 0.01, 0, 0.03, 10.09},
    };
    for (const Case& c : cases) {
        bk_ball_del(0);
        plat.calls.clear();
        rt::put("bk_ps", 0);
        ball(c.x, c.z, c.vx, c.vz);
        step(c.dt);
        EXPECT_EQ(wall_bursts(), c.walls) << c.x;
        EXPECT_NEAR(at(keys::bl_x, 0), c.want_x, 1e-12) << c.x;
        EXPECT_NEAR(at(keys::bl_z, 0), c.want_z, 1e-12) << c.x;
        EXPECT_EQ(rt::get("bk_ps", 0), c.walls ? 0.6 : 0);
        EXPECT_NEAR(std::hypot(at(keys::bl_vx, 0), at(keys::bl_vz, 0)), 10, 1e-9);  // always the current speed
    }
}

TEST_F(Physics, PaddleAngles) {
    // The paddle's half width plus 0.32, the distance from its centre at which the steepest return
    // is reached.
    const double reach = 1.3 + 0.32;
    struct Case {
        double x, pvx, angle;
    };
    // The angle is 1.05 times the ball's share of the reach plus 0.01 times the paddle's speed,
    // limited to 1.15 either way. At the edge, 20 gives 1.05 + 0.2, cut to 1.15, while -20 gives
    // 0.85; 0.81 is half the reach and gives 0.525.
    const Case cases[] = {{0, 0, 0},     {reach, 0, 1.05},  {-reach, 0, -1.05}, {reach, 20, 1.15},
                          {-reach, -20, -1.15}, {reach, -20, 0.85}, {0.81, 0, 1.05 * 0.5}};
    for (const Case& c : cases) {
        bk_ball_del(0);
        // A paddle hit raises the speed from 10 to 10.18 and ends the combo, so both are put back
        // before each case.
        rt::put("bk_speed", 10);
        rt::put("bk_combo", 4);
        rt::put("bk_pvx", c.pvx);
        ball(c.x, 0.7, 0, -10);
        step(0);
        double s = 10.18;
        EXPECT_NEAR(at(keys::bl_vx, 0), std::sin(c.angle) * s, 1e-9) << c.x << " " << c.pvx;
        EXPECT_NEAR(at(keys::bl_vz, 0), std::cos(c.angle) * s, 1e-9) << c.x << " " << c.pvx;
        EXPECT_DOUBLE_EQ(at(keys::bl_z, 0), 0.6 + 0.63);
        EXPECT_DOUBLE_EQ(rt::get("bk_speed", 0), 10.18);
        EXPECT_EQ(rt::get("bk_combo", -1), 0);
        EXPECT_EQ(rt::get("bk_pb", 0), 1);
    }
    // Moving away from the paddle, a ball passes through its band untouched.
    bk_ball_del(0);
    // Positive z leads away from the paddle. Without this rule a ball that has just been returned
    // could be hit again and gain speed twice.
    ball(0, 0.7, 0, 10);
    step(0);
    EXPECT_EQ(at(keys::bl_z, 0), 0.7);
    EXPECT_DOUBLE_EQ(rt::get("bk_speed", 0), 10.18);
}

TEST_F(Physics, SpeedStopsAtBasePlusEightAndSlowScalesIt) {
    // The usual gain would pass 18, which is the base speed of 10 plus 8, so the speed stops
    // there.
    rt::put("bk_speed", 17.9);
    ball(0, 0.7, 0, -10);
    step(0);
    EXPECT_DOUBLE_EQ(rt::get("bk_speed", 0), 18);
    EXPECT_NEAR(at(keys::bl_vz, 0), 18, 1e-12);
    rt::put("bk_t_slow", 3);
    bk_ball_del(0);
    ball(0, 0.7, 0, -10);
    step(0.01);
    // Slow leaves the stored speed alone and scales what the ball gets: 18 * 0.62 = 11.16. The
    // full speed is therefore still there when the timer ends.
    EXPECT_DOUBLE_EQ(rt::get("bk_speed", 0), 18);
    EXPECT_NEAR(at(keys::bl_vz, 0), 18 * 0.62, 1e-12);
    EXPECT_EQ(bk_ball_speed(), 18 * 0.62);
}

TEST_F(Physics, CatchHoldsTheBallAfterTheBounce) {
    with_audio();
    rt::put("bk_t_catch", 5);
    // The ball lies 1.5 from the paddle's centre, within the reach of 1.62 but beyond the half
    // width, so the held offset is cut to 1.3.
    ball(2.0, 0.7, 0, -10);
    step(0.02, 0.5);
    // The order of the sounds shows that the bounce is carried out first, which is why the speed
    // and the paddle flash have changed as well.
    EXPECT_EQ(sound_names(), (std::vector<std::string>{"paddle", "stick"}));
    EXPECT_EQ(at(keys::bl_stuck, 0), 1);
    EXPECT_EQ(at(keys::bl_off, 0), 1.3);  // clamped to the half width
    EXPECT_GT(rt::get("bk_speed", 0), 10);
    EXPECT_EQ(rt::get("bk_pb", 0), 1);
    plat.calls.clear();
    step(0.02, -1);  // held: rides along, no trail
    // The offset is kept while the paddle moves: -1 + 1.3 = 0.3.
    EXPECT_DOUBLE_EQ(at(keys::bl_x, 0), 0.3);
    EXPECT_DOUBLE_EQ(at(keys::bl_z, 0), 1.24);
    EXPECT_TRUE(calls_of("plat_pfx_emit").empty());
    reseed();
    // The launch angle grows with the offset and varies by up to 0.125. At the paddle's end that
    // spans 0.775 to 1.025, so the limit of 1 can come into play.
    double u = std::clamp(1.3 / 1.3 * 0.9 + (rt::rand01() - 0.5) * 0.25, -1.0, 1.0);
    reseed();
    step(0.02, -1, true);
    EXPECT_EQ(sound_names(), (std::vector<std::string>{"launch"}));
    EXPECT_EQ(at(keys::bl_stuck, 0), 0);
    EXPECT_DOUBLE_EQ(at(keys::bl_vx, 0), std::sin(u) * 10.18);
    EXPECT_DOUBLE_EQ(at(keys::bl_vz, 0), std::cos(u) * 10.18);
}

TEST_F(Physics, BricksBounceFireAndLowerIndex) {
    double a = add_brick(-0.5, 10);
    double b = add_brick(0.5, 10);
    ball(0, 9.35, 0, 10);  // touches both from below
    step(0);
    EXPECT_EQ(at(keys::bk_alive, a), 0);
    EXPECT_EQ(at(keys::bk_alive, b), 1);
    EXPECT_LT(at(keys::bl_vz, 0), 0);
    // The ball is set back just outside the near face, 9.6 - 0.302 = 9.298, so the next sub-step
    // does not start inside the brick.
    EXPECT_DOUBLE_EQ(at(keys::bl_z, 0), 10 - 0.4 - 0.302);
    EXPECT_EQ(rt::get("bk_ball_flash", 0), 0.12);

    struct Case {
        double t, hp;
        bool passes;
        double hp_after;
    };
    // A burning ball takes 99 hit points, from steel too: 5 becomes -94 and 1 becomes -98. A brick
    // left with points, 150 - 99 = 51, turns the ball back.
    const Case fire[] = {{0, 5, true, -94}, {2, 1, true, -98}, {2, 150, false, 51}};
    rt::put("bk_t_fire", 8);
    for (const Case& c : fire) {
        bk_ball_del(0);
        double j = add_brick(4, 14, c.t, c.hp);
        ball(4, 13.35, 0, 10);
        step(0);
        EXPECT_EQ(at(keys::bk_hp, j), c.hp_after) << c.t;
        EXPECT_EQ(at(keys::bl_vz, 0) > 0, c.passes) << c.t;
        // A ball that passes is not moved at all, while a bounce sets it back to the face.
        EXPECT_EQ(at(keys::bl_z, 0) == 13.35, c.passes) << c.t;
        // The next case puts its brick on the same spot, so this one must be out of the way.
        rt::list_set(keys::bk_alive, j, rt::num(0));
    }
}

TEST_F(Physics, ShieldReturnsOneBall) {
    rt::put("bk_barrier", 1);
    // Both balls cross the shield's line in the same step, so they compete for its single use.
    ball(1, -0.35, 0, -10);
    ball(-1, -0.35, 0, -10);
    step(0.01);
    // The last ball is visited first and takes the shield.
    EXPECT_GT(at(keys::bl_vz, 1), 0);
    EXPECT_DOUBLE_EQ(at(keys::bl_z, 1), 0.6 - 0.85);
    EXPECT_LT(at(keys::bl_vz, 0), 0);
    EXPECT_EQ(rt::get("bk_barrier", 1), 0);
    EXPECT_EQ(rt::list_len(keys::fl_x), 1);  // the shield's firework light
}

TEST_F(Physics, LosingBallsCostsOneLifeForTheLast) {
    ball(2, -1.85, 0, -10);
    ball(-2, -1.85, 0, -10);
    // A ball still in play means that losing the other two costs nothing.
    ball(0, 8, 0, 10);
    step(0.01);
    EXPECT_EQ(rt::list_len(keys::bl_x), 1);
    EXPECT_EQ(rt::get("bk_lives", 0), 3);
    bk_ball_del(0);
    // Now both remaining balls drop to -1.95 in one step. The life goes when the list becomes
    // empty, so it is taken once.
    ball(2, -1.85, 0, -10);
    ball(-2, -1.85, 0, -10);
    step(0.01);
    EXPECT_EQ(rt::list_len(keys::bl_x), 0);
    EXPECT_EQ(rt::get("bk_lives", 0), 2);
    EXPECT_EQ(text_of("bk_state"), "lost");
    // The loss effect sits at the lower-index ball's x (deleted second), on the paddle line.
    auto bursts = calls_of("plat_pfx_burst");
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts[0][0], 2);
    EXPECT_EQ(bursts[0][2], 0.6);
}

TEST_F(Physics, FlatCoursesSteepenToTheMinimumAlongZ) {
    struct Case {
        double vx, vz, sx, sz;
    };
    // At a speed of 10 the part along z is at least 2.8, which leaves sqrt(100 - 7.84) = 9.6 for
    // x. Signs are kept, and a z of exactly zero counts as positive, so a ball flying level still
    // gets a direction.
    const Case cases[] = {{10, 0.1, 1, 1}, {-10, -0.1, -1, -1}, {10, 0, 1, 1}, {-0.002, 0, -1, 1}};
    for (const Case& c : cases) {
        bk_ball_del(0);
        ball(0, 10, c.vx, c.vz);
        step(0);
        EXPECT_DOUBLE_EQ(at(keys::bl_vz, 0), c.sz * 2.8) << c.vx;
        EXPECT_DOUBLE_EQ(at(keys::bl_vx, 0), c.sx * std::sqrt(100 - 2.8 * 2.8)) << c.vx;
    }
}

TEST_F(Physics, AbsurdSpeedIsCappedAtAThousandSubSteps) {
    // Uncapped, this frame would run 275 million sub-steps, each scanning the bricks.
    add_brick(0, 15);
    rt::put("bk_speed", 1e9);
    ball(0, 10, 0, 1);
    step(0.033);
    // The number of sub-steps follows bk_speed, but the ball moves with its own velocity of 1 for
    // this frame: 1 * 0.033. Only then is it set to the current speed, as the next check shows.
    EXPECT_NEAR(at(keys::bl_z, 0), 10.033, 1e-9);
    EXPECT_DOUBLE_EQ(at(keys::bl_vz, 0), 1e9);
}

}  // namespace
