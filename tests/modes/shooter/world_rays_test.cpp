// Solids and rays of the shooter world.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

// ray_box takes an origin, a direction and the two corners of the box. It returns the distance to
// the point of entry, 0 from inside and -1 for a miss. A slab test divides by the direction, so an
// axis where that is zero can only be judged by whether the origin lies between the bounds.
TEST(RayBox, SlabCases) {
    struct Case {
        const char* what;
        double o[3], d[3];
        double want;
    };
    // The unit box around the origin.
    const Case cases[] = {
        {"parallel to x, outside in y", {-5, 2, 0}, {1, 0, 0}, -1},
        {"parallel to x, outside in z", {-5, 0, -1.5}, {1, 0, 0}, -1},
        {"parallel on the bound counts inside", {-5, 1, 0}, {1, 0, 0}, 4},
        {"straight in", {-5, 0, 0}, {1, 0, 0}, 4},
        {"pointing away", {-5, 0, 0}, {-1, 0, 0}, -1},
        {"origin inside", {0.5, 0.2, 0}, {0, 0, 1}, 0},
        {"zero direction inside", {0, 0, 0}, {0, 0, 0}, 0},
        {"zero direction outside", {3, 0, 0}, {0, 0, 0}, -1},
        {"diagonal", {-3, -3, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, 2 * std::sqrt(2.0)},
    };
    // The diagonal goes from (-3, -3) to (-1, -1), which is 2 on both axes and 2 * sqrt(2) in
    // length. Its direction is rounded, hence the tolerance.
    for (const Case& c : cases)
        EXPECT_NEAR(ray_box(c.o[0], c.o[1], c.o[2], c.d[0], c.d[1], c.d[2], -1, -1, -1, 1, 1, 1), c.want, 1e-12)
            << c.what;
}

// An origin inside gives -1 here, where ray_box gives 0. From z = -5 the unit sphere is met at z =
// -1, after 4.
TEST(RaySphere, NearSurfaceOnly) {
    EXPECT_DOUBLE_EQ(ray_sphere(0, 0, -5, 0, 0, 1, 0, 0, 0, 1), 4);
    EXPECT_EQ(ray_sphere(0, 0, 5, 0, 0, 1, 0, 0, 0, 1), -1);     // centre behind the origin
    EXPECT_EQ(ray_sphere(0, 0, 0.5, 0, 0, 1, 0, 0, 0, 1), -1);   // origin inside
    EXPECT_EQ(ray_sphere(0, 2, -5, 0, 0, 1, 0, 0, 0, 1), -1);    // passes beside
}

class Rays : public WorldTest {};

TEST_F(Rays, NearestVisibleSolidAndItsFace) {
    // The centre comes first, then the half sizes: this box spans x 9 to 11. Heights grow
    // downwards, so y = -1 is above the floor at 0.
    double a = box(10, -1, 0, 1, 1, 1);
    double b = box(5, -1, 3, 1, 1, 1);  // beside the ray
    double c = box(20, -1, 0, 1, 1, 1);
    fx_solids_build();
    EXPECT_EQ(nums(keys::fx_solids), (std::vector<double>{a, b, c}));
    RayHit r = ray_world(0, -1, 0, 1, 0, 0, 120);
    EXPECT_DOUBLE_EQ(r.dist, 9);
    EXPECT_EQ(r.hit, a);
    EXPECT_EQ(r.face, 0);
    r = ray_world(30, -1, 0, -1, 0, 0, 120);
    EXPECT_EQ(r.hit, c);
    EXPECT_EQ(r.face, 1);
    r = ray_world(0, -1, 0, 1, 0, 0, 5);  // out of reach
    // A miss reports the reach as its distance and 0 as its face, which is also a real face, so
    // hit has to be looked at first.
    EXPECT_EQ(r.dist, 5);
    EXPECT_EQ(r.hit, kRayNothing);
    EXPECT_EQ(r.face, 0);
    r = ray_world(0, -1, 0, 1, 0, 0, 0);
    EXPECT_EQ(r.hit, kRayNothing);
}

// The boxes share the plane z = 0, in which the ray runs, and both are entered at 5 - 1 = 4. A
// later solid must be strictly nearer to replace an earlier one.
TEST_F(Rays, EqualDistanceGoesToTheEarlierSolid) {
    double first = box(5, -1, 0.5, 1, 1, 0.5);
    box(5, -1, -0.5, 1, 1, 0.5);
    fx_solids_build();
    RayHit r = ray_world(0, -1, 0, 1, 0, 0, 50);
    EXPECT_EQ(r.hit, first);
    EXPECT_DOUBLE_EQ(r.dist, 4);
}

TEST_F(Rays, FloorOnlyGoingDownAndOnlyWhenStrictlyNearer) {
    fx_solids_build();
    RayHit r = ray_world(0, -2, 0, 0, 1, 0, 50);
    EXPECT_EQ(r.dist, 2);
    EXPECT_EQ(r.hit, kRayFloor);
    EXPECT_EQ(r.face, 2);
    // The floor height takes effect without a new build: the plane moves from y = 0 to 1 and the
    // distance from 2 to 3.
    rt::sc_set("floor", rt::num(1));
    EXPECT_EQ(ray_world(0, -2, 0, 0, 1, 0, 50).dist, 3);
    EXPECT_EQ(ray_world(0, -2, 0, 0, -1, 0, 50).hit, kRayNothing);  // upward
    EXPECT_EQ(ray_world(0, -2, 0, 1, 0, 0, 50).hit, kRayNothing);   // level
    // A solid whose top lies on the floor plane wins the tie.
    double slab = box(0, 1.5, 0, 1, 0.5, 1);
    fx_solids_build();
    r = ray_world(0, -2, 0, 0, 1, 0, 50);
    EXPECT_EQ(r.hit, slab);
    EXPECT_EQ(r.face, 2);
}

TEST_F(Rays, EdgeGoesToTheLowerFaceAndInsideIsDistanceZero) {
    double row = box(0, 0, 0, 1, 1, 1);
    fx_solids_build();
    RayHit r = ray_world(-5, -1, 0, 1, 0, 0, 50);  // along the top edge: faces 0 and 2 tie
    EXPECT_EQ(r.hit, row);
    EXPECT_EQ(r.face, 0);
    // The bottom is 1 - 0.8 = 0.2 away, the top 1.8 and the sides 1, so the face is 3 although the
    // ray points along x.
    r = ray_world(0, 0.8, 0, 1, 0, 0, 50);  // inside, nearest the bottom
    EXPECT_EQ(r.dist, 0);
    EXPECT_EQ(r.hit, row);
    EXPECT_EQ(r.face, 3);
}

TEST_F(Rays, HiddenSolidPassesThroughUntilShownAgain) {
    double wall = box(5, -1, 0, 0.2, 2, 3);
    fx_solids_build();
    // Visibility is read at the time of the query, so hiding and showing the wall needs no
    // rebuild.
    rt::nd_set(wall, "vis", rt::num(0));
    EXPECT_EQ(ray_world(0, -1, 0, 1, 0, 0, 50).hit, kRayNothing);
    EXPECT_TRUE(fx_spot_free(5, 0, 0.3, 0));
    rt::nd_set(wall, "vis", rt::num(0.5));  // the ray tests want strictly above 0.5
    EXPECT_EQ(ray_world(0, -1, 0, 1, 0, 0, 50).hit, kRayNothing);
    EXPECT_TRUE(fx_is_solid(wall));
    rt::nd_set(wall, "vis", rt::num(1));
    EXPECT_EQ(ray_world(0, -1, 0, 1, 0, 0, 50).hit, wall);
    EXPECT_FALSE(fx_spot_free(5, 0, 0.3, 0));
}

TEST_F(Rays, ClearSegments) {
    box(5, -1, 0, 0.2, 2, 3);
    fx_solids_build();
    // The wall spans x 4.8 to 5.2, so a segment that ends at 4 stays clear of it.
    EXPECT_FALSE(ray_clear(0, -1.6, 0, 10, -1.6, 0));
    EXPECT_TRUE(ray_clear(0, -1.6, 0, 4, -1.6, 0));
    EXPECT_TRUE(ray_clear(5, -1, 0, 5.0005, -1, 0));    // inside the wall but shorter than 0.001
    EXPECT_FALSE(ray_clear(0, -1, 0, 0, 1, 0));        // through the floor
}

TEST_F(Rays, StandingBodyIgnoresStepsAndBeams) {
    struct Case {
        const char* what;
        double y, sy;  // box centre and half height; feet at 0
        bool free;
    };
    const Case cases[] = {
        {"step with its top 0.35 up", -0.175, 0.175, true},
        {"step with its top 0.36 up", -0.18, 0.18, false},
        {"beam with its bottom 1.7 up", -1.8, 0.1, true},
        {"beam with its bottom 1.6 up", -1.7, 0.1, false},
        {"wall", -1.5, 1.5, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh scene: the 0.36 step would otherwise still block the beam case
        // after it.
        rt::sc_new(rt::text("Stage"), rt::text("3d"));
        box(0, c.y, 0, 1, c.sy, 1);
        fx_solids_build();
        EXPECT_EQ(fx_spot_free(0, 0, 0.3, 0), c.free) << c.what;
    }
    // The footprint test is strict: touching the widened box does not block.
    EXPECT_TRUE(fx_spot_free(1.3, 0, 0.3, 0));
    // The half width 1 widened by the radius 0.3 gives 1.3, so 1.29 is just inside.
    EXPECT_FALSE(fx_spot_free(1.29, 0, 0.3, 0));
}

TEST_F(Rays, SolidsAreBoxesWithTheFiveTagsOnly) {
    double s = box(0, 0, 0, 1, 1, 1, "solid");
    double d = box(0, 0, 0, 1, 1, 1, "door");
    box(0, 0, 0, 1, 1, 1, "solid wall");
    double c = box(0, 0, 0, 1, 1, 1, "console");
    box(0, 0, 0, 1, 1, 1, "solid", "actor");
    double w = box(0, 0, 0, 1, 1, 1, "wreck");
    double g = box(0, 0, 0, 1, 1, 1, "glass");
    box(0, 0, 0, 1, 1, 1, "Solid");
    fx_solids_build();
    EXPECT_EQ(nums(keys::fx_solids), (std::vector<double>{s, d, c, w, g}));
    fx_solids_build();  // rebuilt, not appended
    EXPECT_EQ(rt::list_len(keys::fx_solids), 5);
    rt::nd_set(s, "vis", rt::num(0.4));
    EXPECT_FALSE(fx_is_solid(s));
    // This stands for the "solid wall" box, made two after s, and relies on handles being numbered
    // in sequence.
    EXPECT_FALSE(fx_is_solid(s + 2));
}

}  // namespace
