// Guards in a small level run frame by frame (fixed dt, seeded rand): walls, a low
// step, a beam, a hidden wall, a patrolling and a standing guard, the player a point.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

constexpr double kDt = 0.05;

class Level : public WorldTest {
protected:
    struct Player {
        double x = 100, z = 100, eye = -1.6;
    } player;
    double wall = 0, hidden_wall = 0;

    // Guards: 0 patrols the square (0,0) (6,0) (6,6) crossing the step and passing
    // under the beam; 1 stands at (-10, 0) looking along +z. A wall closes x = 20.
    void build(std::string_view standing_options = "") {
        box(3, -0.1, 0, 0.3, 0.1, 2);            // a step 0.2 high across the first leg
        box(6, -2.2, 3, 1, 0.2, 1);              // a beam 2.0 up over the second leg
        wall = box(-10, -1.5, 8, 4, 1.5, 0.2);   // in front of the standing guard, 8 ahead
        hidden_wall = box(-4, -1.5, 0, 0.2, 1.5, 4);
        rt::nd_set(hidden_wall, "vis", rt::num(0));
        guard(0, 0, 0, "patrol=0_0_6_0_6_6;weapon=2");
        guard(-10, 0, 0, standing_options);
        fx_solids_build();
        gd_reset();
    }
    void frames(int n) {
        for (int k = 0; k < n; k++) gd_update_all(kDt, player.x, 0, player.z, player.eye);
    }
    static double g(double i, std::string_view column) { return rt::to_num(gget(i, column)); }
    static std::string an(double i) { return rt::display(gget(i, "an")); }
    static double gx(double i) { return rt::to_num(rt::nd_get(g(i, "node"), "px")); }
    static double gz(double i) { return rt::to_num(rt::nd_get(g(i, "node"), "pz")); }
    // Puts guard i at (x, z) facing the heading, and makes its next frame a sight check.
    static void place(double i, double x, double z, double yaw) {
        rt::nd_set(g(i, "node"), "px", rt::num(x));
        rt::nd_set(g(i, "node"), "pz", rt::num(z));
        gset(i, "yaw", yaw);
        gset(i, "lc", 0);
    }
};

TEST_F(Level, PatrolWalksTheLoopOverTheStepAndUnderTheBeam) {
    build();
    std::vector<std::pair<double, double>> reached;
    double pi = 0;
    for (int k = 0; k < 20 * 30 && reached.size() < 5; k++) {
        frames(1);
        if (g(0, "pi") != pi) {
            pi = g(0, "pi");
            reached.push_back({std::round(gx(0)), std::round(gz(0))});
        }
    }
    const std::vector<std::pair<double, double>> want = {{0, 0}, {6, 0}, {6, 6}, {0, 0}, {6, 0}};
    EXPECT_EQ(reached, want);
    EXPECT_EQ(g(0, "pi"), 2);  // the next point's index plus one, kept below the point count
    EXPECT_EQ(an(0), "walk");
    EXPECT_EQ(g(0, "st"), 0);
    EXPECT_EQ(an(1), "idle");
    EXPECT_EQ(gx(1), -10);
}

TEST_F(Level, StandingGuardLooksAroundInTheSecondHalfOfEvery8s) {
    build();
    gset(1, "at", 3.91);
    frames(1);
    EXPECT_EQ(g(1, "yaw"), 0);
    frames(1);  // at 4.01: toward ry + 0.02 sin(at) by a share dt
    EXPECT_NEAR(g(1, "yaw"), 0.02 * std::sin(4.01) * kDt, 1e-9);
}

