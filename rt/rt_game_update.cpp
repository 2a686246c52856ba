#include "rt/rt_game_update.h"

#include <span>
#include <string>

#include "rt/rt_cam.h"
#include "rt/rt_cut.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_game.h"
#include "rt/rt_game_coop.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_player.h"
#include "rt/rt_game_trigger.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_mark.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

using scene_store::is_text;

// Ends the frame when the cutscene is over: past its length, or Esc in an exported
// game (the editor keeps Esc for stopping play).
bool cutscene_step(bool cutscene, double st, double len) {
    cut_tick(st, true);
    Value ev = get_value(keys::cut_event);
    SceneMark mark;
    if (!is_text(ev, "")) game_cut_event(display(ev), display(get_value(keys::cut_event_arg)));
    // An event that switched scenes leaves the end rule to the scene it started: an end
    // event at the cutscene's length would otherwise also end the next cutscene at once.
    if (!cutscene || mark.moved()) return false;
    bool esc = game_key_pressed("escape") && !(get(keys::game_embedded) > 0.5);
    if (!(st > len) && !esc) return false;
    game_cutscene_done(false);
    return true;
}

// The first mode whose flag is on runs, and only that one.
void mode_step(std::string_view kind, double dt) {
    for (Mode m : {Mode::brick, Mode::story, Mode::orva})
        if (mode_on(m)) return mode_update(m, dt);
    if (mode_on(Mode::fps)) {
        mode_update(Mode::fps, dt);
        // A paused shooter, a dead agent or a mode left during the update fires nothing.
        if (mode_on(Mode::fps) && !flag(keys::fp_paused) && !flag(keys::fp_dead)) game_triggers();
        return;
    }
    double p = game_player();
    if (kind == "3d" || (kind == "cutscene" && p >= 0)) {
        game_player_update(dt);
        game_triggers();
    }
    if (kind != "cutscene") game_camera_update(dt);
}

void input_hooks(double dt) {
    Value names = game_input_keys();
    Value input = text("input");
    for (const Value& k : list_items(names))
        if (game_key_pressed(display(k))) game_scripts_call(input, dt, k);
}

// The camera circles the backdrop scene's own camera point.
void backdrop_spin() {
    nd_use("b");
    double spin = to_number(sc_ex("bgspin", text("0.12")));
    double sway = to_number(sc_ex("bgsway", text("0")));
    double gt = get(keys::game_t);
    double yaw = to_num(sc_get("camyaw", num(0))) + gt * spin + rt_sin(gt * 0.21) * sway;
    cam_orbit(to_num(sc_get("camx", num(0))), to_num(sc_get("camy", num(0))), to_num(sc_get("camz", num(0))), yaw,
              to_num(sc_get("campitch", num(0.35))), to_num(sc_get("camzd", num(16))),
              to_number(sc_ex("bgzd", text("2"))));
    nd_use("");
}

}  // namespace

double game_update(double dt) {
    nd_use("");
    std::string kind = display(sc_get("kind", text("3d")));
    double st = get(keys::game_scene_t);
    double len = to_num(sc_get("len", num(10)));

    double tl = st;
    if (len > 0 && kind != "cutscene") tl = st - rt_floor(st / len) * len;
    put(keys::game_tl_t, tl);

    net_poll();
    if (kind == "cutscene" || clip_count() > 0) {
        if (cutscene_step(kind == "cutscene", st, len)) return 0;
    }
    mode_step(kind, dt);
    if (kind == "2d") game_menu_keys();
    input_hooks(dt);
    game_scripts_call(text("update"), dt, empty_text());
    if (!is_text(get_value(keys::game_bg), "")) backdrop_spin();
    return 0;
}

}  // namespace rt
