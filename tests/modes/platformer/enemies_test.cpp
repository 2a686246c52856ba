// The puffs: walking, turning, falling, flying, stomps and hurts, the egg block bumped
// from below and the ground pound's shock.
#include <cmath>

#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Checks how enemies move and how they and the hero harm each other, by calling the step, hurt and
// pound functions directly. Enemies and solids live in parallel lists, and the index returned by
// enemy() or solid() picks one entry from each list. The hero is just a few keys, which hero()
// writes before a step reads them. SetUp puts the hero at x 100, and tests place enemies around
// that point or move the hero. Up is negative y, so a falling hero has a positive vy.
class StoryEnemyTest : public StoryTest {
protected:
    void SetUp() override {
        play();
        with_audio();
        hero(100, 0, 0);
    }
    static void hero(double x, double y, double vy) {
        rt::put(k::sy_px, x);
        rt::put(k::sy_py, y);
        rt::put(k::sy_vy, vy);
    }
};

TEST_F(StoryEnemyTest, WalkersTurnAtEdgesAndWallsButNotInTheAir) {
    hero(10, -30, 0);                   // near enough to wake them, far from touching
    solid(0, 1, 5, 0.5, 0);             // a platform from -5 to 5, top at 0.5
    // Its centre rests 0.45 above the platform top. After all 21 steps it has walked 21 * 0.16 =
    // 3.36 to the left, still short of the edge at -5, so its height must not change.
    double a = enemy(0, 0.05, 0, 0);    // a speed of 0 walks left
    double b = enemy(4.6, 0.05, 0);     // at the right end
    // The given speed sets just the direction: a spiky enemy walks at 1.0, so it moves 0.1 in this
    // step. With no ground below it keeps its direction, and its fall stops gathering speed at 18.
    double c = enemy(20, -3, 2, -1.6);  // in the air, a spiky one
    sy_enemies_step(0.1);
    EXPECT_NEAR(at(k::en_x, a), -0.16, 1e-12);
    EXPECT_EQ(at(k::en_vx, a), -1.6);
    EXPECT_EQ(at(k::en_x, b), 4.6);  // turned: no move in that frame
    EXPECT_EQ(at(k::en_vx, b), -1.6);
    EXPECT_NEAR(at(k::en_x, c), 19.9, 1e-12);
    EXPECT_EQ(at(k::en_vx, c), -1.0);
    for (int i = 0; i < 20; i++) sy_enemies_step(0.1);
    EXPECT_EQ(at(k::en_vy, c), 18);
    EXPECT_NEAR(at(k::en_x, c), 19.9 - 2.0, 1e-9);
    EXPECT_NEAR(at(k::en_y, a), 0.05, 1e-12);
}

TEST_F(StoryEnemyTest, FlyersFollowTheirClockAndFarEnemiesOnlyTick) {
    double f = enemy(90, -2, 1);
    // It is 30.5 from the hero, so its clock runs but it does not move. The flyer, 10 away, does.
    double far = enemy(130.5, 0, 0);
    // The step adds 0.5 before the position is worked out, so the sines see 1.5. A flyer's place
    // comes from its home point and clock, not from adding up moves.
    rt::list_set(k::en_t, f, rt::num(1));
    sy_enemies_step(0.5);
    EXPECT_NEAR(at(k::en_x, f), 90 + 2.5 * std::sin(0.7 * 1.5), 1e-12);
    EXPECT_NEAR(at(k::en_y, f), -2 + 0.8 * std::sin(2.2 * 1.5), 1e-12);
    EXPECT_EQ(at(k::en_x, far), 130.5);
    EXPECT_EQ(at(k::en_t, far), 0.5);
}

TEST_F(StoryEnemyTest, StompsNeedAFallingHeroWellAboveAndNoSpikes) {
    struct Case {
        double kind, hero_y, vy, inv;
        bool stomped;
        double petals;
    } cases[] = {
        {0, -0.5, 3, 0, true, 8},   // falling onto it
        {0, -0.5, 0, 0, false, 7},  // standing on its head hurts
        {0, -0.3, 3, 0, false, 7},  // not high enough
        {2, -0.5, 3, 0, false, 7},  // spikes hurt from above too
        {1, -0.5, 3, 1, true, 8},   // invulnerable: stomps still work
        {0, 0, 0, 1, false, 8},     // invulnerable: a touch does nothing
    };
    for (const Case& c : cases) {
        // A new page restores the eight petals and empties the lists, so the keys for this case
        // must be set after it.
        play();
        rt::put(k::sy_inv, c.inv);
        double e = enemy(100, 0, c.kind);
        // The home point is shifted back by the sway at clock 0.01, so that a flyer is exactly at
        // (100, 0) when the step tests for contact.
        rt::list_set(k::en_x0, e, rt::num(100 - 2.5 * std::sin(0.7 * 0.01)));
        rt::list_set(k::en_y0, e, rt::num(0 - 0.8 * std::sin(2.2 * 0.01)));
        hero(100, c.hero_y, c.vy);
        sy_enemies_step(0.01);
        EXPECT_EQ(at(k::en_on, e) < 0.5, c.stomped) << c.kind << " " << c.hero_y << " " << c.vy;
        EXPECT_EQ(num(k::sy_petals), c.petals) << c.kind << " " << c.hero_y << " " << c.vy;
        if (c.stomped) {
            EXPECT_EQ(num(k::sy_vy), -9);
            EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"Squish!"}));
        }
    }
}

