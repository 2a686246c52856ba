#pragma once
// State keys of the breakout mode: the stage record (scalar keys with the default they
// are read with) and the parallel lists, one list per field and one index per object.
// The beat-file and popup keys shared with the platformer live in modes/common/.
#include <string_view>

#include "modes/common/rt_popups.h"
#include "rt/store.h"

namespace modes::keys {

using rt::NumKey;
using rt::TextKey;

// ---- The stage record -----------------------------------------------------------------
inline constexpr NumKey bk_on{"bk_on", 0};
// The run keys survive from one stage to the next.
inline constexpr NumKey bk_run{"bk_run", 0}, bk_score{"bk_score", 0}, bk_lives{"bk_lives", 3};
inline constexpr NumKey bk_next_life{"bk_next_life", 25000};
inline constexpr NumKey bk_hi{"bk_hi", 0};
inline constexpr NumKey bk_xmin{"bk_xmin", -7.2}, bk_xmax{"bk_xmax", 7.2}, bk_zmax{"bk_zmax", 19.2};
inline constexpr NumKey bk_stage{"bk_stage", 1};
inline constexpr TextKey bk_title{"bk_title"};
inline constexpr NumKey bk_base_speed{"bk_base_speed", 10}, bk_speed{"bk_speed", 10};
// Paddle: x, x velocity, z (fixed for the stage) and half width.
inline constexpr NumKey bk_px{"bk_px", 0}, bk_pvx{"bk_pvx", 0}, bk_pz{"bk_pz", 0.6}, bk_pw{"bk_pw", 1.3};
// Seconds left of the timed power-ups, and the shield flag.
inline constexpr NumKey bk_t_expand{"bk_t_expand", 0}, bk_t_laser{"bk_t_laser", 0};
inline constexpr NumKey bk_t_slow{"bk_t_slow", 0}, bk_t_fire{"bk_t_fire", 0};
inline constexpr NumKey bk_t_catch{"bk_t_catch", 0}, bk_t_shrink{"bk_t_shrink", 0};
inline constexpr NumKey bk_barrier{"bk_barrier", 0};
inline constexpr NumKey bk_combo{"bk_combo", 0};
inline constexpr NumKey bk_shake{"bk_shake", 0}, bk_flash{"bk_flash", 0};
// Beat pulses of the kick, snare, bass and hat tracks.
inline constexpr NumKey bk_pk{"bk_pk", 0}, bk_ps{"bk_ps", 0}, bk_pb{"bk_pb", 0}, bk_ph{"bk_ph", 0};
// The fire input of the previous frame.
inline constexpr NumKey bk_fire_was{"bk_fire_was", 0};
inline constexpr NumKey bk_cool{"bk_cool", 0};
inline constexpr TextKey bk_msg{"bk_msg"};
inline constexpr NumKey bk_msg_t{"bk_msg_t", 0};
inline constexpr NumKey bk_paused{"bk_paused", 0};
inline constexpr TextKey bk_state{"bk_state"};
inline constexpr NumKey bk_state_t{"bk_state_t", 0};
inline constexpr NumKey bk_ball_flash{"bk_ball_flash", 0};
inline constexpr NumKey bk_cam_sway{"bk_cam_sway", 0};
// Sounds: "bk_sfx_" + name holds a sample handle (-1 or absent: none).
inline constexpr NumKey bk_sfx_loaded{"bk_sfx_loaded", 0};
inline constexpr NumKey bk_vol{"bk_vol", 1};
inline constexpr std::string_view bk_sfx_prefix = "bk_sfx_";
// The game variable "newrun" (state key "gv_newrun"): the next stage starts a new run.
inline constexpr std::string_view gv_newrun = "gv_newrun";

// The stage texts.
inline constexpr std::string_view state_intro = "intro", state_lost = "lost";
inline constexpr std::string_view state_play = "play", state_clear = "clear";
// The results the next scene shows through its labels.
inline constexpr TextKey gs_score{"gs_score"}, gs_stage{"gs_stage"}, gs_hi{"gs_hi"}, gs_newhi{"gs_newhi"};
// The root the held high score was read for (the stage start keeps the larger one).
inline constexpr TextKey bk_hi_root{"bk_hi_root"};
inline constexpr std::string_view hiscore_file = "hiscore.txt";

// ---- Bricks: one index per brick for the whole stage ----------------------------------
inline constexpr std::string_view bk_x = "bk_x", bk_x0 = "bk_x0", bk_z = "bk_z";
inline constexpr std::string_view bk_hw = "bk_hw", bk_hd = "bk_hd", bk_hh = "bk_hh";
inline constexpr std::string_view bk_hp = "bk_hp", bk_hp0 = "bk_hp0", bk_t = "bk_t", bk_c = "bk_c";
inline constexpr std::string_view bk_alive = "bk_alive", bk_fl = "bk_fl", bk_die = "bk_die";
inline constexpr std::string_view bk_drop = "bk_drop", bk_slide = "bk_slide", bk_row = "bk_row";

// ---- Balls ---------------------------------------------------------------------------
inline constexpr std::string_view bl_x = "bl_x", bl_z = "bl_z", bl_vx = "bl_vx", bl_vz = "bl_vz";
inline constexpr std::string_view bl_stuck = "bl_stuck", bl_off = "bl_off";
inline constexpr std::string_view ball_lists[] = {bl_x, bl_z, bl_vx, bl_vz, bl_stuck, bl_off};

// ---- Capsules, shots, debris, popups, blasts, stars -----------------------------------
inline constexpr std::string_view pu_x = "pu_x", pu_z = "pu_z", pu_k = "pu_k", pu_t = "pu_t";
inline constexpr std::string_view pu_lists[] = {pu_x, pu_z, pu_k, pu_t};
inline constexpr std::string_view lz_x = "lz_x", lz_z = "lz_z";
inline constexpr std::string_view db_x = "db_x", db_y = "db_y", db_z = "db_z";
inline constexpr std::string_view db_vx = "db_vx", db_vy = "db_vy", db_vz = "db_vz";
inline constexpr std::string_view db_l = "db_l", db_c = "db_c", db_s = "db_s";
inline constexpr std::string_view db_lists[] = {db_x, db_y, db_z, db_vx, db_vy, db_vz, db_l, db_c, db_s};
// Popups rise from the playfield's x and z.
inline constexpr std::string_view pp_z = "pp_z";
inline constexpr std::string_view bk_popup_lists[] = {pp_x, pp_z, pp_txt, pp_t, pp_c};
inline constexpr std::string_view ex_i = "ex_i", ex_t = "ex_t";
inline constexpr std::string_view st_x = "st_x", st_y = "st_y", st_z = "st_z", st_s = "st_s", st_c = "st_c";

// Every object list of the mode, in the order the stage start empties them.
inline constexpr std::string_view bk_object_lists[] = {
    bk_x, bk_x0, bk_z, bk_hw, bk_hd, bk_hh, bk_hp, bk_hp0, bk_t, bk_c, bk_alive, bk_fl, bk_die, bk_drop,
    bk_slide, bk_row,                                                     //
    bl_x, bl_z, bl_vx, bl_vz, bl_stuck, bl_off,                           //
    pu_x, pu_z, pu_k, pu_t,                                               //
    lz_x, lz_z,                                                           //
    db_x, db_y, db_z, db_vx, db_vy, db_vz, db_l, db_c, db_s,              //
    pp_x, pp_z, pp_txt, pp_t, pp_c,                                       //
    ex_i, ex_t,                                                           //
    st_x, st_y, st_z, st_s, st_c,
};

}  // namespace modes::keys
