/*
 * Steps game_frame with a hand-driven clock and checks the time step, the frame count, the
 * scheduled screenshots and the rules for quitting. A test creates a scene, writes the settings
 * into the store, sets the clock and calls game_frame, directly or through run. Screenshots are
 * read back from the recorded platform calls. Tables clear the store between cases, because times,
 * frame count and quit flag would otherwise carry over.
 */
#include <string>
#include <vector>

#include "host/host_board.h"
#include "rt/core_keys.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "runtime/state_store.h"
#include "tests/rt/play_fixture.h"

using namespace board;
using namespace runtime;
using namespace host;

namespace {

using namespace rt;

class Frame : public PlayTest {
public:
    // A start well above 0 leaves room for earlier times such as 99.5.
    Frame() { input.clock = 100; }
    // The screenshot names asked for so far.
    std::vector<std::string> shots() {
        // Picks the screenshot calls out of everything the platform recorded, in call order.
        std::vector<std::string> out;
        for (const auto& c : plat.calls)
            if (c.op == rt::PlatOp::screenshot) out.push_back(display(c.args[0]));
        return out;
    }
    // Frames 1/60 s apart until the game quits (at most 100).
    void run() {
        // The limit ends cases that never quit; they are recognised by a frame count of 100.
        for (int i = 0; i < 100 && get(keys::game_quit) < 0.5; i++) {
            input.clock += 1.0 / 60;
            game_frame();
        }
    }
};

TEST_F(Frame, StepIsTheClockDifferenceClampedToAFrame) {
    struct Case {
        double before;  // game_now; below 0 unset
        double now, dt;
    };
    // Without an earlier time the step is 0. A gap of 0.5 s is cut to 0.05, and a clock running
    // backwards, 101 to 100, gives 0 rather than -1.
    const Case cases[] = {{-1, 100, 0}, {99.98, 100, 0.02}, {99.5, 100, 0.05}, {101, 100, 0}, {100, 100, 0}};
    for (const Case& c : cases) {
        state_store().clear();
        sc_new(text("Frame"), text("3d"));
        if (c.before >= 0) put(keys::game_now, c.before);
        // Different starting values show that both times advance by the same clamped step.
        put(keys::game_t, 7);
        put(keys::game_scene_t, 2);
        input.clock = c.now;
        game_frame();
        EXPECT_NEAR(get(keys::game_dt), c.dt, 1e-12) << c.before;
        EXPECT_NEAR(get(keys::game_t), 7 + c.dt, 1e-12) << c.before;
        EXPECT_NEAR(get(keys::game_scene_t), 2 + c.dt, 1e-12) << c.before;
        EXPECT_EQ(get(keys::game_now), c.now) << c.before;
        EXPECT_EQ(get(keys::game_frames), 1) << c.before;
    }
    // The view fills the window.
    EXPECT_EQ(get(keys::vp_w), 1280);
    EXPECT_EQ(get(keys::vp_h), 720);
}

TEST_F(Frame, ScreenshotsAndTheirQuitRules) {
    struct Case {
        const char* shots;
        double shot_at;
        std::vector<std::string> want;
        double quit_frame;  // 0: never within 100 frames
    };
    // The last listed shot ends the run, not the largest: with 30,10 the game quits at frame 10
    // and frame 30 is never reached. A shot_at of 0.5 counts as off, while 1 fires at frame 1.
    const Case cases[] = {
        {"10, 20,30", 0, {"f10", "f20", "f30"}, 30},
        {"30,10", 0, {"f10"}, 10},
        {"5,5", 0, {"f5", "f5"}, 5},
        {" , ,", 0, {}, 1},  // only separators: nothing to wait for
        {"", 1, {"game"}, 1},
        {"", 0.5, {}, 0},
        {"3", 2, {"game"}, 2},  // the single shot quits before frame 3
    };
    for (const Case& c : cases) {
        state_store().clear();
        // The recorded calls live outside the store and need their own clearing, or shots would
        // return those of earlier cases.
        plat.calls.clear();
        sc_new(text("Frame"), text("3d"));
        put(keys::game_shots, text(c.shots));
        put(keys::game_shot_at, c.shot_at);
        run();
        EXPECT_EQ(shots(), c.want) << c.shots << " " << c.shot_at;
        EXPECT_EQ(get(keys::game_quit), c.quit_frame ? 1 : 0) << c.shots;
        EXPECT_EQ(get(keys::game_frames), c.quit_frame ? c.quit_frame : 100) << c.shots;
    }
}

TEST_F(Frame, EscQuitsOnlyWhereNothingClaimsIt) {
    struct Case {
        const char* kind;
        const char* mode;
        bool quits;
    };
    // Escape quits from a 3-D scene or a cutscene, but not from a 2-D scene or while one of the
    // four listed mode flags is on.
    const Case cases[] = {{"3d", "", true},         {"cutscene", "", true},  {"2d", "", false},
                          {"3d", "fps_on", false},  {"3d", "bk_on", false},  {"3d", "ov_on", false},
                          {"3d", "sy_on", false}};
    for (const Case& c : cases) {
        state_store().clear();
        sc_new(text("Frame"), text(c.kind));
        if (*c.mode) put(c.mode, 1);
        input.pressed = {"escape"};
        input.clock += 0.01;
        game_frame();
        EXPECT_EQ(get(keys::game_quit), c.quits ? 1 : 0) << c.kind << " " << c.mode;
    }
}

TEST_F(Frame, InsideTheEditorOnlyAdvancesUpdatesAndDraws) {
    put(keys::game_embedded, 1);
    // 0.01 s before the clock, which is the advance expected below.
    put(keys::game_now, 99.99);
    put(keys::game_shot_at, 1);
    // Standalone, these two settings would take shots and quit at frame 1; here they must have no
    // effect.
    put(keys::game_shots, text("1"));
    press("escape");
    game_frame();
    EXPECT_NEAR(get(keys::game_t), 0.01, 1e-9);
    EXPECT_EQ(get(keys::game_frames), 0);
    EXPECT_EQ(get(keys::game_quit), 0);
    EXPECT_TRUE(shots().empty());
    EXPECT_EQ(get(keys::now.name, -1), -1);  // no input sampled
    EXPECT_EQ(get(keys::vp_w), 1280);        // but drawn
}

}  // namespace
