// Whole missions through the game shell: the fixture project's stage started by a
// scene switch and played by game_frame at a fixed 1/60 s step with scripted input,
// ending on its result scenes.
#include <cmath>
#include <string>

#include "modes/shooter/rt_guard.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "runtime/state_store.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;

void add_project() {
    static bool added = false;
    if (!added) add_shooter_project("shooterfix");
    added = true;
}

class Mission : public FpsTest {
protected:
    Mission() {
        add_project();
        rt::put(rt::keys::proj_root.name, rt::text("shooterfix"));
        rt::put(rt::keys::game_embedded, 1.0);
        in.clock = 100;
    }
    void start(double difficulty) {
        rt::put("gv_difficulty", difficulty);
        ASSERT_TRUE(rt::game_goto("scenes/stage.vscene"));
        ASSERT_TRUE(fps_on());
        tick();
    }
    // One game frame 1/60 s later with these keys pressed in it.
    void tick(std::initializer_list<const char*> pressed = {}) {
        in.clock += 1.0 / 60;
        for (const char* k : pressed) in.pressed.insert(k);
        rt::game_frame();
        in.pressed.clear();
    }
    std::string scene() { return str(rt::keys::game_scene.name); }
    double me() { return rt::game_player(); }
    // Puts the player at (x, z) and runs a frame there.
    void go(double x, double z) {
        rt::nd_set(me(), "px", rt::num(x));
        rt::nd_set(me(), "pz", rt::num(z));
        tick();
    }
    // Turns the view onto a world point, then holds the trigger until one shot goes.
    void shoot_at(double x, double y, double z) {
        double ex = rt::cam_x(), ey = rt::cam_y(), ez = rt::cam_z();
        rt::put(keys::fp_yaw, std::atan2(x - ex, z - ez));
        rt::put(keys::fp_pitch, std::atan2(y - ey, std::hypot(x - ex, z - ez)));
        double shots = n("fp_shots");
        in.buttons[0] = true;
        for (int f = 0; f < 60 && n("fp_shots") == shots; f++) tick();
        in.buttons[0] = false;
        tick();
    }
};

TEST_F(Mission, StandingStillEndsKilledInAction) {
    start(2);
    go(0, 12);  // inside the guards' room, in the sentry's sight
    for (int f = 0; f < 60 * 30 && fps_on(); f++) tick();
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(str("gs_fail"), "Agent killed in action");
    EXPECT_EQ(scene(), "scenes/failed.vscene");
}

TEST_F(Mission, TabThenQAborts) {
    start(1);
    tick({"tab"});
    EXPECT_EQ(n("fp_paused"), 1);
    EXPECT_EQ(plat_count("plat_release_mouse"), 1);
    tick({"q"});
    EXPECT_EQ(str("gs_fail"), "Mission aborted");
    EXPECT_EQ(scene(), "scenes/failed.vscene");
    // Released again on leaving: the mode cannot know the pause was the last word.
    EXPECT_EQ(plat_count("plat_release_mouse"), 2);
}

TEST_F(Mission, TheWholeMission) {
    start(1);
    EXPECT_EQ(texts("fp_obj"), (std::vector<std::string>{"item_keycard", "consoles_1", "kill_all", "exit"}));
    go(0, 8.5);  // at the locked door
    EXPECT_EQ(str("fp_msg"), "This door needs the keycard");
    go(3, 3);  // the keycard
    EXPECT_EQ(str("fp_msg"), "Objective complete: Obtain the security keycard");
    go(-3, 3);  // the SMG, drawn at once
    EXPECT_EQ(n("fp_w"), 2);
    go(0, 8.5);
    for (int f = 0; f < 30; f++) tick();
    EXPECT_EQ(n("door_o4"), 1);
    go(2, 12.5);  // through the open door
    for (int i = 0; i < 6 && n("fp_cons") < 1; i++) shoot_at(5, -0.8, 14);  // 18 a shot against 60
    EXPECT_EQ(n("fp_cons"), 1);
    go(0, 15);  // two units from the sentry: a head shot with the pistol
    tick({"2"});
    for (int f = 0; f < 20; f++) tick();
    shoot_at(0, -1.63, 17);
    EXPECT_EQ(n("fp_heads"), 1);
    // The patrol: body shots until it falls.
    for (int i = 0; i < 12 && n("fp_kills") < 2; i++) {
        double row = rt::to_num(gget(1, "node"));
        double gx = col(row, "px"), gz = col(row, "pz");
        go(gx, gz - 2.5);
        for (int f = 0; f < 16; f++) tick();
        shoot_at(gx, -1.2, gz);
    }
    EXPECT_EQ(n("fp_kills"), 2);
    tick();
    EXPECT_TRUE(fps_ready_to_exit());
    go(0, 23);
    for (int f = 0; f < 3 && fps_on(); f++) tick();
    EXPECT_EQ(scene(), "scenes/complete.vscene");
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(str("gs_kills"), "2");
    EXPECT_EQ(str("gs_heads"), "1");
    EXPECT_EQ(str("gs_diff"), "Special Agent");
    EXPECT_EQ(str("gs_stagename"), "Dam Control");
    EXPECT_EQ(str("gs_time"), "0:02");  // fixed steps: the same every run
    EXPECT_EQ(str("gs_acc"), "50%");  // four console shots, one head, three body
    EXPECT_EQ(str("gs_shots"), "8");
}

// As an exported game: booted on the menu, whose button sets the difficulty and goes
// to the stage; paused and aborted there, ending on the failed scene.
TEST_F(Mission, ExportedGameFromTheMenu) {
    rt::put(rt::keys::game_embedded, 0.0);
    ASSERT_TRUE(rt::game_boot("scenes/menu.vscene", rt::text("Shooter"), 640, 360));
    tick();
    in.x = 140, in.y = 200;  // "Special Agent"
    tick();
    in.buttons[0] = true;
    tick();
    in.buttons[0] = false;
    for (int f = 0; f < 3 && scene() != "scenes/stage.vscene"; f++) tick();
    EXPECT_EQ(scene(), "scenes/stage.vscene");
    EXPECT_EQ(n("gv_difficulty"), 1);
    ASSERT_TRUE(fps_on());
    EXPECT_EQ(texts("fp_obj"), (std::vector<std::string>{"item_keycard", "consoles_1", "kill_all", "exit"}));
    tick({"escape"});  // standalone, escape pauses
    EXPECT_EQ(n("fp_paused"), 1);
    tick({"q"});
    EXPECT_EQ(scene(), "scenes/failed.vscene");
    EXPECT_EQ(str("gs_fail"), "Mission aborted");
    EXPECT_EQ(str("gs_diff"), "Special Agent");
}

}  // namespace