TEST_F(Level, SightNeedsRangeConeAndAClearLine) {
    build();
    struct Case {
        const char* what;
        double x, z, eye;
        bool wall_shown;
        bool seen;
    };
    // The standing guard at (-10, 0) looks along +z; the wall stands 8 ahead of it.
    const Case cases[] = {
        {"behind the wall", -10, 12, -1.6, true, false},
        {"wall gone", -10, 12, -1.6, false, true},
        {"34 away", -10, 34, -1.6, false, false},
        {"33.9 away", -10, 33.9, -1.6, false, true},
        {"outside the cone", 0, 0, -1.6, false, false},
        {"behind but within 2.5", -10, -2.4, -1.6, false, true},
        {"eye below the floor", -10, 5, 0.5, false, false},
        {"hidden wall between does not hide", -1, 0.5, -1.6, false, true},
    };
    for (const Case& c : cases) {
        gd_reset();
        rt::nd_set(wall, "vis", rt::num(c.wall_shown ? 1 : 0));
        player = {c.x, c.z, c.eye};
        place(1, -10, 0, 0);
        if (std::string(c.what).find("hidden") != std::string::npos) place(1, -10, 0, 1.5707963267948966);
        frames(1);
        EXPECT_EQ(g(1, "los"), c.seen ? 1 : 0) << c.what;
        EXPECT_EQ(g(1, "st"), c.seen ? 1 : 0) << c.what;
        if (c.seen) {
            EXPECT_EQ(g(1, "lx"), c.x);
            EXPECT_EQ(g(1, "lz"), c.z);
            // Within 26 it aims in the same frame, counting the delay down.
            double dist = std::hypot(c.x + 10, c.z);
            EXPECT_NEAR(g(1, "aim"), dist < 26 ? 0.7 - kDt : 0.7, 1e-12);
        }
        EXPECT_GT(g(1, "lc"), 0.25);
        EXPECT_LT(g(1, "lc"), 0.35);
    }
    // Once alerted a guard sees all round.
    player = {-10, -20, -1.6};
    place(1, -10, 0, 0);
    frames(1);
    EXPECT_EQ(g(1, "los"), 1);
    // A dead player is never seen.
    rt::put(keys::fp_dead, 1);
    place(1, -10, 0, 0);
    frames(1);
    EXPECT_EQ(g(1, "los"), 0);
}

TEST_F(Level, ChaseRushAndAimPerDifficulty) {
    for (double d : {0.0, 1.0, 2.0}) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        rt::put(keys::gv_difficulty, d);
        build();
        rt::nd_set(wall, "vis", rt::num(0));
        double spd = 4.2 + 0.4 * d;
        // Seen at 30: runs at full speed toward where it saw the player.
        player = {-10, 30, -1.6};
        place(1, -10, 0, 0);
        frames(1);
        ASSERT_EQ(g(1, "st"), 1) << d;
        EXPECT_NEAR(g(1, "aim"), 0.7 - 0.15 * d, 1e-12);
        EXPECT_EQ(an(1), "run");
        EXPECT_NEAR(gz(1), spd * kDt, 1e-12);  // it moves in the frame it notices
        // At 20 it faces the player and rushes at 0.75 of that.
        place(1, -10, 10, 0);
        player = {-10, 30, -1.6};
        frames(1);
        EXPECT_EQ(an(1), "run");
        EXPECT_NEAR(gz(1), 10 + 0.75 * spd * kDt, 1e-12);
        // At 8 it aims, counting down, then fires.
        place(1, -10, 22, 0);
        gset(1, "aim", 0.12);
        gset(1, "cd", 0);
        gset(1, "at", 0);
        frames(1);
        EXPECT_EQ(an(1), "aim");
        EXPECT_NEAR(g(1, "aim"), 0.07, 1e-12);
        EXPECT_EQ(g(1, "shots"), 0);
        EXPECT_EQ(gz(1), 22);
        frames(2);
        EXPECT_EQ(g(1, "shots"), 1);
        EXPECT_EQ(g(1, "fl"), 0.06);
    }
    // At difficulty 2 an aiming guard between 5 and 12 rushes when its clock reaches 4 s;
    // the switch restarts the clock, so the next frame it aims again.
    place(1, -10, 22, 0);
    gset(1, "an", rt::text("aim"));
    gset(1, "at", 4 - kDt / 2);
    frames(1);
    EXPECT_EQ(an(1), "run");
    EXPECT_GT(gz(1), 22);
    frames(1);
    EXPECT_EQ(an(1), "aim");
}

