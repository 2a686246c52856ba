/*
 * Checks one frame of game_update: which steps run, in which order, and what they leave in the
 * state. Hooks, mode updates and noted platform calls all write to one log, so comparing the whole
 * log proves both the order and that nothing else ran. The kind of scene, the mode flags and the
 * scene time decide the path a frame takes, and each case sets them before the call.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_update.h"
#include "runtime/state_store.h"
#include "tests/rt/play_fixture.h"

using namespace runtime;

namespace {

using namespace rt;
using Log = std::vector<std::string>;

// The frame's scene: the player (row 0); a scripted box it touches (row 1, "s"); a
// trigger around the player without a script (row 2).
class Update : public PlayTest {
protected:
    // Clears state, log and pressed keys so that no case sees the one before. Without a player,
    // row 0 gets an empty node instead, which keeps the box in row 1 and the trigger in row 2 as
    // the expected texts assume.
    void fresh(std::string_view kind, bool player = true) {
        state_store().clear();
        log().clear();
        input.pressed.clear();
        sc_new(text("Frame"), text(kind));
        node(player ? "actor" : "empty", 0, -1, 0, 0.45, 1, 0.45);
        // Overlaps the player: the centres are 0.3 apart and the half-widths add up to 0.65, so
        // the player step reports a hit.
        double s = node("box", 0.3, -1, 0, 0.2, 0.2, 0.2);
        set(s, "tag", "deco");
        set(s, "scr", "s");
        node("trigger", 0, -1, 0);
    }
};

struct FrameCase {
    const char* name;
    const char* kind;
    bool player;
    // The scene time the frame starts with, in seconds. It decides which clips are due and whether
    // a cutscene is past its length.
    double st;
    std::function<void(Update&)> setup;
    Log want;
    double quit = 0;
};

// The last number is the other party's row: the box is hit by row 0, and the player, who has no
// script name, enters the trigger in row 2.
const std::string hit = "hook hit s 1 0.1 0", entered = "hook trigger  0 0 2", update = "hook update s 1 0.1 ";

TEST_F(Update, StepsInOrderAndExactlyOneMode) {
    // The two cutscene cases at 10 and 10.01 show that the length itself still belongs to the
    // scene, and only a later time ends it. A frame that ends this way logs nothing at all, not
    // even the update hook.
    const FrameCase cases[] = {
        {"3d: co-op, player, triggers, input and update hooks", "3d", true, 1,
         [](Update& u) {
             put(keys::net_on, 1);
             // Platform calls reach the log only when noted, which is what places the exchange
             // with the other player before the hit.
             u.plat.noted = {rt::PlatOp::net_send, rt::PlatOp::net_recv};
             u.press("space");
             u.press("x");
         },
         {"plat_net_send", "plat_net_recv", hit, entered, "hook input s 1 0.1 space", "hook input s 1 0.1 x", update}},
        {"3d with a clip: the cutscene step before the player", "3d", true, 1,
         [](Update&) { clip_add(text("event"), 0, 1, text("call"), text("go"), text(""), text(""), 0, text("linear")); },
         {"hook trigger s 1 0 go", hit, entered, update}},
        {"input hooks follow the key list, not the order of pressing", "3d", true, 1,
         [](Update& u) {
             u.press("z");
             u.press("enter");
             u.press("w");  // not a key scripts hear
         },
         {hit, entered, "hook input s 1 0.1 enter", "hook input s 1 0.1 z", update}},
        {"cutscene at its length goes on, player but no camera", "cutscene", true, 10, [](Update&) {},
         {hit, entered, update}},
        {"cutscene past its length ends the frame and quits", "cutscene", true, 10.01, [](Update&) {}, {}, 1},
        {"Esc ends a cutscene in an exported game", "cutscene", true, 1, [](Update& u) { u.press("escape"); }, {},
         1},
        {"Esc inside the editor does not", "cutscene", true, 1,
         [](Update& u) {
             // With this flag Esc does not end the cutscene but reaches the scripts like any other
             // key they hear.
             put(keys::game_embedded, 1);
             u.press("escape");
         },
         {hit, entered, "hook input s 1 0.1 escape", update}},
        {"cutscene without a player moves nothing", "cutscene", false, 1, [](Update&) {}, {update}},
        {"two mode flags: breakout wins", "3d", true, 1,
         [](Update&) {
             // A running mode takes the place of the ordinary player step: neither the hit nor the
             // trigger entry is logged, but the update hooks still run.
             put("bk_on", 1);
             put("fps_on", 1);
         },
         {"brick_update 0.1", update}},
        {"platformer before Orvane", "3d", true, 1,
         [](Update&) {
             put("ov_on", 1);
             put("sy_on", 1);
         },
         {"story_update 0.1", update}},
        {"running shooter fires triggers", "3d", true, 1, [](Update&) { put("fps_on", 1); },
         {"fps_update 0.1", entered, update}},
        {"paused shooter fires none", "3d", true, 1,
         [](Update&) {
             // The shooter moves the player itself, and its triggers depend on fp_paused and
             // fp_dead. Its own update runs in either state.
             put("fps_on", 1);
             put(keys::fp_paused, 1);
         },
         {"fps_update 0.1", update}},
        {"dead agent fires none", "3d", true, 1,
         [](Update&) {
             put("fps_on", 1);
             put(keys::fp_dead, 1);
         },
         {"fps_update 0.1", update}},
        {"2d: no player, no triggers", "2d", true, 1, [](Update&) {}, {update}},
    };
    for (const FrameCase& c : cases) {
        fresh(c.kind, c.player);
        put(keys::game_scene_t, c.st);
        c.setup(*this);
        // Building the scene and the setup may log too; only the frame itself should be compared.
        log().clear();
        // The return value is 0 even for a frame that ends the game. The wish to quit is read from
        // game_quit.
        EXPECT_EQ(game_update(0.1), 0) << c.name;
        EXPECT_EQ(log(), c.want) << c.name;
        EXPECT_EQ(get(keys::game_quit), c.quit) << c.name;
        EXPECT_EQ(display(ns()), "") << c.name;
    }
}

TEST_F(Update, TimelineWrapsExceptInCutscenes) {
    struct Case {
        const char* kind;
        double len, st, tl;
    };
    // A positive length wraps the time, 23.5 at length 10 giving 3.5, while zero or less leaves it
    // alone. The cutscene is tested below its length because past it the frame would end.
    const Case cases[] = {{"3d", 10, 23.5, 3.5}, {"2d", 4, 9, 1}, {"cutscene", 10, 9.5, 9.5}, {"3d", 0, 23.5, 23.5},
                          {"3d", -1, 23.5, 23.5}};
    for (const Case& c : cases) {
        fresh(c.kind, false);
        sc_set("len", num(c.len));
        put(keys::game_scene_t, c.st);
        game_update(0.1);
        EXPECT_EQ(get(keys::game_tl_t), c.tl) << c.kind << " " << c.len;
    }
    fresh("3d", false);
    sc_set("len", text(""));  // the field as sc_get gives it: no length, no wrap
    put(keys::game_scene_t, 12);
    game_update(0.1);
    EXPECT_EQ(get(keys::game_tl_t), 12);
}

TEST_F(Update, CameraRunsOutsideCutscenesAndTheBackdropSpinsLast) {
    fresh("2d");
    set(0, "ry", 0.7);
    game_update(0.1);
    EXPECT_EQ(get(keys::cam_follow_yaw), 0.7);  // the default camera ran in a 2-D scene

    fresh("cutscene");
    game_update(0.1);
    // Reads the key with a default of -1 to tell "never written" from a yaw of 0: the camera step
    // did not run in the cutscene.
    EXPECT_EQ(get(keys::cam_follow_yaw.name, -1), -1);

    // With a backdrop the camera circles its point, whatever the mode or player did.
    fresh("3d");
    put(keys::game_bg, text("bg.vscene"));
    put(keys::game_t, 2);
    // The backdrop's fields live in node space "b". Going back to the empty name before the update
    // matters, since the frame works on the current space.
    nd_use("b");
    sc_set("camx", num(1));
    sc_set("ex", text("bgspin=0.5;bgsway=1;bgzd=3"));
    nd_use("");
    game_update(0.1);
    // The spin gives 2 * 0.5 = 1 and the sway adds sin(0.42), about 0.41, so the yaw is near 1.41.
    // The player in this scene would have pulled the camera behind it if the backdrop did not come
    // last.
    double yaw = 0 + 2 * 0.5 + std::sin(2 * 0.21) * 1;
    EXPECT_NEAR(cam_yaw(), yaw, 1e-12);
    EXPECT_NEAR(cam_pitch(), 0.35, 1e-12);
    EXPECT_NEAR(cam_zd(), 3, 1e-12);
    EXPECT_NEAR(cam_x(), 1 - std::sin(yaw) * std::cos(0.35) * 16, 1e-9);
    EXPECT_EQ(display(ns()), "");
}

TEST_F(Update, WritesNoClock) {
    fresh("3d");
    // Both clocks are read by the frame but left as they are, so whoever calls game_update has to
    // advance them first.
    put(keys::game_t, 5);
    put(keys::game_scene_t, 3);
    game_update(1.5);  // not clamped either: the player falls 1.5 s worth onto the floor
    EXPECT_EQ(get(keys::game_t), 5);
    EXPECT_EQ(get(keys::game_scene_t), 3);
    // The full 1.5 reaches the hooks, which shows that the step is passed on whole.
    EXPECT_EQ(log(), (Log{"hook hit s 1 1.5 0", entered, "hook update s 1 1.5 "}));
}

}  // namespace
