// The mode's frame: time step, pause and quit, the stage states, paddle, autoplay,
// lasers, popups, the stage clear and its bonus.
#include <cmath>
#include <set>
#include <string>

#include "host/rt_doubles.h"
#include "modes/common/rt_world.h"
#include "rt/input_source.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

class UpdateTest : public BrickTest {
protected:
    // A started stage with one brick far up the field and its ball on the paddle.
    void stage(std::string_view state = "play") {
        add_brick_node();
        start();
        bk_new_ball_on_paddle();
        rt::put(keys::bk_state, rt::text(state));
    }
    void add_brick_node() { brick_node(0, 15); }
    // One frame with these keys pressed this frame and these held.
    void frame(double dt, std::set<std::string> pressed = {}, std::set<std::string> held = {}, bool click = false) {
        input.pressed = std::move(pressed);
        input.held = std::move(held);
        input.buttons[0] = click;
        brick_update(dt);
        input.pressed.clear();
    }
    static std::string state() { return text_of("bk_state"); }
    static double num(rt::NumKey k) { return rt::get(k); }

    host::ScriptedInput input;
    host::UseInput use_input{input};
};

TEST_F(UpdateTest, LongFrameAdvancesEverythingBy33Milliseconds) {
    stage();
    for (rt::NumKey k : {keys::bk_t_expand, keys::bk_t_laser, keys::bk_t_slow, keys::bk_t_fire, keys::bk_t_catch,
                         keys::bk_shake, keys::bk_flash, keys::bk_cool, keys::bk_msg_t})
        rt::put(k, 1);
    rt::list_push(keys::pp_x, rt::num(0));
    rt::list_push(keys::pp_z, rt::num(0));
    rt::list_push(keys::pp_txt, rt::text("+50"));
    rt::list_push(keys::pp_t, rt::num(0.5));
    rt::list_push(keys::pp_c, rt::num(0));
    frame(0.1);
    EXPECT_DOUBLE_EQ(num(keys::bk_state_t), 0.033);
    for (rt::NumKey k : {keys::bk_t_expand, keys::bk_t_laser, keys::bk_t_slow, keys::bk_t_fire, keys::bk_t_catch,
                         keys::bk_shake, keys::bk_flash, keys::bk_cool, keys::bk_msg_t})
        EXPECT_DOUBLE_EQ(num(k), 1 - 0.033) << k.name;
    EXPECT_DOUBLE_EQ(at(keys::pp_t, 0), 0.533);
    EXPECT_EQ(calls_of("plat_pfx_step"), (std::vector<std::vector<double>>{{0.033, 9.8, 0.9, -0.02, 0.35}}));
    // EXPAND and SHRINK together: the paddle heads for 0.8 at 8 dt of the gap a frame.
    rt::put(keys::bk_t_shrink, 1);
    double pw = num(keys::bk_pw);
    frame(0.01);
    EXPECT_NEAR(num(keys::bk_pw), pw + (0.8 - pw) * 0.08, 1e-12);
}

TEST_F(UpdateTest, PauseFreezesAndQuitEndsTheRun) {
    stage();
    rt::put(keys::bk_score, 4200);
    rt::put(keys::bk_stage, 2);
    rt::put(keys::bk_run, 1);
    rt::put(keys::bk_t_laser, 1);
    frame(0.02, {"p"});
    EXPECT_EQ(num(keys::bk_paused), 1);
    frame(0.02);
    frame(0.02, {}, {"q"});  // held, not pressed: nothing
    EXPECT_EQ(num(keys::bk_state_t), 0);
    EXPECT_EQ(num(keys::bk_t_laser), 1);
    frame(0.02, {"p"});  // the frame that resumes runs
    EXPECT_EQ(num(keys::bk_paused), 0);
    EXPECT_DOUBLE_EQ(num(keys::bk_state_t), 0.02);
    frame(0.02, {"q"});  // Q without pause does nothing
    EXPECT_TRUE(brick_on());

    rt::put(rt::keys::game_embedded, 1);
    frame(0.02, {"escape"});
    EXPECT_EQ(num(keys::bk_paused), 0);  // inside the editor Escape belongs to the editor
    rt::put(rt::keys::game_embedded, 0);
    frame(0.02, {"escape"});
    EXPECT_EQ(num(keys::bk_paused), 1);

    plat.calls.clear();
    frame(0.02, {"q"});
    EXPECT_EQ(text_of("gs_score"), "4200");
    EXPECT_EQ(text_of("gs_stage"), "2");
    EXPECT_EQ(text_of("gs_hi"), "4200");
    EXPECT_EQ(num(keys::bk_run), 0);
    EXPECT_FALSE(brick_on());
    EXPECT_EQ(text_of("game_msg"), "Scene not found: scenes/gameover.vscene");
    EXPECT_EQ(calls_of("plat_post"), (std::vector<std::vector<double>>{{0, 0, 0, 0, 0}}));
    EXPECT_EQ(calls_of("plat_release_mouse").size(), 1u);
    frame(0.02, {"q"});  // the mode is off: the stage stays frozen
    EXPECT_EQ(calls_of("plat_write").size(), 1u);
}

