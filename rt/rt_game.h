#pragma once
// The game shell: runs a project's scenes as a game, inside the editor's play mode or
// as an exported game's whole main program. Its only state is store entries
// (rt/rt_game_keys.h); scenes live in the scene store under "" (running scene), "h"
// (HUD overlay) and "b" (3-D backdrop). Paths kept in state are stored as they were
// passed; only file access resolves them with game_path.
#include <string>
#include <string_view>

#include "rt/value.h"

namespace rt {

// ---- State accessors --------------------------------------------------------------------
double game_quit();
double game_time();
double game_dt();
Value game_var(const Value& name);  // "gv_" + the name's display text, default 0
Value game_var(std::string_view name);
void game_set(const Value& name, const Value& v);
void game_set(std::string_view name, const Value& v);
Value game_root();
// The path resolved against proj_root: "" stays "", absolute paths and every path
// without a root come back unchanged, a path already under the root is normalised,
// anything else is joined to the root.
std::string game_path(std::string_view path);
// A per-node memory key: the prefix and the node's id as num_str writes it.
std::string node_key(std::string_view prefix, const Value& id);

// ---- Set-up, boot and shutdown -----------------------------------------------------------
// Resets the game state; outside the editor also reads the command line, opens the
// window, loads the UI font and fixes proj_root.
void game_setup_common(const Value& title, double w, double h);
// True when the start scene (or "--scene") loaded and started.
bool game_boot(std::string_view start, const Value& title, double w, double h);
// A start from scene text; gives none (what the scene start gives).
Value game_boot_text(std::string_view scene_text, const Value& title, double w, double h);
void game_shutdown();

// ---- Scene switching ----------------------------------------------------------------------
// Loads the scene into "", pushes the scene left on the back stack and starts the new
// one; false with "Scene not found: " + path in game_msg, the running scene kept.
bool game_goto(std::string_view path);
// Remembers the running scene in game_cut_return, then switches as game_goto does.
bool game_play_cutscene(std::string_view path);
// game_goto with the scene-music step in the scene start (boot, a standalone
// game_cutscene_done).
bool game_goto_with_music(std::string_view path);

// ---- Scene start --------------------------------------------------------------------------
// Starts the scene loaded into "": clock, triggers, cutscene state, overlay, backdrop,
// player on its spawn, camera, media nodes, game modes, "ready" hooks.
void game_scene_enter();
// The same with the scene-music step after the backdrop.
void game_scene_enter_with_music();

// ---- Overlay and backdrop -----------------------------------------------------------------
bool game_push_hud(std::string_view path);  // true when loaded into "h" and shown
void game_clear_hud();

// ---- Node queries, spawning, subtitles (rows of the scene "ns" names) ------------------------
double game_player();       // first actor tagged "player", -1 for none
double game_camera_node();  // first visible camera, -1 for none
double game_find(const Value& name);
double game_find_tag(const Value& tag);
double game_spawn(const Value& kind, const Value& name, double x, double y, double z);
Value game_destroy(double row);  // none when the row is not a row of the scene
void game_respawn(double row);
void game_say(const Value& speaker, const Value& text, double seconds);

// ---- Action commands -----------------------------------------------------------------------
// Runs a command ("verb:argument", several joined by ";"); every switch is done when it
// returns. `node` is the issuing row or -1. Gives 0.
double game_action(std::string_view cmd, double node);

// ---- Cutscene flow ---------------------------------------------------------------------------
// A fired cutscene event: "scene", "call", "end" or "wait".
void game_cut_event(std::string_view ev, std::string_view arg);
// Ends the running cutscene: to its `next`, else back to game_cut_return, else quit.
// The per-frame end rule switches without the scene-music step (scene_music false).
void game_cutscene_done(bool scene_music = true);

// ---- Menu keys ---------------------------------------------------------------------------------
double game_menu_keys();

// ---- Input and script hooks -----------------------------------------------------------------
double game_sound(const Value& path, double x, double y, double z);
double game_music(const Value& path);
Value game_sfx(double freq, double dur);
bool game_key(std::string_view name);
bool game_key_pressed(std::string_view name);
double game_axis_x();
double game_axis_y();
Value game_midi_notes(double row);
bool game_on_beat(double row, double t);
// The hook on every visible scripted node, in row order.
void game_scripts_call(const Value& hook, double dt, const Value& arg);
Value game_input_keys();  // a fresh list of the 16 key names scripts hear

}  // namespace rt
