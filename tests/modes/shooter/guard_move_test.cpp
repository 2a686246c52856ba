// Guard movement: walking with sliding along solids, turning, heading wrap and the
// patrol route option.
#include <cmath>
#include <limits>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_guard.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

// Walks and turns a single guard, row 0 of the guard table, and reads the outcome from both places
// that hold it: position and ry from the scene node, yaw from the table. one_guard adds the node,
// gathers the solids and then resets the table, so boxes meant as obstacles are placed before it
// is called. Tests that loop over cases start a new stage each time, which keeps the guard under
// test at row 0.
class Walk : public WorldTest {
protected:
    double row = 0;
    void one_guard(double x, double z, double ry = 0, std::string_view options = "") {
        row = guard(x, z, ry, options);
        fx_solids_build();
        gd_reset();
    }
    double px() const { return rt::to_num(rt::nd_get(row, "px")); }
    double pz() const { return rt::to_num(rt::nd_get(row, "pz")); }
    double yaw() const { return rt::to_num(gget(0, "yaw")); }
    double ry() const { return rt::to_num(rt::nd_get(row, "ry")); }
};

TEST_F(Walk, CloseTargetIsLeftAloneAndShortStepsLandExactly) {
    one_guard(0, 0, 1);
    // The target is hypot(0.024, 0.032) = 0.04 away and a step could cover 5 x 0.1 = 0.5, yet the
    // guard neither moves nor turns. The result is the distance still to go.
    EXPECT_NEAR(gd_walk_to(0, 0.024, 0.032, 5, 0.1), 0.04, 1e-15);
    EXPECT_EQ(px(), 0);
    EXPECT_EQ(yaw(), 1);
    // The step of 100 x 0.1 = 10 exceeds the distance of 5, so the guard lands exactly on the
    // target instead of overshooting.
    EXPECT_EQ(gd_walk_to(0, 3, 4, 100, 0.1), 0);
    EXPECT_EQ(px(), 3);
    EXPECT_EQ(pz(), 4);
    EXPECT_DOUBLE_EQ(gd_walk_to(0, 3, 14, 2, 0.5), 9);
    EXPECT_DOUBLE_EQ(pz(), 5);
}

TEST_F(Walk, SlidesAlongWalls) {
    struct Case {
        const char* what;
        double wall[6];   // centre and half extents of a 3-high wall or post
        double from[2];   // the guard's start
        bool moves_x, moves_z;
    };
    // Each walks toward (5, 5), a step of 0.5.
    const Case cases[] = {
        {"wall along x ahead: slides along x", {0, -1.5, 1, 10, 1.5, 0.2}, {0, 0.45}, true, false},
        {"wall along z ahead: slides along z", {1, -1.5, 0, 0.2, 1.5, 10}, {0.45, 0}, false, true},
        {"post on the diagonal, both single steps free: x wins", {0.8, -1.5, 0.8, 0.2, 1.5, 0.2}, {0, 0}, true, false},
        {"boxed in: stays", {0, -1.5, 0, 2, 1.5, 2}, {0, 0}, false, false},
    };
    // In the post case the step is about 0.354 on each axis, which leaves roughly 0.246 to the
    // post's faces at 0.6. That is too close on both axes together, while either axis alone stays
    // clear.
    for (const Case& c : cases) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        box(c.wall[0], c.wall[1], c.wall[2], c.wall[3], c.wall[4], c.wall[5]);
        one_guard(c.from[0], c.from[1]);
        gd_walk_to(0, 5, 5, 1, 0.5);
        EXPECT_EQ(px() != c.from[0], c.moves_x) << c.what;
        EXPECT_EQ(pz() != c.from[1], c.moves_z) << c.what;
        // Turned toward the target all the same (fully: 6 x dt is above 1).
        EXPECT_DOUBLE_EQ(yaw(), std::atan2(5 - c.from[0], 5 - c.from[1])) << c.what;
        EXPECT_EQ(ry(), yaw());
    }

    // A low step and a hidden wall do not stop it.
    rt::sc_new(rt::text("Stage"), rt::text("3d"));
    box(1, -0.1, 0, 0.2, 0.1, 3);
    double hidden = box(2, -1.5, 0, 0.2, 1.5, 3);
    rt::nd_set(hidden, "vis", rt::num(0));
    one_guard(0, 0);
    gd_walk_to(0, 3, 0, 10, 1);
    EXPECT_EQ(px(), 3);
}

TEST_F(Walk, HeadingWrapTakesTheShortWayAndEnds) {
    one_guard(0, 0, 3.0);
    // From 3.0 to -3.0 the plain difference is -6, which wraps to +0.28318. The guard therefore
    // turns onward through pi, and the stored yaw ends at 3.28318 without being wrapped itself.
    gd_face(0, -3.0, 1);
    EXPECT_NEAR(yaw(), 3.0 + (6.28318 - 6.0), 1e-12);
    EXPECT_EQ(ry(), yaw());
    // The last argument is the share of the difference to turn, so 0 leaves the heading alone.
    gd_face(0, 0, 0);
    EXPECT_NEAR(yaw(), 3.28318, 1e-12);
    EXPECT_NEAR(gd_wrap(-3.2), -3.2 + 6.28318, 1e-15);
    EXPECT_EQ(gd_wrap(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(gd_wrap(std::numeric_limits<double>::quiet_NaN()), 0);
    double big = gd_wrap(1e10);
    EXPECT_LE(std::fabs(big), 3.14159);
    // A scene heading of inf walks without turning forever.
    rt::nd_set(row, "ry", rt::num(std::numeric_limits<double>::infinity()));
    // The table holds its own yaw, so the infinity has to be set here as well as on the node. The
    // two calls below pass simply by returning.
    gset(0, "yaw", std::numeric_limits<double>::infinity());
    gd_walk_to(0, 5, 5, 1, 0.1);
    gd_face(0, 1, 0.5);
}

// Numbers pair up as x then z. Empty and blank pieces are skipped while other text counts as 0, so
// "1__2_ _3_x" gives 1, 2, 3, 0.
TEST_F(Walk, PatrolPoints) {
    const struct {
        const char* options;
        std::vector<double> points;
    } cases[] = {
        {"", {}},
        {"patrol=0_0_12_0_12_-8_0_-8", {0, 0, 12, 0, 12, -8, 0, -8}},
        {"patrol=3_4", {3, 4}},
        {"patrol=1__2_ _3_x", {1, 2, 3, 0}},
        {"patrol", {}},
    };
    for (const auto& c : cases) {
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        one_guard(0, 0, 0, c.options);
        EXPECT_EQ(gd_patrol_points(0), c.points) << c.options;
    }
}

}  // namespace
