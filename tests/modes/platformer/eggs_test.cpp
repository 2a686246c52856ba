// Thrown eggs: lifetime, bounces off sides, tops and undersides, clouds, egg blocks,
// the first enemy met, and fruit eaten on the way.
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class StoryEggTest : public StoryTest {
protected:
    void SetUp() override {
        play();
        with_audio();
        rt::put(k::sy_px, 100);
    }
    static void egg(double x, double y, double vx, double vy, double t = 0, double b = 0) {
        for (auto [key, v] : {std::pair{k::eg_x, x}, {k::eg_y, y}, {k::eg_vx, vx}, {k::eg_vy, vy}, {k::eg_t, t},
                              {k::eg_b, b}})
            rt::list_push(key, rt::num(v));
    }
    // The last white sparkle's position (where an egg ended).
    std::vector<double> end_sparkle() const {
        std::vector<double> at;
        for (const auto& c : calls_of("plat_pfx_burst"))
            if (c[3] == 10 && c[8] == 0xffffff) at = {c[0], c[1]};
        return at;
    }
};

TEST_F(StoryEggTest, OldEggsEndButStillEatWhatTheyTouch) {
    egg(0, 0, 0, 0, 2.59);
    double f = fruit(0, 0.3, 0);
    enemy(0, 0, 0);
    sy_eggs_step(0.02);
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
    EXPECT_EQ(at(k::fr_on, f), 0);
    EXPECT_EQ(at(k::en_on, 0), 1);
    EXPECT_EQ(end_sparkle().size(), 2u);
}

TEST_F(StoryEggTest, BouncesOffSidesTopsAndUndersidesAndTheFourthEndsIt) {
    solid(1, 0, 0.5, 1, 0);  // a wall from x 0.5
    egg(0.2, 0, 13, 0);
    sy_eggs_step(0.01);
    EXPECT_NEAR(at(k::eg_vx, 0), -9.1, 1e-12);
    EXPECT_EQ(at(k::eg_x, 0), 0.2);
    EXPECT_EQ(at(k::eg_b, 0), 1);
    for (std::string_view list : k::egg_lists) rt::list_clear(list);
    egg(1, -1.35, 0, 10 - 26 * 0.01);  // just above the top, falling at 10 after gravity
    sy_eggs_step(0.01);
    EXPECT_NEAR(at(k::eg_vy, 0), -6.2, 1e-12);
    EXPECT_EQ(at(k::eg_y, 0), -1.35);
    rt::list_set(k::eg_b, 0, rt::num(3));
    rt::list_set(k::eg_vy, 0, rt::num(5));
    sy_eggs_step(0.01);
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
}

TEST_F(StoryEggTest, CloudsCatchOnlyFallingEggsAndSpringsBounceLikeGround) {
    solid(0, 0, 2, 0.2, 1);  // top at -0.2
    egg(0, -0.45, 0, 5);    // falling onto it
    egg(0, 0.3, 0, -5);     // rising through it
    sy_eggs_step(0.02);
    EXPECT_LT(at(k::eg_vy, 1), 0);  // the rising egg keeps rising
    EXPECT_NEAR(at(k::eg_y, 1), 0.3 + (-5 + 26 * 0.02) * 0.02, 1e-12);
    EXPECT_LT(at(k::eg_vy, 0), 0);  // the falling one bounced
    EXPECT_EQ(at(k::eg_y, 0), -0.45);
    for (std::string_view list : k::sy_lists) rt::list_clear(list);
    solid(0, 0, 2, 0.2, 3);
    egg(0, -0.45, 0, 5);
    sy_eggs_step(0.02);
    EXPECT_LT(at(k::eg_vy, 0), 0);
}

TEST_F(StoryEggTest, EggBlocksGiveAnEggAndEndTheEgg) {
    double block = solid(0, 0, 0.5, 0.5, 2, 1);
    egg(-0.8, 0, 10, 0);
    sy_eggs_step(0.01);
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
    EXPECT_EQ(at(k::sd_charge, block), 0);
    EXPECT_EQ(at(k::sd_bump, block), 0.25);
    EXPECT_EQ(num(k::sy_eggs), 1);
    egg(-0.8, 0, 10, 0);
    plat.calls.clear();
    sy_eggs_step(0.01);
    EXPECT_EQ(num(k::sy_eggs), 1);
    EXPECT_EQ(sounds()[0].name, "bonk");
    EXPECT_EQ(sounds()[0].volume, 0.5);
    EXPECT_EQ(sounds()[0].pitch, 0.8);
}

TEST_F(StoryEggTest, PopsTheFirstEnemyEvenSpikyAndEatsFruitOnTheWay) {
    enemy(0.5, 0, 2);
    enemy(0.6, 0, 0);
    double f = fruit(0.3, 0.2, 1);
    egg(0, 0, 10, 0);
    sy_eggs_step(0.01);
    EXPECT_EQ(nums(k::en_on), (std::vector<double>{0, 1}));
    EXPECT_EQ(at(k::fr_on, f), 0);
    EXPECT_EQ(num(k::sy_fruits), 1);
    EXPECT_EQ(num(k::sy_eggs), 0);  // a popped enemy gives no egg
    EXPECT_EQ(list_texts(k::pp_txt), (std::vector<std::string>{"Pop!"}));
    EXPECT_EQ(rt::list_len(k::eg_x), 0);
}

}  // namespace
