// Mission end and the message line: the exit attempt, completion with its result
// strings, and failure.
#include <cmath>
#include <string>

#include "modes/common/rt_nodes.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

// Ends a mission by one of two routes and hands its figures to the result scenes. fps_try_exit
// lets the player out only when fps_ready_to_exit agrees, and otherwise leaves a line on the HUD
// for 3.5 seconds. fps_complete and fps_fail first copy what they report from the mission record
// into the gs_ strings, then switch the mode off through fps_leave, and ask for the next scene
// last.
void fps_message(const Value& text) {
    rt::put(keys::fp_msg, text);
    rt::put(keys::fp_msg_t, 3.5);
}

void fps_try_exit() {
    if (!fps_on() || rt::flag(keys::fp_dead)) return;
    if (!fps_ready_to_exit()) fps_message(rt::text("Objectives incomplete"));
    else fps_complete();
}

void fps_complete() {
    double t = rt::get(rt::keys::game_t) - rt::get(keys::fp_start);
    // Whole minutes first, then the whole seconds left over: 125.7 seconds give m 2 and s 5.
    double m = std::floor(t / 60), s = std::floor(t - 60 * m);
    std::string time = num_text(m) + ":" + rt::display(rt::pad2(s));
    rt::put(keys::gs_time, rt::text(time));
    // The lower bound of 1 keeps a mission without a shot from dividing by zero; 7 hits in 9 shots
    // give 78.
    double r = std::round(rt::get(keys::fp_hits) / rt::max(1, rt::get(keys::fp_shots)) * 100);
    rt::put(keys::gs_acc, rt::text(num_text(r) + "%"));
    rt::put(keys::gs_kills, rt::text(num_text(rt::get(keys::fp_kills))));
    rt::put(keys::gs_heads, rt::text(num_text(rt::get(keys::fp_heads))));
    rt::put(keys::gs_shots, rt::text(num_text(rt::get(keys::fp_shots))));
    rt::put(keys::gs_diff, rt::text(fps_diff_name(fps_diff())));
    rt::put(keys::gs_stagename, rt::text(rt::display(rt::sc_get("name", rt::empty_text()))));
    // A scene without a stage option counts as stage 1, so its line lands under gs_done1.
    std::string stage = rt::display(rt::sc_ex("stage", rt::text("1")));
    double d = rt::clampf(rt::to_num(rt::game_var("difficulty")), 0, 2);
    rt::put(std::string(keys::gs_done) + stage, rt::text("COMPLETED  " + std::string(fps_diff_name(d)) + "  " + time));
    fps_leave();
    rt::game_goto("scenes/complete.vscene");
}

void fps_fail(const Value& reason) {
    rt::put(keys::gs_fail, reason);
    rt::put(keys::gs_stagename, rt::text(rt::display(rt::sc_get("name", rt::empty_text()))));
    rt::put(keys::gs_diff, rt::text(fps_diff_name(fps_diff())));
    fps_leave();
    rt::game_goto("scenes/failed.vscene");
}

}  // namespace modes
