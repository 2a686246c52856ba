// Scene start: turns the scene just loaded into "" into a running level.
#include <string>
#include <string_view>

#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cut.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_overlay.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

bool is(const Value& v, std::string_view s) { return eq(v, text(s)); }
double col(double row, std::string_view column) { return to_num(nd_get(row, column)); }
double field(std::string_view name, double dflt) { return to_num(sc_get(name, num(dflt))); }

void load_overlay() {
    put(keys::game_hud, empty_text());
    Value hud = sc_get("hud", empty_text());
    if (!is(hud, "")) game_push_hud(display(hud));
}

void load_backdrop() {
    put(keys::game_bg, empty_text());
    Value bg = sc_ex("bg3d", empty_text());
    if (is(bg, "")) return;
    if (load_into_namespace("b", display(bg))) put(keys::game_bg, bg);
}

// Starts, keeps or stops the music by the scene's `music` field; a cutscene without
// music leaves the current track playing.
void scene_music() {
    if (!truth(plat_has_audio())) return;
    Value m = sc_get("music", empty_text());
    if (is(m, "")) {
        if (is(sc_get("kind", text("3d")), "cutscene")) return;
        plat_music_stop();
        put(keys::game_music_cur, empty_text());
        return;
    }
    if (eq(m, get_value(keys::game_music_cur))) return;
    Value handle = plat_music_load(game_path(display(m)));
    if (to_num(handle) < 0) return;
    plat_music_volume(0.8);
    plat_music_play(handle);
    put(keys::game_music_cur, m);
}

// The last spawn tagged "player", else the first spawn; -1 for none.
double spawn_node() {
    double first = -1, tagged = -1;
    double count = nd_count();
    for (double row = 0; row < count; row++) {
        if (!is(nd_get(row, "kind"), "spawn")) continue;
        if (first < 0) first = row;
        if (is(nd_get(row, "tag"), "player")) tagged = row;
    }
    return tagged >= 0 ? tagged : first;
}

void place_player(double player) {
    double spawn = spawn_node();
    if (player < 0 || spawn < 0) return;
    Vec3 w = nd_world_pos(spawn);
    nd_set(player, "px", num(w.x));
    nd_set(player, "py", num(w.y - col(player, "sy")));
    nd_set(player, "pz", num(w.z));
    nd_set(player, "ry", nd_get(spawn, "ry"));
}

// A fixed camera node, else the scene's orbit when there is no player, else an orbit
// behind the player. Camera nodes of the moving rigs are driven every frame.
void place_camera(double player) {
    double cam = game_camera_node();
    if (cam >= 0 && col(cam, "b") < 0.5) {
        Vec3 w = nd_world_pos(cam);
        cam_set(w.x, w.y, w.z, col(cam, "ry"), col(cam, "rx"), max(0.5, col(cam, "a")));
        return;
    }
    if (player < 0) {
        cam_orbit(field("camx", 0), field("camy", 0), field("camz", 0), field("camyaw", 0.6),
                  field("campitch", 0.4), field("camzd", 16), 2);
        return;
    }
    Vec3 w = nd_world_pos(player);
    cam_orbit(w.x, w.y - 1, w.z, col(player, "ry"), 0.3, 9, 2);
}

void start_media(double row) {
    Value kind = nd_get(row, "kind");
    Value src = nd_get(row, "src");
    if (is(kind, "music") && col(row, "c") > 0.5 && truth(plat_has_audio()) && !is(src, "")) {
        Value handle = plat_music_load(game_path(display(src)));
        if (to_num(handle) >= 0) {
            plat_music_volume(nd_get(row, "a"));
            plat_music_play(handle);
            put(keys::game_music_cur, empty_text());
        }
    }
    if (is(kind, "audio") && col(row, "c") > 0.5 && truth(plat_has_audio()) && !is(src, "")) {
        Value handle = plat_sample_load(game_path(display(src)));
        if (to_num(handle) >= 0) {
            Vec3 w = nd_world_pos(row);
            plat_sample_play(handle, w.x, w.y, w.z, nd_get(row, "d"), nd_get(row, "a"), nd_get(row, "b"));
        }
    }
    if (is(kind, "midi") && !is(src, "") && truth(plat_has_midi())) {
        Value handle = plat_midi_load(game_path(display(src)));
        put(node_key(keys::midi_, nd_id(row)), handle);
        if (to_num(handle) >= 0) put(node_key(keys::midin_, nd_id(row)), plat_midi_bars(handle));
    }
}

bool mode_is(std::string_view name) { return is(sc_ex("mode", empty_text()), name); }

void switch_modes() {
    for (Mode m : kModes) mode_is(mode_name(m)) ? mode_enter(m) : mode_leave(m);
}

void scene_start(bool with_music) {
    put(keys::game_scene_t, 0.0);
    put(keys::game_scene_t0, get(keys::game_t));
    list_clear(keys::trig_done);
    // A menu opens on its first button: ids are each scene's own, so the selection of
    // the scene before may name any button of this one.
    put(keys::menu_sel, keys::menu_sel.dflt);
    cut_reset();
    load_overlay();
    load_backdrop();
    if (with_music) scene_music();
    double player = game_player();
    place_player(player);
    put(keys::pl_vy, 0.0);
    put(keys::pl_ground, 1.0);
    place_camera(player);
    double count = nd_count();
    for (double row = 0; row < count; row++) start_media(row);
    switch_modes();
    game_scripts_call(text("ready"), 0, empty_text());
}

}  // namespace

void game_scene_enter() { scene_start(false); }
void game_scene_enter_with_music() { scene_start(true); }

}  // namespace rt
