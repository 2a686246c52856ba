#pragma once
// A game project of small scene files reached through proj_root "gamefix": a 2-D menu
// with buttons over a 3-D backdrop, a 3-D level with spawns, a player, a camera and
// an overlay, a cutscene with `next`, and the overlay and backdrop themselves. Every
// test runs in a fresh run context with scripted input, recording mode rows and the
// script hooks recorded.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_game_script.h"
#include "host/mode_recorder.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

namespace gamefix {

inline const char* kHeader = "veskdev-scene|v=1\n";

// Menu: buttons 7, 9 and 12 in row order; 15 hidden; 20 under a hidden panel.
inline const std::string kMenu = std::string(kHeader) +
    "scene|name=Menu|kind=2d|ex=bg3d%3Dscenes/backdrop.vscene;bg3d%3Dscenes/level.vscene|nextid=30\n"
    "node|id=7|kind=button|name=Play|scr=goto:scenes/level.vscene|w=160|h=36\n"
    "node|id=3|kind=label|name=Title|txt=Game\n"
    "node|id=9|kind=button|name=Options|scr=say:opts\n"
    "node|id=15|kind=button|name=Hidden|vis=0.5\n"
    "node|id=12|kind=button|name=Quit|scr=quit\n"
    "node|id=19|kind=panel|name=Box|vis=0\n"
    "node|id=20|kind=button|name=Inner|par=19\n";

// Level: an untagged spawn, a spawn tagged "player" under a moved and turned group,
// the player actor, a hidden and a fixed camera node, a scripted box.
inline const std::string kLevel = std::string(kHeader) +
    "scene|name=Level|kind=3d|hud=scenes/overlay.vscene|ex=mode%3Dstory|music=music/level.ogg|nextid=10\n"
    "node|id=1|kind=spawn|name=S1|px=50|tag=\n"
    "node|id=2|kind=empty|name=Group|px=10|py=-2|pz=5|ry=1.5707963267948966\n"
    "node|id=3|kind=spawn|name=S2|par=2|px=1|pz=0|ry=0.25|tag=player\n"
    "node|id=4|kind=actor|name=Hero|tag=player|sy=0.9|ry=2\n"
    "node|id=5|kind=camera|name=HiddenCam|vis=0|b=0|a=4\n"
    "node|id=6|kind=camera|name=Cam|px=1|py=-3|pz=-8|rx=0.25|ry=0.5|b=0|a=0\n"
    "node|id=8|kind=box|name=Scripted|scr=door\n"
    "node|id=9|kind=music|name=Track|src=music/node.ogg|c=1|a=0.5\n";

inline const std::string kCut = std::string(kHeader) +
    "scene|name=Intro|kind=cutscene|next=scenes/menu.vscene|nextid=1\n";
inline const std::string kCutNoNext = std::string(kHeader) + "scene|name=Cut2|kind=cutscene|nextid=1\n";
inline const std::string kOverlay = std::string(kHeader) +
    "scene|name=Hud|kind=2d|nextid=2\n"
    "node|id=1|kind=label|name=Score|txt=0\n";
inline const std::string kBackdrop = std::string(kHeader) +
    "scene|name=Back|kind=3d|nextid=2\n"
    "node|id=1|kind=box|name=Rock\n";
// A scene without a player: the camera orbits the scene's own camera fields.
inline const std::string kOpen = std::string(kHeader) +
    "scene|name=Open|kind=3d|camx=1|camy=2|camz=3|camyaw=0.1|campitch=0.2|camzd=5|ex=mode%3Dfps|nextid=1\n";

inline void add_file(std::string_view path, std::string_view content) {
    runtime::embedded_add_owned(path, std::vector<uint8_t>(content.begin(), content.end()));
}

inline void add_project() {
    static bool added = false;
    if (added) return;
    added = true;
    add_file("gamefix/scenes/menu.vscene", kMenu);
    add_file("gamefix/scenes/level.vscene", kLevel);
    add_file("gamefix/scenes/cut.vscene", kCut);
    add_file("gamefix/scenes/cut2.vscene", kCutNoNext);
    add_file("gamefix/scenes/overlay.vscene", kOverlay);
    add_file("gamefix/scenes/backdrop.vscene", kBackdrop);
    add_file("gamefix/scenes/open.vscene", kOpen);
    add_file("gamefix/scenes/empty.vscene", "");
    for (int i = 0; i < 18; i++)
        add_file("gamefix/chain/s" + std::to_string(i) + ".vscene",
                 std::string(kHeader) + "scene|name=S" + std::to_string(i) + "|kind=3d|nextid=1\n");
}

// Every hook call as "script hook row dt arg".
inline std::vector<std::string>& hooks() {
    static std::vector<std::string> calls;
    return calls;
}
inline runtime::Value record_hook(const runtime::Value& script, const runtime::Value& hook, double row, double dt, const runtime::Value& arg) {
    hooks().push_back(rt::display(script) + " " + rt::display(hook) + " " + rt::display(rt::num(row)) + " " +
                      rt::display(rt::num(dt)) + " " + rt::display(arg));
    return runtime::Value::number(0);
}

// The platform calls whose name holds `part`, as "name arg arg ...", then forgotten.
inline std::vector<std::string> take_calls(host::RecordingPlatform& plat, std::string_view part = "") {
    std::vector<std::string> out = plat.lines(part);
    plat.calls.clear();
    return out;
}

}  // namespace gamefix

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel::kernel_ensure_init();
        gamefix::add_project();
        rt::put(rt::keys::proj_root.name, rt::text("gamefix"));
        rt::put(rt::keys::game_embedded, 1.0);
        gamefix::hooks().clear();
        rt::set_user_script(gamefix::record_hook);
    }
    void TearDown() override { rt::set_user_script(nullptr); }

    std::string str(std::string_view key) { return rt::display(rt::get_value(key, rt::text("<unset>"))); }
    double n(std::string_view key) { return rt::get(key, -12345); }
    std::vector<std::string> stack() {
        std::vector<std::string> out;
        for (double i = 0; i < rt::list_len(rt::keys::game_stack); i++)
            out.push_back(rt::display(rt::list_get(rt::keys::game_stack, i)));
        return out;
    }
    std::vector<std::string>& modes() { return modes_.calls; }

    runtime::RunContext ctx_;
    runtime::RunContextScope scope_{ctx_};
    host::ScriptedInput input_;
    host::UseInput use_input_{input_};
    host::RecordingModes modes_;
};
