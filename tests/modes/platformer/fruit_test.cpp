// Eating fruit (goal, lucky kind, melons, hearts, the combo chime) and the tongue.
#include <cmath>

#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// Feeds fruit and enemies straight to sy_eat_fruit and sy_tongue_check, without a hero step in
// between. The page has a goal of 30 so that single fruits do not clear it by accident. Eating
// switches the fruit off in its list and updates the counters, the combo, the popups and the
// sounds, which the tests read back. The tongue check finds its tip from the hero's keys and
// passes fruit through the same eating rules.
class StoryFruitTest : public StoryTest {
protected:
    void SetUp() override {
        play("goal=30");
        with_audio();
        rt::put(k::sy_py, 0);
    }
    std::vector<double> pitches(std::string_view name) const {
        std::vector<double> out;
        for (const Sound& s : sounds())
            if (s.name == name) out.push_back(s.pitch);
        return out;
    }
};

TEST_F(StoryFruitTest, HeartsGivePetalsUpToEightAndCountNothing) {
    // The first heart would give 9 but stops at 8; the popup says "+2 petals" even when nothing is
    // gained.
    rt::put(k::sy_petals, 7);
    sy_eat_fruit(fruit(1, 2, 4));
    EXPECT_EQ(num(k::sy_petals), 8);
    sy_eat_fruit(fruit(1, 2, 4));
    EXPECT_EQ(num(k::sy_petals), 8);
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"+2 petals", "+2 petals"}));
    EXPECT_EQ(nums(k::pp_y), (std::vector<double>{1.2, 1.2}));
    EXPECT_EQ(nums(k::fr_on), (std::vector<double>{0, 0}));
    for (rt::NumKey key : {k::sy_fruits, k::sy_combo_note, k::sy_combo_t, k::sy_full}) EXPECT_EQ(num(key), 0);
    EXPECT_EQ(sound_names(), (std::vector<std::string>{"heart", "heart"}));
}