TEST_F(UpdateTest, IntroTakesAClickAfterSixTenthsAndLaunchesAtOnce) {
    stage("intro");
    frame(0.25);
    frame(0.25, {}, {}, true);  // t = 0.5: too early
    EXPECT_EQ(state(), "intro");
    frame(0.1, {}, {}, false);
    frame(0.1, {}, {}, true);  // t = 0.7 (each step cut to 0.033)
    EXPECT_EQ(state(), "intro");
    while (num(keys::bk_state_t) < 0.6) frame(0.033);
    frame(0.033, {}, {}, true);
    EXPECT_EQ(state(), "play");
    EXPECT_EQ(num(keys::bk_state_t), 0);
    EXPECT_EQ(at(keys::bl_stuck, 0), 0);  // launched in the same frame
    EXPECT_LT(at(keys::bl_vz, 0), 0 + 1e9);
    EXPECT_GT(at(keys::bl_vz, 0), 0);
}

TEST_F(UpdateTest, IntroEndsByItselfWithTheBallStillHeld) {
    stage("intro");
    int frames = 0;
    while (state() == "intro" && frames < 1000) frame(0.025), frames++;
    EXPECT_EQ(frames, 141);  // 3.5 / 0.025 = 140 frames reach 3.5 exactly; the next passes it
    EXPECT_EQ(at(keys::bl_stuck, 0), 1);
}

TEST_F(UpdateTest, AutoplayLaunchesAfterOneSecondAndChasesTheNearestBall) {
    rt::put(rt::keys::game_autoplay, 1);
    stage("intro");
    int frames = 0;
    while (state() == "intro" && frames < 1000) frame(0.02), frames++;
    EXPECT_EQ(frames, 50);  // fifty steps of 0.02 sum to a hair above 1.0
    EXPECT_EQ(at(keys::bl_stuck, 0), 0);

    // Two balls coming down: the lower one wins; the paddle moves at most 22 per second.
    bk_ball_del(0);
    ball(6, 9, 0, -5);
    ball(-6, 4, 0, -5);
    ball(0, 1, 0, 5);  // going away: ignored
    rt::put(keys::bk_px, 0);
    rt::put(rt::keys::game_t, 0);
    frame(0.02);
    EXPECT_NEAR(num(keys::bk_px), -0.44, 1e-12);
    EXPECT_NEAR(num(keys::bk_pvx), -22, 1e-9);
    for (int i = 0; i < 100; i++) frame(0.001);  // catches up inside the wall gap
    double hw = num(keys::bk_pw);
    EXPECT_GE(num(keys::bk_px), -7.2 + hw + 0.3 - 1e-12);
}

TEST_F(UpdateTest, PaddleSteersByKeysMouseAndStaysOffTheWalls) {
    stage();
    frame(0.02, {}, {"d"});
    EXPECT_NEAR(num(keys::bk_px), 16 * 0.02, 1e-12);
    rt::note_pointer(100, 0);
    rt::note_pointer(110, 0);  // ten units of motion
    frame(0.02, {}, {"left"});
    EXPECT_NEAR(num(keys::bk_px), 0.32 + 0.22 - 0.32, 1e-12);
    rt::put(keys::bk_px, 6.5);
    frame(0.02, {}, {"right"});
    EXPECT_NEAR(num(keys::bk_px), 7.2 - num(keys::bk_pw) - 0.3, 1e-12);
}

