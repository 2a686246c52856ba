#pragma once
// The Orvane mode: a rolling ball in a level among portals, talking characters,
// letters and monsters, or a title screen with a rain of glyphs. All state lives in
// the store (modes/orvane/rt_orva_keys.h); these are the mode's routines, called by the
// game shell (enter, leave, update, HUD, world hook) and by one another.
#include <string>
#include <string_view>

#include "rt/value.h"

namespace modes {

using rt::Value;

// ---- State, entry and exit -------------------------------------------------------------
bool orva_on();
bool ov_is_title();
void orva_enter();
void orva_leave();
Value ov_list_names();  // a new list of the 31 list names
void ov_title_setup();

// ---- Assets -------------------------------------------------------------------------------
std::string ov_p(std::string_view path);
Value ov_files(std::string_view folder, std::string_view ext);
Value ov_tex(std::string_view path, double size);
Value ov_lines(std::string_view path);
Value ov_pick(const Value& list);  // none for an empty list
void ov_load_assets();
double ov_sfx(std::string_view name, double volume, double pitch);
double ov_text_font();
Value ov_next_track();
void ov_play_music(const Value& name, double volume);

// ---- Level loading --------------------------------------------------------------------------
double ov_load_level(std::string_view name);
// Places what a level's ".marks" text names, a line each ("portal", "npc", "letter",
// "monster" or "playerStart" and three numbers), then tops the monsters up near the
// letters. `hub` picks the letters' kinds of the hub level.
void ov_place_marks(std::string_view text, bool hub);
double ov_add_monster(double x, double y, double z);
Value ov_torch_place(const Value& spots, const Value& coll);

// ---- Talking, portals, letters, warps -----------------------------------------------------
double ov_interact(double dt);
bool ov_near_talkable();
bool ov_near_ball(std::string_view xs, std::string_view zs, double i, double r);
Value ov_random_level();

// ---- Monsters, ball, frame update ------------------------------------------------------------
void ov_monsters(double dt);
void ov_ball_update(double dt);
Value ov_axis_angle(double x, double y, double z, double angle);
Value ov_rot_mul(const Value& a, const Value& b);
void orva_update(double dt);
void ov_title_update(double dt);

// ---- World drawing ----------------------------------------------------------------------------
double orva_world_native();
double ov_title_world(double t);
double ov_draw_torches(double t);
double ov_torch_lights(double t);
Value ov_hpr(double h, double p, double r);
Value ov_m3(const Value& m, double x, double y, double z);

// ---- HUD, title screen, minimap ---------------------------------------------------------------
double orva_hud(double x, double y, double w, double h);
double ov_draw_title(double x, double y, double w, double h);
double ov_minimap(double x, double y, double w, double h);
double ov_text(double font, double x, double y, double size, double colour, std::string_view text);
Value ov_project(double px, double py, double pz, double x, double y, double w, double h);

// ---- Colours ------------------------------------------------------------------------------------
double ov_roygbiv(double n);
double ov_strobe(double k);
double ov_roygbiv_alt(double n);
double ov_roygbiv_blend(double n, const Value& flag);
double ov_spectrum(double n);

}  // namespace modes