TEST_F(StoryEnemyTest, ADescendingHeroStompsEveryEnemyUnderItAndOnlyInPlay) {
    enemy(100, 0.5, 1);
    enemy(100.2, 0.5, 1);
    rt::list_set(k::en_x0, 0, rt::num(100));
    rt::list_set(k::en_x0, 1, rt::num(100.2));
    hero(100, 0, 5);
    rt::put(k::sy_state, rt::text("clear"));
    // With dt 0 the clock stays at 0 and both sines are 0, so the flyers stay at their home
    // points.
    sy_enemies_step(0);
    EXPECT_EQ(nums(k::en_on), (std::vector<double>{1, 1}));
    rt::put(k::sy_state, rt::text("play"));
    // The first stomp throws the hero upward, yet the second enemy must still be stomped in the
    // same step, so that bounce must not count against it.
    sy_enemies_step(0);
    EXPECT_EQ(nums(k::en_on), (std::vector<double>{0, 0}));
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"Squish!", "Squish!"}));
}

TEST_F(StoryEnemyTest, HurtsKnockBackAndTheLastPetalSendsThePageToOops) {
    hero(5, 0, 0);
    // A source at the hero's own x pushes right; one further right, at 6, pushes left.
    sy_hurt(5);
    EXPECT_EQ(num(k::sy_vx), 7);
    EXPECT_EQ(num(k::sy_vy), -8);
    EXPECT_EQ(num(k::sy_inv), 1.6);
    EXPECT_EQ(num(k::sy_shake), 0.3);
    sy_hurt(4);  // invulnerable
    EXPECT_EQ(num(k::sy_petals), 7);
    rt::put(k::sy_inv, 0);
    sy_hurt(6);
    EXPECT_EQ(num(k::sy_vx), -7);
    // One petal left and a fall: "oops" on the first hurt, -1 after the second.
    rt::put(k::sy_petals, 1);
    // The hero at y 20 is below this line, so the step counts as a fall. It hurts twice although
    // the last hurt left the hero invulnerable, taking petals from 1 to 0 to -1, and then clears
    // the knock-back speed at the safe point.
    rt::put(k::sy_floor_death, 12);
    hero(5, 20, 0);
    rt::put(k::sy_safe_x, 2);
    rt::put(k::sy_safe_y, 0);
    sy_player_step(0.01);
    EXPECT_EQ(num(k::sy_petals), -1);
    EXPECT_EQ(state(), "oops");
    EXPECT_EQ(num(k::sy_px), 2);
    EXPECT_EQ(num(k::sy_vx), 0);
}

TEST_F(StoryEnemyTest, PoundShocksEveryEnemyInReachAndEmptiesBlocks) {
    double block = solid(0, 1, 0.5, 0.5, 2, 1);
    // Six eggs is the most the hero can hold: the block still loses its charge, but the count
    // stays at 6.
    rt::put(k::sy_eggs, 6);
    struct Where {
        double x, y;
        bool hit;
    } enemies[] = {{2.5, -0.5, true}, {-2.6, -0.5, false}, {0, 0.9, true}, {0, 1.0, false}, {1, -2.3, false}};
    // These pairs fix the reach: 2.5 across is hit and 2.6 is not, 1.5 down is hit and 1.6 is not.
    // Being spiky gives no protection.
    for (const Where& w : enemies) enemy(w.x, w.y, 2);
    sy_pound_land(0, 0, block);  // shock centre (0, -0.6)
    for (size_t i = 0; i < std::size(enemies); i++)
        EXPECT_EQ(at(k::en_on, static_cast<double>(i)) < 0.5, enemies[i].hit) << i;
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"Bonk!", "Bonk!"}));
    // Popups start 1 above the enemy: -0.5 - 1 = -1.5.
    EXPECT_EQ(at(k::pp_y, 0), -1.5);
    EXPECT_NEAR(at(k::pp_y, 1), -0.1, 1e-12);
    EXPECT_EQ(at(k::sd_charge, block), 0);
    EXPECT_EQ(at(k::sd_bump, block), 0.25);
    EXPECT_EQ(num(k::sy_eggs), 6);
    EXPECT_EQ(num(k::sy_shake), 0.35);
    // One landing gives two bonks, its own and then the charged block's; the popped enemies add
    // none.
    std::vector<std::string> bonks;
    for (const Sound& s : sounds())
        if (s.name == "bonk") bonks.push_back(std::to_string(s.volume) + "@" + std::to_string(s.pitch));
    EXPECT_EQ(bonks, (std::vector<std::string>{"0.600000@0.600000", "0.700000@1.200000"}));
    plat.calls.clear();
    sy_pound_land(0, 0, block);
    EXPECT_EQ(sounds().back().pitch, 0.8);  // an empty block only bumps
    sy_bump_block(block);
    EXPECT_EQ(num(k::sy_eggs), 6);
}

}  // namespace