TEST_F(UpdateTest, LostGivesANewBallOrTheGameOver) {
    stage();
    rt::put(keys::bk_lives, 2);
    bk_ball_del(0);
    ball(5, -2.5, 0, -10);  // beside the paddle, past the loss line in this frame
    frame(0.02);
    EXPECT_EQ(state(), "lost");
    EXPECT_EQ(num(keys::bk_lives), 1);
    for (int i = 0; i < 51; i++) frame(1.0 / 32);  // t = 1.59375: still waiting
    EXPECT_EQ(state(), "lost");
    EXPECT_EQ(rt::list_len(keys::bl_x), 0);
    frame(1.0 / 32);
    EXPECT_EQ(state(), "play");
    EXPECT_EQ(nums(keys::bl_stuck), (std::vector<double>{1}));

    rt::put(keys::bk_lives, 0);
    rt::put(keys::bk_state, rt::text("lost"));
    rt::put(keys::bk_state_t, 1.59);
    rt::put(keys::bk_score, 0);
    rt::put(keys::bk_hi, 0);
    frame(0.02);
    EXPECT_FALSE(brick_on());
    EXPECT_EQ(text_of("gs_hi"), "0");
    EXPECT_EQ(text_of("gs_newhi"), "");
    EXPECT_EQ(text_of("game_msg"), "Scene not found: scenes/gameover.vscene");
}

TEST_F(UpdateTest, ClearFiresSevenFireworksThenEndsTheStage) {
    with_audio();
    stage("clear");
    plat.calls.clear();
    for (int i = 0; i < 115; i++) {  // steps of 1/32 s add up exactly: t = 115/32 < 3.6
        frame(1.0 / 32);
        ASSERT_TRUE(brick_on()) << i;
    }
    std::vector<std::string> names = sound_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "firework"), 7);
    frame(1.0 / 32);
    EXPECT_FALSE(brick_on());
    EXPECT_EQ(text_of("game_msg"), "Scene not found: scenes/victory.vscene");
}

TEST_F(UpdateTest, LaserPairsWhileHeldAndABallIsFree) {
    stage();
    rt::put(keys::bk_t_laser, 1);
    rt::put(keys::bk_fire_was, 1);  // held from before: no launch, and a held ball fires nothing
    frame(0.02, {}, {"space"});
    EXPECT_EQ(rt::list_len(keys::lz_x), 0);
    frame(0.02);
    frame(0.02, {}, {"space"});  // the press launches the ball, and a free ball lets the pair go
    ASSERT_EQ(rt::list_len(keys::lz_x), 2);
    double x = num(keys::bk_px), hw = num(keys::bk_pw);
    EXPECT_NEAR(at(keys::lz_x, 0), x - hw + 0.25, 1e-12);
    EXPECT_NEAR(at(keys::lz_x, 1), x + hw - 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(num(keys::bk_cool), 0.28);
    int frames = 0;
    while (rt::list_len(keys::lz_x) < 4 && frames < 100) frame(1.0 / 32, {}, {"space"}), frames++;
    EXPECT_EQ(frames, 9);  // 0.28 s runs out in the ninth frame of 1/32 s
    rt::put(keys::bk_t_laser, 0);
    rt::put(keys::bk_cool, 0);
    double shots = rt::list_len(keys::lz_x);
    frame(0.02, {}, {"space"});
    EXPECT_LE(rt::list_len(keys::lz_x), shots);
}

TEST_F(UpdateTest, ClearingAndLosingInOneFrameEndsInClear) {
    brick_node(0, 5.0, "", 0.5, 0.3);  // the last breakable brick
    start();
    rt::put(keys::bk_lives, 1);
    rt::put(keys::bk_state, rt::text("play"));
    ball(3, -1.8, 0, -10);  // the last ball falls out in the ball step
    rt::list_push(keys::lz_x, rt::num(0));  // and a shot breaks the brick in the laser step
    rt::list_push(keys::lz_z, rt::num(4.5));
    frame(0.03);
    EXPECT_EQ(nums(keys::bk_alive), (std::vector<double>{0}));
    EXPECT_EQ(state(), "clear");
    EXPECT_EQ(text_of("bk_msg"), "STAGE CLEAR");  // in place of "GAME OVER"
    EXPECT_EQ(num(keys::bk_lives), 0);
}

TEST_F(UpdateTest, EmptyStageClearsWithTheStageBonus) {
    start();
    rt::put(keys::bk_state, rt::text("play"));
    rt::put(keys::bk_stage, 3);
    rt::put(keys::bk_score, 0);
    frame(0.02);
    EXPECT_EQ(state(), "clear");
    EXPECT_EQ(num(keys::bk_score), 3000);
}

TEST_F(UpdateTest, KickPulseSetThisFrameReadsOneMinusDecay) {
    stage();
    rt::list_push("bt_kick", rt::num(0));
    frame(0.02);
    EXPECT_NEAR(num(keys::bk_pk), 1 - 6 * 0.02, 1e-12);
    EXPECT_EQ(num(keys::bk_ps), 0);
}

}  // namespace
