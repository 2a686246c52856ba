// The solid queries: strict overlaps, the one-way clouds and the ground probe's band.
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

using StorySolidsTest = StoryTest;

TEST_F(StorySolidsTest, NoSolidsAnswerNothing) {
    EXPECT_EQ(sy_hit_solid(0, 0, 1, 1, 0, 0), -1);
    EXPECT_FALSE(sy_ground_at(0, 0));
}

TEST_F(StorySolidsTest, OverlapIsStrictAndCloudsCarryOnlyFromAbove) {
    solid(0, 0, 1, 0.5, 1);   // 0: a cloud, top at -0.5
    solid(0, 0, 1, 0.5, 0);   // 1: ground under it
    solid(10, 0, 1, 0.5, 3);  // 2: a spring
    struct Case {
        double x, y, hw, hh, vy, feet, want;
    } cases[] = {
        {2, 0, 1, 0.5, 0, 0, -1},           // edges touching sideways
        {10, -1, 1, 0.5, 0, -1, -1},        // edges touching from above
        {10, -0.9, 1, 0.5, 0, -0.4, 2},     // a hair into the spring
        {0, 0, 1, 0.5, -1, -0.6, 1},        // rising: the cloud is passed, the ground answers
        {0, 0, 1, 0.5, 0, -0.45, 0},        // feet 0.05 below the cloud's top
        {0, 0, 1, 0.5, 0, -0.43, 1},        // 0.07 below: through the cloud
    };
    for (const Case& c : cases)
        EXPECT_EQ(sy_hit_solid(c.x, c.y, c.hw, c.hh, c.vy, c.feet), c.want) << c.x << " " << c.y << " " << c.feet;
}

TEST_F(StorySolidsTest, GroundProbeReachesAQuarterBelowThePoint) {
    solid(0, 1, 2, 1, 0);    // top at 0, bottom at 2
    solid(20, 1, 2, 1, 1);   // a cloud with the same box
    struct Case {
        double x, y;
        bool want;
    } cases[] = {
        {0, -0.2, true},  {0, -0.3, false}, {0, 1.9, true},   {0, 1.96, false},
        {2.04, -0.1, true}, {2.06, -0.1, false},
        {20, -0.2, true}, {20, 0.1, true},   {20, 0.12, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sy_ground_at(c.x, c.y), c.want) << c.x << " " << c.y;
}

}  // namespace
