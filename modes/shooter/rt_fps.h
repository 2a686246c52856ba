#pragma once
// The shooter mode: a first-person mission over the running scene. Weapons are
// numbered 0 unarmed, 1 pistol, 2 smg, 3 rifle, 4 shotgun. All state lives in the
// store (modes/shooter/rt_fps_keys.h); the game shell reaches the mode through its
// row of the mode registry (rt/rt_mode.h), filled at start-up.
#include <string>
#include <string_view>

#include "rt/value.h"
#include "rt/vec3.h"

namespace modes {

using rt::Value;
using rt::Vec3;

// ---- State, difficulty, weapon table --------------------------------------------------------
bool fps_on();
// gv_difficulty limited to 0..2, not rounded.
double fps_diff();
// "Agent", "Special Agent", "Elite Agent"; d limited to 0..2 and truncated.
std::string_view fps_diff_name(double d);
// A stat of the weapon table ("dmg", "rate", "mag", "spread", "pellets", "silent",
// "reload", "auto", "maxres", "tip"), 0 for any other name. The index is limited to
// 0..4 and truncated.
double fps_wget(double w, std::string_view stat);
// Display name ("PK9 Silenced") and item key ("pistol") of a weapon, index limited.
std::string_view fps_wname(double w);
std::string_view fps_wkey(double w);
// 1..4 for "pistol", "smg", "rifle", "shotgun"; -1 for anything else.
double fps_wfromkey(const Value& key);
bool fps_owns(double w);
double fps_mag(double w);
double fps_res(double w);
// Hands the player weapon w (1..4) with n rounds: a new weapon fills its magazine
// first; an owned one adds to the reserve; the reserve is capped. True when new.
bool fps_give(double w, double n);

// ---- Mission start and stop ------------------------------------------------------------------
void fps_enter();
// Switches the mode off, releasing the pointer when the mode was on.
void fps_leave();

// ---- Objectives -----------------------------------------------------------------------------
void fps_obj_load();
std::string fps_obj_text(const Value& entry);
bool fps_obj_done(const Value& entry);
void fps_objectives_tick();
bool fps_has_item(const Value& key);
bool fps_ready_to_exit();

// ---- Mission end, messages, damage --------------------------------------------------------------
void fps_message(const Value& text);
// The shell's action "exit".
void fps_try_exit();
void fps_complete();
void fps_fail(const Value& reason);
// The player takes dmg: armour absorbs up to 80 % of it first; at 0 health the
// player is dead. Nothing happens once dead.
void fps_hurt(double dmg);

// ---- Per frame --------------------------------------------------------------------------------
void fps_update(double dt);
void fps_weapons(double dt);
void fps_switch(double i);
void fps_cycle(double dir);
void fps_reload_start(double w);
// The trigger step of the weapon in hand (the last step of fps_weapons).
void fps_trigger(double w);
void fps_fire(double w);
void fps_console_hit(double row, double dmg);
void fps_pickups();
void fps_doors(double dt);

// ---- Drawing ------------------------------------------------------------------------------------
// The native 3-D pass: guards, pickups, decals, particles.
void fps_world_native();
// The pivot plus a along the camera's right, b along its up and c along its forward.
Vec3 fps_vm_point(double a, double b, double c);
void vm_box(double colour, double a, double b, double c, double ha, double hb, double hc, double tilt);
void fps_draw_view();
void fps_hud(double x, double y, double w, double h);
void fps_arc(double cx, double cy, double r, double a0, double a1, double frac, double on, double off);
void fps_watch(double x, double y, double w, double h);

}  // namespace modes
