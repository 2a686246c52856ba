#pragma once
// State keys of the shooter mode's mission record, with the defaults they are read
// with. The mission start writes the whole record; leaving only clears fps_on.
#include <string>
#include <string_view>

#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/store.h"

namespace modes::keys {

// The mode is on above 0.5.
inline constexpr rt::NumKey fps_on{"fps_on", 0};
// Position on the ground plane and horizontal speed after the last frame's movement.
inline constexpr rt::NumKey fp_x{"fp_x", 0}, fp_z{"fp_z", 0}, fp_speed{"fp_speed", 0};
inline constexpr rt::NumKey fp_hp{"fp_hp", 100}, fp_armor{"fp_armor", 0};
// Dead above 0.5 (the game shell's key); seconds since death.
using rt::keys::fp_dead;
inline constexpr rt::NumKey fp_dead_t{"fp_dead_t", 0};
// Seconds left of the HUD's red flash and of its health and armour gauges.
inline constexpr rt::NumKey fp_hurt_t{"fp_hurt_t", 0}, fp_show_t{"fp_show_t", 0};
// Guards killed, and killed by a head hit, in the mission.
inline constexpr rt::NumKey fp_kills{"fp_kills", 0}, fp_heads{"fp_heads", 0};
// The game variable "difficulty" (0, 1 or 2 from the menus).
inline constexpr rt::NumKey gv_difficulty{"gv_difficulty", 0};

// The weapon in hand (0 to 4), its cooldown and the reload's seconds left.
inline constexpr rt::NumKey fp_w{"fp_w", 1}, fp_cd{"fp_cd", 0}, fp_reload{"fp_reload", 0};
// Recoil, muzzle flash and melee swing, decaying to 0.
inline constexpr rt::NumKey fp_kick{"fp_kick", 0}, fp_flash{"fp_flash", 0}, fp_punch{"fp_punch", 0};
using rt::keys::fp_paused;  // the game shell's key
// The message line and its seconds left.
inline constexpr rt::TextKey fp_msg{"fp_msg"};
inline constexpr rt::NumKey fp_msg_t{"fp_msg_t", 0};
// Seconds left of the weapon name and of the intro card.
inline constexpr rt::NumKey fp_switch_t{"fp_switch_t", 0}, fp_intro_t{"fp_intro_t", 0};
// Counters of the result.
inline constexpr rt::NumKey fp_shots{"fp_shots", 0}, fp_hits{"fp_hits", 0}, fp_cons{"fp_cons", 0};
inline constexpr rt::NumKey fp_bob{"fp_bob", 0}, fp_trig_was{"fp_trig_was", 0};
// game_t at the mission start.
inline constexpr rt::NumKey fp_start{"fp_start", 0};
inline constexpr rt::NumKey fp_yaw{"fp_yaw", 0}, fp_pitch{"fp_pitch", 0};

// Lists: items carried, objective entries and their done flags.
inline constexpr std::string_view fp_items = "fp_items", fp_obj = "fp_obj", fp_objdone = "fp_objdone";

// Per-weapon keys (weapons 1 to 4): prefix + the number as num_str writes it.
inline constexpr std::string_view fp_own = "fp_own", fp_mag = "fp_mag", fp_res = "fp_res";
// Per-node-row keys: prefix + the row as num_str writes it.
inline constexpr std::string_view door_y = "door_y", door_o = "door_o", door_msg = "door_msg", con_hp = "con_hp";

// Game strings of the result scenes; "gs_done" + the stage option.
using rt::keys::gs_time;
inline constexpr std::string_view gs_acc = "gs_acc", gs_kills = "gs_kills";
inline constexpr std::string_view gs_heads = "gs_heads", gs_shots = "gs_shots", gs_diff = "gs_diff";
inline constexpr std::string_view gs_stagename = "gs_stagename", gs_fail = "gs_fail", gs_done = "gs_done";

// prefix + n as num_str writes it ("fp_mag" and 1 give "fp_mag1").
std::string indexed(std::string_view prefix, double n);

}  // namespace modes::keys
