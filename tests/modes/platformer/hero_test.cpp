// The hero's step on small pages at 0.033 s a step: standing, the jump buffer and
// coyote time, held and tapped jumps, flutter, pound, springs, egg blocks, falls off
// the page, the trail, licks and throws.
#include <cmath>

#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

constexpr double kDt = 0.033;

class StoryHeroTest : public StoryTest {
protected:
    // Ground from x -20 to 20 with its top at y 0.5, the hero above x 0.
    void meadow() {
        node("ground", 0, 1, 20, 0.5);
        node("player", 0, -0.5);
        play();
        settle();
    }
    // A step that begins in the air however the last one ended (and cannot flutter).
    void air_step(std::set<std::string> held = {}) {
        rt::put(k::sy_ground, 0);
        rt::put(k::sy_coyote, 0);
        rt::put(k::sy_flutter_fuel, 0);
        step(kDt, std::move(held));
    }
    // The highest point of a jump held for `hold` steps.
    double jump_top(int hold) {
        double top = num(k::sy_py);
        for (int i = 0; i < 60; i++) {
            step(kDt, i < hold ? std::set<std::string>{"space"} : std::set<std::string>{});
            top = std::min(top, num(k::sy_py));
        }
        return top;
    }
};

TEST_F(StoryHeroTest, StandingStillLandsEveryStepWithoutSquash) {
    meadow();
    for (int i = 0; i < 10; i++) step(kDt);
    EXPECT_EQ(num(k::sy_ground), 1);
    EXPECT_NEAR(num(k::sy_py), 0.5 - 0.58 - 0.001, 1e-12);
    EXPECT_EQ(num(k::sy_vy), 0);
    EXPECT_EQ(num(k::sy_squash), 0);
    EXPECT_EQ(num(k::sy_safe_x), 0);
    EXPECT_EQ(nums(k::hy).size(), 60u);
    EXPECT_EQ(nums(k::hy).back(), num(k::sy_py));
}

TEST_F(StoryHeroTest, JumpBufferHonoursAPressUpTo14HundredthsEarly) {
    for (int early : {3, 4}) {
        meadow();
        air_step({"space"});  // the press, in the air
        for (int i = 1; i < early; i++) air_step({"space"});
        step(kDt, {"space"});  // the first step that begins on ground
        EXPECT_EQ(num(k::sy_vy) < -10, early == 3) << early;
    }
}

TEST_F(StoryHeroTest, CoyoteTimeAcceptsAJumpForATenthAfterTheLedge) {
    for (int air : {2, 3}) {
        node("ground", -10, 1, 10, 0.5);  // ends at x 0
        node("player", -0.2, -0.5);
        play();
        settle();
        rt::put(k::sy_px, 0.5);  // over the edge, still grounded from the last step
        step(kDt);
        EXPECT_EQ(num(k::sy_ground), 0);
        for (int i = 0; i < air; i++) step(kDt);
        step(kDt, {"space"});
        EXPECT_EQ(num(k::sy_vy) < -10, air == 2) << air;
        rt::sc_new(rt::text("Meadow"), rt::text("3d"));
    }
}

TEST_F(StoryHeroTest, AHeldJumpRisesHigherThanATap) {
    meadow();
    double held = jump_top(60);
    meadow();
    step(kDt, {"space"});
    EXPECT_NEAR(num(k::sy_vy), -13 + 19 * kDt, 1e-12);
    EXPECT_NEAR(num(k::sy_squash), -0.35 * std::pow(0.0006, kDt), 1e-12);
    double vy = num(k::sy_vy);
    step(kDt);  // let go during the rise
    EXPECT_NEAR(num(k::sy_vy), vy + 34 * kDt, 1e-12);
    meadow();
    double tap = jump_top(1);
    EXPECT_LT(held, tap - 1);
}

TEST_F(StoryHeroTest, FlutterHoversNearMinusOneUntilTheFuelRunsOut) {
    meadow();
    int flutters = 0;
    double lowest_vy = 0;
    for (int i = 0; i < 40; i++) {
        step(kDt, {"space"});
        if (num(k::sy_flutter) > 0.5) {
            flutters++;
            lowest_vy = std::max(lowest_vy, num(k::sy_vy));
        }
    }
    EXPECT_GT(flutters, 5);
    EXPECT_LT(num(k::sy_flutter_fuel), 1 - 5 * kDt + 1e-9);
    EXPECT_LT(lowest_vy, 0.5);  // hovering: the fall never gathers speed while it lasts
}

