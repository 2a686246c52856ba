// The fixture mission drawn whole into the window at 640x360 by game_frame at a fixed
// step, compared with reviewed PNGs under tests/modes/shooter/ref/: the intro card, a
// fight, the paused status screen and the complete scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "tests/modes/shooter/fps_fixture.h"
#include "tests/rt/png_reference.h"

namespace {

using namespace modes;

// The project's files under "shooterimg/", with the built-in Latin face as its UI font.
void add_project() {
    static bool added = false;
    if (added) return;
    added = true;
    runtime::embedded_add_builtin_assets();
    std::optional<std::span<const uint8_t>> face = runtime::embedded_lookup("assets/fonts/Daemon.otf");
    ASSERT_TRUE(face.has_value());
    runtime::embedded_add_owned("shooterimg/assets/fonts/ui.ttf", std::vector<uint8_t>(face->begin(), face->end()));
    add_shooter_project("shooterimg");
}

class MissionImage : public ::testing::Test {
protected:
    runtime::RunContext ctx;
    runtime::RunContextScope scope{ctx};
    host::ScriptedInput in;
    host::UseInput use_in{in};

    // The random sequence carries over from earlier tests: start it afresh.
    MissionImage() {
        kernel::kernel_ensure_init();
        ctx.rand_state = runtime::kRandSeed;
    }
    void tick(std::initializer_list<const char*> pressed = {}) {
        in.clock += 1.0 / 60;
        for (const char* k : pressed) in.pressed.insert(k);
        rt::game_frame();
        in.pressed.clear();
    }
    void go(double x, double z) {
        double me = rt::game_player();
        rt::nd_set(me, "px", rt::num(x));
        rt::nd_set(me, "pz", rt::num(z));
        tick();
    }
    void aim(double x, double y, double z) {
        double ex = rt::cam_x(), ey = rt::cam_y(), ez = rt::cam_z();
        rt::put(keys::fp_yaw, std::atan2(x - ex, z - ez));
        rt::put(keys::fp_pitch, std::atan2(y - ey, std::hypot(x - ex, z - ez)));
    }
    void expect_ref(const char* name) { expect_matches_reference(ctx.window.surface, name, "tests/modes/shooter/ref/"); }
};

TEST_F(MissionImage, IntroFightStatusAndComplete) {
    add_project();
    rt::put(rt::keys::proj_root, rt::text("shooterimg"));
    rt::put("gv_difficulty", 1);
    in.clock = 10;
    ASSERT_TRUE(rt::game_boot("scenes/stage.vscene", rt::text("Shooter"), 640, 360));
    tick();
    expect_ref("intro.png");

    go(3, 3);    // keycard
    go(-3, 3);   // SMG
    go(0, 8.5);  // the door opens
    for (int f = 0; f < 30; f++) tick();
    go(0, 13);
    aim(0, -1.2, 17);
    in.buttons[0] = true;
    for (int f = 0; f < 20; f++) tick();
    in.buttons[0] = false;
    tick();
    expect_ref("fight.png");

    tick({"p"});
    expect_ref("status.png");
    tick({"p"});

    // Finish it: the console, both guards, the exit.
    for (int i = 0; i < 40 && (rt::get(keys::fp_cons) < 1 || rt::get(keys::fp_kills) < 2); i++) {
        if (rt::get(keys::fp_cons) < 1) {
            go(2, 12.5);
            aim(5, -0.8, 14);
        } else {
            double g = gd_alive(0) ? 0 : 1;
            double row = rt::to_num(gget(g, "node"));
            go(rt::to_num(rt::nd_get(row, "px")), rt::to_num(rt::nd_get(row, "pz")) - 2.5);
            aim(rt::to_num(rt::nd_get(row, "px")), -1.2, rt::to_num(rt::nd_get(row, "pz")));
        }
        in.buttons[0] = true;
        for (int f = 0; f < 12; f++) tick();
        in.buttons[0] = false;
        tick();
    }
    tick();
    go(0, 23);
    for (int f = 0; f < 3 && fps_on(); f++) tick();
    ASSERT_EQ(rt::display(rt::get_value(rt::keys::game_scene)), "scenes/complete.vscene");
    tick();
    expect_ref("complete.png");
}

}  // namespace
