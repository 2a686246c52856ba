// Guard movement: walking with sliding along solids, turning, heading wrap and the
// patrol route option.
#include <cmath>
#include <limits>

#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_world.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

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
    EXPECT_NEAR(gd_walk_to(0, 0.024, 0.032, 5, 0.1), 0.04, 1e-15);
    EXPECT_EQ(px(), 0);
    EXPECT_EQ(yaw(), 1);
    EXPECT_EQ(gd_walk_to(0, 3, 4, 100, 0.1), 0);
    EXPECT_EQ(px(), 3);
    EXPECT_EQ(pz(), 4);
    EXPECT_DOUBLE_EQ(gd_walk_to(0, 3, 14, 2, 0.5), 9);
    EXPECT_DOUBLE_EQ(pz(), 5);
}

TEST_F(Walk, SlidesAlongWalls) {
    // A wall along x just ahead in +z: the diagonal step is blocked, the x step free.
    box(0, -1.5, 1, 10, 1.5, 0.2);
    one_guard(0, 0.45);
    gd_walk_to(0, 5, 5, 1, 0.5);
    EXPECT_GT(px(), 0);
    EXPECT_EQ(pz(), 0.45);
    EXPECT_EQ(ry(), yaw());  // turned toward the target all the same
    EXPECT_GT(yaw(), 0);

    // A wall along z ahead in +x: only the z step is free.
    rt::sc_new(rt::text("Stage"), rt::text("3d"));
    box(1, -1.5, 0, 0.2, 1.5, 10);
    one_guard(0.45, 0);
    gd_walk_to(0, 5, 5, 1, 0.5);
    EXPECT_EQ(px(), 0.45);
    EXPECT_GT(pz(), 0);

    // Free both ways alone but not together (a post on the diagonal): x wins.
    rt::sc_new(rt::text("Stage"), rt::text("3d"));
    box(0.8, -1.5, 0.8, 0.2, 1.5, 0.2);
    one_guard(0, 0);
    gd_walk_to(0, 5, 5, 0.5, 1);
    EXPECT_GT(px(), 0);
    EXPECT_EQ(pz(), 0);

    // Boxed in: stays, still turns.
    rt::sc_new(rt::text("Stage"), rt::text("3d"));
    box(0, -1.5, 0, 2, 1.5, 2);
    one_guard(0, 0, 0);
    gd_walk_to(0, 5, 0, 1, 0.1);
    EXPECT_EQ(px(), 0);
    EXPECT_NEAR(yaw(), 1.5707963267948966 * 0.6, 1e-12);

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
    gd_face(0, -3.0, 1);
    EXPECT_NEAR(yaw(), 3.0 + (6.28318 - 6.0), 1e-12);
    EXPECT_EQ(ry(), yaw());
    gd_face(0, 0, 0);
    EXPECT_NEAR(yaw(), 3.28318, 1e-12);
    EXPECT_NEAR(gd_wrap(-3.2), -3.2 + 6.28318, 1e-15);
    EXPECT_EQ(gd_wrap(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(gd_wrap(std::numeric_limits<double>::quiet_NaN()), 0);
    double big = gd_wrap(1e10);
    EXPECT_LE(std::fabs(big), 3.14159);
    // A scene heading of inf walks without turning forever.
    rt::nd_set(row, "ry", rt::num(std::numeric_limits<double>::infinity()));
    gset(0, "yaw", std::numeric_limits<double>::infinity());
    gd_walk_to(0, 5, 5, 1, 0.1);
    gd_face(0, 1, 0.5);
}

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
