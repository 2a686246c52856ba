#pragma once
// The platformer mode (module rt_story): one page of a side-on picture book built from
// the scene's tagged nodes, the hero Pobi, fruit, eggs and the puff enemies, the page
// states, camera and page end, the HUD and the native 3-D drawing. Every value lives in
// the store (rt_story_keys.h); y grows downward, the page lies in the plane z = 0.
#include <array>
#include <string>
#include <string_view>

#include "rt/value.h"

namespace modes {

using rt::Value;

// ---- Page start and stop ---------------------------------------------------------------
bool story_on();
void story_enter();
void story_leave();
double sy_fruit_code(const Value& word);  // exact text; 0 for a word outside the table
Value sy_fruit_name(double index);        // index clamped into 0..4
Value sy_fruit_kinds();
Value sy_sfx_names();
Value sy_lists();
void sy_sfx_load();
void sy_sfx(std::string_view name, double volume, double pitch);
void sy_add_egg();

// ---- The frame ---------------------------------------------------------------------------
void story_update(double dt);

// ---- Solid queries -------------------------------------------------------------------------
// The first solid in list order the box overlaps (clouds only from above), or -1.
double sy_hit_solid(double x, double y, double hw, double hh, double vy, double feet);
bool sy_ground_at(double x, double y);

// ---- Controls --------------------------------------------------------------------------------
struct HeroInput {
    double move = 0;
    bool jump_held = false, jump_pressed = false, up_held = false, run_held = false;
    bool down_pressed = false, lick_pressed = false, throw_pressed = false;
};
bool sy_edge(std::string_view name, bool down);
HeroInput sy_read_controls();

// ---- Hero ---------------------------------------------------------------------------------------
void sy_player_step(double dt);

// ---- Fruit and the tongue ---------------------------------------------------------------------
void sy_eat_fruit(double i);
std::array<double, 2> sy_tongue_tip();
void sy_tongue_check();

// ---- Thrown eggs ----------------------------------------------------------------------------------
void sy_eggs_step(double dt);

// ---- Enemies, damage, egg blocks, pound ------------------------------------------------------------
void sy_enemies_step(double dt);
void sy_kill_enemy(double i, std::string_view how);
void sy_hurt(double source_x);
void sy_hurt_extra();
void sy_bump_block(double i);
void sy_pound_land(double x, double feet_y, double j);
// An egg block struck by a pound or a thrown egg: it bumps and gives an egg while
// charged, with a sparkle above it.
void sy_crack_block(double j);

// ---- Popups and bursts --------------------------------------------------------------------------------
void sy_popup(double x, double y, std::string_view text, double colour);
void sy_hearts(double x, double y, double count);
void sy_stars(double x, double y, double count, double colour);
void sy_dust(double x, double y);

// ---- Camera and page end -----------------------------------------------------------------------------
void sy_camera(double dt);
void sy_page_done();
// "m:ss" of a play time in seconds (minutes neither padded nor capped).
std::string sy_time_text(double seconds);

// ---- Models and world (native 3-D pass) -----------------------------------------------------------------
double sy_c(std::string_view name);
void sy_ball(double colour, double x, double y, double z, double rx, double ry, double rz);
void sy_box(double colour, double x, double y, double z, double sx, double sy, double sz, double a);
void sy_draw_pobi(double t);
void sy_draw_egg(double x, double y, double z, double s);
void sy_draw_fruit(double k, double x, double y, double t, double ph);
void sy_draw_enemy(double k, double x, double y, double t, double vx);
void story_lights();
void story_world_native();

// ---- HUD ---------------------------------------------------------------------------------------------------
void story_hud(double x, double y, double w, double h);
void sy_text_c(double x, double y, double size, double colour, std::string_view text);

}  // namespace modes