TEST_F(Level, FlinchStandsStillAndKeepsItsTimers) {
    build();
    rt::nd_set(wall, "vis", rt::num(0));
    player = {-10, 8, -1.6};
    place(1, -10, 0, 0.3);
    gset(1, "st", 1);
    gset(1, "ht", 0.32);
    gset(1, "aim", 0.5);
    gset(1, "cd", 0.4);
    frames(2);
    EXPECT_EQ(an(1), "hit");
    EXPECT_EQ(g(1, "yaw"), 0.3);
    EXPECT_EQ(g(1, "aim"), 0.5);
    EXPECT_EQ(g(1, "cd"), 0.4);
    EXPECT_EQ(g(1, "los"), 1);  // sight checks go on
    frames(6);
    EXPECT_EQ(an(1), "aim");
}

TEST_F(Level, SearchStopsAtTheSpotThenHeadsForThePlayer) {
    build();
    player = {-10, 12, -1.6};  // behind the wall: never seen
    place(1, -10, 0, 0);
    gset(1, "st", 1);
    gset(1, "lx", -12);
    gset(1, "lz", 0);
    frames(1);
    EXPECT_EQ(an(1), "run");
    frames(20);
    EXPECT_EQ(an(1), "idle");
    EXPECT_EQ(g(1, "lx"), -12);
    frames(static_cast<int>(2.5 / kDt) + 1);
    EXPECT_EQ(g(1, "lx"), -10);
    EXPECT_EQ(g(1, "lz"), 12);
    frames(1);
    EXPECT_EQ(an(1), "run");
}

TEST_F(Level, DeathDropsOnePickupAfter0_9sWithItsPool) {
    const struct {
        double df;
        double pool_x, pool_z;  // relative to the guard facing +x
    } cases[] = {{1, -0.9, 0}, {-1, 0.9, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        rt::sc_set("floor", rt::num(0.5));
        fx_reset();
        build("weapon=4");
        place(1, -10, 0, 1.5707963267948966);
        gd_hit(1, 1, 1000, 1, 0, 0);
        gset(1, "df", c.df);
        double nodes = rt::nd_count();
        frames(static_cast<int>(0.9 / kDt) - 1);
        EXPECT_EQ(rt::nd_count(), nodes);
        EXPECT_EQ(g(1, "drop"), 0);
        frames(2);
        ASSERT_EQ(rt::nd_count(), nodes + 1) << c.df;
        frames(20);
        EXPECT_EQ(rt::nd_count(), nodes + 1);
        double n = nodes;
        EXPECT_EQ(rt::display(rt::nd_get(n, "name")), "Dropped Riot Shotgun");
        EXPECT_EQ(rt::display(rt::nd_get(n, "kind")), "box");
        EXPECT_EQ(rt::display(rt::nd_get(n, "tag")), "pickup");
        EXPECT_EQ(rt::display(rt::nd_get(n, "ex")), "item=shotgun;amount=5");
        EXPECT_EQ(rt::to_num(rt::nd_get(n, "sy")), 0.15);
        EXPECT_NEAR(rt::to_num(rt::nd_get(n, "px")), -10 + 0.6, 1e-12);
        EXPECT_EQ(rt::to_num(rt::nd_get(n, "py")), 0.5 - 0.15);
        std::vector<double> k = nums(keys::dc_k);
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ(k[0], 3);
        EXPECT_EQ(nums(keys::dc_f)[0], 2);
        EXPECT_NEAR(nums(keys::dc_x)[0], -10 + c.pool_x, 1e-12);
        EXPECT_NEAR(nums(keys::dc_z)[0], c.pool_z, 1e-12);
        EXPECT_NEAR(nums(keys::dc_y)[0], 0.5 - 0.012, 1e-12);
        EXPECT_GE(nums(keys::dc_s)[0], 0.55);
        EXPECT_LT(nums(keys::dc_s)[0], 0.8);
    }
    // The patrolling SMG guard drops "Vole SMG" with a magazine of 30.
    gd_hit(0, 0, 1000, 1, 0, 0);
    frames(20);
    double n = rt::nd_count() - 1;
    EXPECT_EQ(rt::display(rt::nd_get(n, "name")), "Dropped Vole SMG");
    EXPECT_EQ(rt::display(rt::nd_get(n, "ex")), "item=smg;amount=30");
}

}  // namespace