TEST_F(StoryHeroTest, PoundHangsThenFallsAt26AndShocksTheLanding) {
    meadow();
    rt::put(k::sy_py, -6);
    rt::put(k::sy_ground, 0);
    step(kDt, {"s"});
    EXPECT_EQ(num(k::sy_pound), 1);
    EXPECT_EQ(num(k::sy_vx), 0);
    for (int i = 0; i < 5; i++) step(kDt, {"space"});  // no jump and no flutter while pounding
    EXPECT_EQ(num(k::sy_vy), 0);
    EXPECT_NEAR(num(k::sy_py), -6, 1e-12);
    step(kDt);
    EXPECT_EQ(num(k::sy_vy), 26);
    EXPECT_NEAR(num(k::sy_py), -6 + 26 * kDt, 1e-9);  // 8 sub-steps cover the whole 0.858
    while (num(k::sy_pound) > 0) step(kDt);
    EXPECT_EQ(num(k::sy_ground), 1);
    EXPECT_EQ(num(k::sy_shake), 0.35);
    EXPECT_NEAR(num(k::sy_squash), 0.35 * std::pow(0.0006, kDt), 1e-12);
    EXPECT_EQ(calls_of("plat_pfx_burst").size(), 2u);  // the landing burst and the dust
}

TEST_F(StoryHeroTest, SpringLaunchesAndEndsAPound) {
    node("spring", 0, 1, 1, 0.5);
    node("player", 0, -3);
    play();
    rt::put(k::sy_pound, 1);
    rt::put(k::sy_pound_t, 0.5);
    rt::put(k::sy_flutter_fuel, 0);
    for (int i = 0; i < 30 && num(k::sy_vy) >= 0; i++) step(kDt);
    EXPECT_EQ(num(k::sy_vy), -21);
    EXPECT_EQ(num(k::sy_pound), 0);
    EXPECT_EQ(num(k::sy_flutter_fuel), 1);
    EXPECT_EQ(at(k::sd_bump, 0), 0.3);
    EXPECT_EQ(num(k::sy_ground), 0);
}

TEST_F(StoryHeroTest, HeadBumpsAnEggBlockOnceForAnEgg) {
    node("ground", 0, 1, 20, 0.5);
    node("eggblock", 0, -2.6, 0.5, 0.5, "eggs=2");  // underside at -2.1
    node("player", 0, -0.5);
    play();
    settle();
    // A short hop: a held jump would flutter up into the block again.
    for (int i = 0; i < 30; i++) step(kDt, i < 3 ? std::set<std::string>{"space"} : std::set<std::string>{});
    EXPECT_EQ(num(k::sy_eggs), 1);
    EXPECT_EQ(at(k::sd_charge, 1), 1);
    EXPECT_GT(num(k::sy_py), -2.1 + 0.58);  // the rise stopped under the block
}

TEST_F(StoryHeroTest, FallingOffThePageCostsTwoPetalsAndReturnsToTheSafePoint) {
    meadow();
    for (int i = 0; i < 5; i++) step(kDt);  // standing: the safe point is where it stands
    rt::put(k::sy_inv, 1);  // a fall hurts even while invulnerable
    rt::put(k::sy_px, 30);  // past the ground's end
    for (int i = 0; i < 60 && num(k::sy_petals) == 8; i++) step(kDt);
    EXPECT_EQ(num(k::sy_petals), 6);
    EXPECT_EQ(num(k::sy_px), 0);
    EXPECT_NEAR(num(k::sy_py), 0.5 - 0.58 - 0.001 - 1, 1e-12);
    EXPECT_EQ(num(k::sy_vx), 0);
    EXPECT_EQ(num(k::sy_vy), 0);
    EXPECT_EQ(num(k::sy_inv), 1.6);
}

TEST_F(StoryHeroTest, TongueAndThrows) {
    meadow();
    with_audio();
    step(kDt, {"k"});  // no eggs: nothing
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
    EXPECT_TRUE(sound_names().empty());
    rt::put(k::sy_eggs, 2);
    rt::put(k::sy_vx, 5);
    step(kDt);
    step(kDt, {"k", "w"});
    ASSERT_EQ(rt::list_len(k::eg_x), 1);
    EXPECT_EQ(at(k::eg_vx, 0), 7);  // upward: the hero's speed left out
    EXPECT_EQ(at(k::eg_vy, 0), -15);
    EXPECT_EQ(num(k::sy_eggs), 1);
    step(kDt, {"j"});
    EXPECT_NEAR(num(k::sy_tongue), 0.001 + kDt, 1e-12);
    for (int i = 0; i < 9; i++) step(kDt, {"j"});
    EXPECT_EQ(num(k::sy_tongue), 0);
    EXPECT_EQ(num(k::sy_tongue_cd), 0.12);
}

}  // namespace
