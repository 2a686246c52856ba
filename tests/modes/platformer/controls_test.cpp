// The hero's controls: held inputs, press edges kept in the store, and the autoplay bot.
#include "rt/rt_game_keys.h"
#include "tests/modes/platformer/story_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class StoryControlsTest : public StoryTest {
protected:
    // Replaces the whole set of held keys and runs one control step. The step compares it with the
    // latches the previous one left in the store, so the order of the read calls matters.
    HeroInput read(std::set<std::string> held) {
        input.held = std::move(held);
        return sy_read_controls();
    }
};

TEST_F(StoryControlsTest, PressesFireOnceAHold) {
    EXPECT_TRUE(read({"space"}).jump_pressed);
    // Space is still down from the step before, so it counts as held but not as pressed; j is new
    // and fires.
    HeroInput held = read({"space", "j"});
    EXPECT_FALSE(held.jump_pressed);
    EXPECT_TRUE(held.jump_held);
    EXPECT_TRUE(held.lick_pressed);
    read({});
    EXPECT_TRUE(read({"w"}).jump_pressed);  // released for one step: a new press
    EXPECT_EQ(read({"a", "d"}).move, 0);
    EXPECT_EQ(read({"left"}).move, -1);
    // Up also counts as holding jump, which is why jump_held is set with neither space nor w down.
    HeroInput up = read({"up", "lshift", "c", "down"});
    EXPECT_TRUE(up.up_held && up.run_held && up.throw_pressed && up.down_pressed && up.jump_held);
    input.buttons[1] = true;  // the right button throws too
    // The c key was down in the step before, so the button merely continues that hold. It has to
    // be up for one step before it can fire a new press.
    read({});
    input.buttons[1] = false;
    read({});
    input.buttons[1] = true;
    EXPECT_TRUE(read({}).throw_pressed);
    EXPECT_EQ(rt::get("sy_in_throw", 0), 1);
}

TEST_F(StoryControlsTest, BotPhasesReplaceTheKeyboardButKeepRunAndUp) {
    rt::put(rt::keys::game_autoplay, 1);
    // The bot's actions repeat every 2.6 seconds, so 2.6 + 1.22 throws just as 1.22 does. Jumping
    // is tried on the ground at 0, and the down press at 2.32 comes only in the air.
    struct Case {
        double t;
        bool ground;
        bool jump, toss, down;
    } cases[] = {
        {0, true, true, false, false},     {0.95, true, false, false, false}, {1.22, true, false, true, false},
        {2.6 + 1.22, true, false, true, false}, {2.32, false, false, false, true}, {2.32, true, false, false, false},
    };
    for (const Case& c : cases) {
        rt::put(rt::keys::game_t, c.t);
        rt::put(k::sy_ground, c.ground ? 1 : 0);
        // Clears the latches, or a press in one case would hide the next: the two throws at 1.22
        // and 3.82 follow each other directly.
        for (std::string_view n : {"jump", "throw", "down", "lick"}) rt::put("sy_in_" + std::string(n), 0);
        // Holding a would normally move left; the bot still answers 1. Shift and up get through.
        HeroInput in = read({"a", "lshift", "up", "s", "k"});
        EXPECT_EQ(in.move, 1) << c.t;
        EXPECT_EQ(in.jump_pressed, c.jump) << c.t;
        EXPECT_EQ(in.throw_pressed, c.toss) << c.t;
        EXPECT_EQ(in.down_pressed, c.down) << c.t;
        EXPECT_TRUE(in.run_held && in.up_held) << c.t;
    }
}

TEST_F(StoryControlsTest, BotLicksOnlyLickableEnemiesJustAhead) {
    rt::put(rt::keys::game_autoplay, 1);
    rt::put(rt::keys::game_t, 1.5);
    struct Case {
        double x, y, kind, on, face;
        bool lick;
    } cases[] = {
        {2, 0, 0, 1, 1, true},   {2, 0, 2, 1, 1, false},  {0, 0, 0, 1, 1, false}, {-2, 0, 0, 1, 1, false},
        {-2, 0, 1, 1, -1, true}, {2.8, 0, 0, 1, 1, false}, {2, 1.2, 0, 1, 1, false}, {2, 1.1, -1, 1, 1, true},
        {2, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        for (std::string_view list : k::sy_lists) rt::list_clear(list);
        // enemy() gives the index of the entry it adds, which is then used to switch that entry on
        // or off.
        rt::list_set(k::en_on, enemy(c.x, c.y, c.kind), rt::num(c.on));
        rt::put(k::sy_face, c.face);
        rt::put("sy_in_lick", 0);
        // The held j must not matter: in the cases with no enemy in reach it would otherwise cause
        // a lick.
        EXPECT_EQ(read({"j"}).lick_pressed, c.lick) << c.x << " " << c.y << " " << c.kind;
        EXPECT_FALSE(read({}).lick_pressed);  // still in reach: the held lick fires once
    }
}

}  // namespace
