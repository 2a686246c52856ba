#pragma once
// State keys of the platformer mode (module rt_story): the page record under "sy_"
// keys with the default each is read with, and the 41 parallel object lists, one list
// per field and one index per object. y grows downward on a page.
//
// Lists whose names other modes use as well are modes/common/'s: the popup lists, the
// decoration position lists (the world's decal lists) and the beat keys.
#include <string_view>

#include "modes/common/rt_beats.h"
#include "modes/common/rt_popups.h"
#include "modes/common/rt_world_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/store.h"

namespace modes::keys {

using rt::NumKey;
using rt::TextKey;

// ---- Mode flag and page options ---------------------------------------------------
inline constexpr NumKey sy_on{"sy_on", 0};
inline constexpr NumKey sy_page{"sy_page", 1};
inline constexpr TextKey sy_title{"sy_title"};
inline constexpr NumKey sy_lucky{"sy_lucky", 2};  // a fruit kind index
inline constexpr NumKey sy_goal{"sy_goal", 30};
inline constexpr NumKey sy_bpm{"sy_bpm", 100};
inline constexpr NumKey sy_floor_death{"sy_floor_death", 12};

// ---- Hero -----------------------------------------------------------------------------
inline constexpr NumKey sy_px{"sy_px", 0}, sy_py{"sy_py", 0}, sy_vx{"sy_vx", 0}, sy_vy{"sy_vy", 0};
inline constexpr NumKey sy_safe_x{"sy_safe_x", 0}, sy_safe_y{"sy_safe_y", 0};
inline constexpr NumKey sy_face{"sy_face", 1};
inline constexpr NumKey sy_ground{"sy_ground", 0};
inline constexpr NumKey sy_coyote{"sy_coyote", 0}, sy_buffer{"sy_buffer", 0};
inline constexpr NumKey sy_flutter{"sy_flutter", 0}, sy_flutter_fuel{"sy_flutter_fuel", 0};
inline constexpr NumKey sy_pound{"sy_pound", 0}, sy_pound_t{"sy_pound_t", 0};
inline constexpr NumKey sy_tongue{"sy_tongue", 0}, sy_tongue_cd{"sy_tongue_cd", 0};
inline constexpr NumKey sy_tongue_up{"sy_tongue_up", 0}, sy_tongue_hit{"sy_tongue_hit", 0};
inline constexpr NumKey sy_full{"sy_full", 0};
inline constexpr NumKey sy_eggs{"sy_eggs", 0};
// Petals count as 8 when one is taken and as 0 when the "oops" test reads them.
inline constexpr NumKey sy_petals{"sy_petals", 8};
inline constexpr NumKey sy_inv{"sy_inv", 0};
inline constexpr NumKey sy_squash{"sy_squash", 0}, sy_squash_t{"sy_squash_t", 0};

// ---- Fruit and the combo ----------------------------------------------------------------
inline constexpr NumKey sy_fruits{"sy_fruits", 0}, sy_melons{"sy_melons", 0};
inline constexpr NumKey sy_combo_note{"sy_combo_note", 0}, sy_combo_t{"sy_combo_t", 0};

// ---- Page state, clocks, camera ----------------------------------------------------------
// Read as "play" by the frame step and as "" everywhere else.
inline constexpr TextKey sy_state{"sy_state"};
inline constexpr NumKey sy_state_t{"sy_state_t", 0};
inline constexpr NumKey sy_time{"sy_time", 0};
inline constexpr NumKey sy_paused{"sy_paused", 0};
inline constexpr NumKey sy_beat{"sy_beat", 0};
inline constexpr NumKey sy_shake{"sy_shake", 0};
// The follow point; read with the current target as its default.
inline constexpr NumKey sy_cam_x{"sy_cam_x", 0};
inline constexpr NumKey sy_cam_y{"sy_cam_y", 0};

inline constexpr std::string_view page_intro = "intro", page_play = "play";
inline constexpr std::string_view page_clear = "clear", page_oops = "oops";

// ---- Input edges and sounds --------------------------------------------------------------
// "sy_in_" + an input's name: 1 when it was held in the previous hero step.
inline constexpr std::string_view sy_in_prefix = "sy_in_";
inline constexpr NumKey sy_in_jump{"sy_in_jump", 0};
// "sy_sfx_" + a sound's name holds its sample handle (absent or negative: none).
inline constexpr std::string_view sy_sfx_prefix = "sy_sfx_";
inline constexpr NumKey sy_sfx_loaded{"sy_sfx_loaded", 0};

// ---- Page results, shown by the cleared scene through "{$name}" labels --------------------
using rt::keys::gs_time;
inline constexpr TextKey gs_fruits{"gs_fruits"}, gs_melons{"gs_melons"};
inline constexpr TextKey gs_pagename{"gs_pagename"}, gs_hearts{"gs_hearts"}, gs_next{"gs_next"};
inline constexpr std::string_view gs_done_prefix = "gs_done";  // + the page number's text

// ---- Object lists ------------------------------------------------------------------------
// Solids: centre, half extents, kind, node row, bump seconds, eggs an egg block holds.
inline constexpr std::string_view sd_x = "sd_x", sd_y = "sd_y", sd_hw = "sd_hw", sd_hh = "sd_hh";
inline constexpr std::string_view sd_k = "sd_k", sd_n = "sd_n", sd_bump = "sd_bump", sd_charge = "sd_charge";
// Fruit: rest position, kind, bobbing phase, still there.
inline constexpr std::string_view fr_x = "fr_x", fr_y = "fr_y", fr_k = "fr_k", fr_ph = "fr_ph", fr_on = "fr_on";
// Enemies: centre, walking and fall speed, kind, spawn point, alive, own clock.
inline constexpr std::string_view en_x = "en_x", en_y = "en_y", en_vx = "en_vx", en_vy = "en_vy";
inline constexpr std::string_view en_k = "en_k", en_x0 = "en_x0", en_y0 = "en_y0", en_on = "en_on";
inline constexpr std::string_view en_t = "en_t";
// Eggs in flight: position, speed, age, bounces.
inline constexpr std::string_view eg_x = "eg_x", eg_y = "eg_y", eg_vx = "eg_vx", eg_vy = "eg_vy";
inline constexpr std::string_view eg_t = "eg_t", eg_b = "eg_b";
// The hero's last 60 centres, oldest first.
inline constexpr std::string_view hx = "hx", hy = "hy";
// Decorations: position with depth (dc_x, dc_y, dc_z), kind (dc_k), size (dc_s), colour.
inline constexpr std::string_view dc_c = "dc_c";
// Popups: position (pp_x and pp_y), age, text, colour.
inline constexpr std::string_view pp_y = "pp_y";

inline constexpr int kTrailLength = 60;

// The 41 object lists in the order the page start empties them.
inline constexpr std::string_view sy_lists[] = {
    sd_x, sd_y, sd_hw, sd_hh, sd_k, sd_n, sd_bump, sd_charge,  //
    fr_x, fr_y, fr_k, fr_ph, fr_on,                            //
    en_x, en_y, en_vx, en_vy, en_k, en_x0, en_y0, en_on, en_t,  //
    eg_x, eg_y, eg_vx, eg_vy, eg_t, eg_b,                      //
    hx, hy,                                                    //
    dc_x, dc_y, dc_z, dc_k, dc_s, dc_c,                        //
    pp_x, pp_y, pp_t, pp_txt, pp_c,
};
inline constexpr std::string_view egg_lists[] = {eg_x, eg_y, eg_vx, eg_vy, eg_t, eg_b};
inline constexpr std::string_view sy_popup_lists[] = {pp_x, pp_y, pp_t, pp_txt, pp_c};

}  // namespace modes::keys