TEST_F(StoryFruitTest, LuckyKindAndMelonsCountThree) {
    struct Case {
        double lucky, kind;
        double fruits, melons;
        std::vector<std::string> popups;
    } cases[] = {
        {3, 3, 3, 1, {"Melon! +3"}},
        {0, 0, 3, 0, {"Lucky! +3"}},
        {2, 3, 3, 1, {"Melon! +3"}},
        {2, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        play("goal=30");
        rt::put(k::sy_lucky, c.lucky);
        sy_eat_fruit(fruit(0, 0, c.kind));
        EXPECT_EQ(num(k::sy_fruits), c.fruits) << c.kind;
        EXPECT_EQ(num(k::sy_melons), c.melons) << c.kind;
        EXPECT_EQ(list_texts(k::pp_txt), c.popups) << c.kind;
        EXPECT_EQ(pitches("sparkle").size(), c.popups.size()) << c.kind;
        EXPECT_EQ(num(k::sy_full), 0.25);
        EXPECT_EQ(num(k::sy_combo_t), 1.2);
    }
}

TEST_F(StoryFruitTest, TheGoalClearsOnlyAPageInPlay) {
    // 29 + 3 = 32 passes the goal, and the surplus is kept. The clear restarts the state clock at
    // 0.
    rt::put(k::sy_fruits, 29);
    rt::put(k::sy_state_t, 5);
    sy_eat_fruit(fruit(0, 0, 2));  // grapes are the default lucky kind
    EXPECT_EQ(num(k::sy_fruits), 32);
    EXPECT_EQ(state(), "clear");
    EXPECT_EQ(num(k::sy_state_t), 0);
    // A clock of 1 shows whether the next fruit clears the page again: it counts, but must not
    // restart the clock or repeat the sound.
    rt::put(k::sy_state_t, 1);
    sy_eat_fruit(fruit(0, 0, 0));
    EXPECT_EQ(num(k::sy_fruits), 33);
    EXPECT_EQ(num(k::sy_state_t), 1);
    EXPECT_EQ(pitches("clear").size(), 1u);
}

TEST_F(StoryFruitTest, ComboChimesClimbTheScaleAndWrapAfterTen) {
    struct Case {
        double note, pitch;
    } cases[] = {{0, 0.5}, {1, 0.5 * std::pow(2, 2.0 / 12)}, {10, 0.5}, {17, 1.0}, {9, 0.5 * std::pow(2, 16.0 / 12)}};
    for (const Case& c : cases) {
        // Drops the earlier chimes so that exactly one is left to compare.
        plat.calls.clear();
        rt::put(k::sy_combo_note, c.note);
        sy_eat_fruit(fruit(0, 0, 0));
        ASSERT_EQ(pitches("chime").size(), 1u);
        EXPECT_NEAR(pitches("chime")[0], c.pitch, 1e-12) << c.note;
        EXPECT_EQ(num(k::sy_combo_note), c.note + 1);
    }
}

TEST_F(StoryFruitTest, TongueTipFollowsReachFacingAndAim) {
    rt::put(k::sy_px, 10);
    rt::put(k::sy_py, 2);
    // The mouth is 0.55 ahead of the hero and 0.35 above. At 0.15 the tongue is out by 3.3, giving
    // 10 + 0.55 + 3.3 = 13.85. Aimed up, the same length splits into 0.6 across and 0.8 up: 9.45 -
    // 1.98 = 7.47 and 1.65 - 2.64 = -0.99. At 0 and at 0.5 the tip is back at the mouth.
    struct Case {
        double tongue, face, up, x, y;
    } cases[] = {
        {0.15, 1, 0, 13.85, 1.65}, {0.15, -1, 1, 7.47, -0.99}, {0, 1, 0, 10.55, 1.65}, {0.5, -1, 0, 9.45, 1.65},
    };
    for (const Case& c : cases) {
        rt::put(k::sy_tongue, c.tongue);
        rt::put(k::sy_face, c.face);
        rt::put(k::sy_tongue_up, c.up);
        auto [x, y] = sy_tongue_tip();
        EXPECT_NEAR(x, c.x, 1e-4) << c.tongue << " " << c.face;
        EXPECT_NEAR(y, c.y, 1e-4) << c.tongue << " " << c.face;
    }
}

TEST_F(StoryFruitTest, TongueSwallowsTheFirstEnemyAndThenEatsNothingMore) {
    rt::put(k::sy_tongue, 0.15);  // tip at (3.85, -0.35) from the origin
    // The fruit is within reach too, but enemies are tested first and a hit ends the lick's catch.
    double f = fruit(3.9, -0.3, 0);
    enemy(3.5, -0.35, 0);
    sy_tongue_check();
    EXPECT_EQ(at(k::en_on, 0), 0);
    EXPECT_EQ(at(k::fr_on, f), 1);
    EXPECT_EQ(num(k::sy_eggs), 1);
    EXPECT_EQ(num(k::sy_full), 0.4);
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"Gulp! +egg"}));
    // The hit flag is still set, so a later check in the same lick must leave the fruit alone.
    sy_tongue_check();
    EXPECT_EQ(at(k::fr_on, f), 1);
}

TEST_F(StoryFruitTest, SpikyEnemiesOnlySparkAndTwoFruitGoInOneLick) {
    rt::put(k::sy_tongue, 0.15);
    enemy(3.85, 0, 2);
    double f = fruit(3.9, -0.3, 0);
    sy_tongue_check();
    EXPECT_EQ(at(k::en_on, 0), 1);
    EXPECT_EQ(at(k::fr_on, f), 1);
    EXPECT_EQ(num(k::sy_eggs), 0);
    EXPECT_EQ(calls_of("plat_pfx_burst").size(), 1u);
    // Clearing the flag stands for a new lick, and switching the enemy off leaves the fruit as the
    // only targets.
    rt::put(k::sy_tongue_hit, 0);
    rt::list_set(k::en_on, 0, rt::num(0));
    fruit(3.5, -0.35, 1);
    sy_tongue_check();
    EXPECT_EQ(nums(k::fr_on), (std::vector<double>{0, 0}));
    std::vector<double> chimes = pitches("chime");
    ASSERT_EQ(chimes.size(), 2u);
    // Both fruits go through the combo in turn, so the second chime is two semitones higher.
    EXPECT_NEAR(chimes[1], chimes[0] * std::pow(2, 2.0 / 12), 1e-12);
    // Fruit does not set the hit flag, so a lick can go on eating.
    EXPECT_EQ(num(k::sy_tongue_hit), 0);
}

}  // namespace
