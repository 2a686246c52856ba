#pragma once
// State keys of the Orvane mode and the defaults they are read with. The mode keeps
// everything in the store: scalars under "ov_", one list per object field ("sp_"
// portals, "sn_" talking characters, "sl_" letters, "sm_" monsters, "sg_" title
// glyphs) and caches keyed by a prefix and a name. A reader whose default differs from
// the one here says so with a constant of its own below.
#include <string_view>

#include "rt/store.h"

namespace modes::keys {

using rt::NumKey;
using rt::TextKey;

// ---- Mode control -------------------------------------------------------------------
inline constexpr NumKey ov_on{"ov_on", 0};
inline constexpr TextKey ov_screen{"ov_screen"};          // "title" or anything else
inline constexpr NumKey ov_t{"ov_t", 0};                   // seconds since entry
inline constexpr NumKey ov_fade{"ov_fade", 0};             // fade-in, 0 to 1
inline constexpr double ov_fade_hud_default = 1;           // the HUD reads a missing fade as shown
inline constexpr NumKey ov_warp_t{"ov_warp_t", -1};        // -1 idle, else seconds of the warp
inline constexpr TextKey ov_warp_to{"ov_warp_to"};
inline constexpr TextKey ov_dlg{"ov_dlg"};                  // dialog text, "" for none
inline constexpr NumKey ov_frame{"ov_frame", 0};
inline constexpr NumKey ov_clock{"ov_clock", 0};
inline constexpr NumKey ov_assets{"ov_assets", 0};         // flag: manifest loaded
// The project root the manifest and the caches were loaded for: another root loads
// them again.
inline constexpr TextKey ov_assets_root{"ov_assets_root"};
inline constexpr NumKey ov_run{"ov_run", 0};               // flag: a level was loaded this run
inline constexpr TextKey ov_track{"ov_track"};
inline constexpr std::string_view ov_mq = "ov_mq";         // level-music shuffle bag

// ---- Asset manifest ---------------------------------------------------------------------
inline constexpr NumKey ov_orb{"ov_orb", -1}, ov_portal{"ov_portal", -1}, ov_npc{"ov_npc", -1};
inline constexpr NumKey ov_orb_top{"ov_orb_top", 0}, ov_orb_bot{"ov_orb_bot", 0}, ov_orb_mid{"ov_orb_mid", 0};
inline constexpr NumKey ov_ptex_base{"ov_ptex_base", 0}, ov_ptex_flower{"ov_ptex_flower", 0};
inline constexpr NumKey ov_yinyang{"ov_yinyang", -1};
inline constexpr NumKey ov_ui_star{"ov_ui_star", -1}, ov_ui_star2{"ov_ui_star2", -1}, ov_logo{"ov_logo", -1};
inline constexpr NumKey ov_star0{"ov_star0", 0}, ov_nstars{"ov_nstars", 0};
inline constexpr std::string_view ov_pat_floor = "ov_pat_floor", ov_pat_wall = "ov_pat_wall",
                                  ov_pat_ceil = "ov_pat_ceil";
inline constexpr std::string_view ov_faces = "ov_faces", ov_emblems = "ov_emblems";
inline constexpr std::string_view ov_music = "ov_music", ov_text_fonts = "ov_text_fonts";
inline constexpr std::string_view ov_dialogs = "ov_dialogs", ov_names = "ov_names",
                                  ov_portal_lines = "ov_portal_lines";
inline constexpr std::string_view ov_gfont_ = "ov_gfont";  // + 0 to 3: glyph fonts, default -1
inline constexpr std::string_view ov_sfx_ = "ov_sfx_";     // + effect name: sample, absent without sound
// What a list the manifest never set reads as.
inline constexpr std::string_view ov_pick_default = "x";   // a file named "x"
inline constexpr std::string_view ov_name_default = "维";
inline constexpr std::string_view ov_portal_line_default = "出发吧！";

// ---- Level, ball and run --------------------------------------------------------------
inline constexpr TextKey ov_level{"ov_level"};
inline constexpr NumKey ov_mesh{"ov_mesh", -1}, ov_coll{"ov_coll", -1};
// Group indices as the level load writes them; the world drawing reads them with 0, 1, 2.
inline constexpr NumKey ov_gf{"ov_gf", 0}, ov_gw{"ov_gw", 1}, ov_gc{"ov_gc", 2};
inline constexpr std::string_view ov_bounds = "ov_bounds";  // six numbers
inline constexpr std::string_view ov_torches = "ov_torches";  // six numbers per torch
inline constexpr NumKey ov_tf{"ov_tf", 0}, ov_tw{"ov_tw", 0}, ov_tc{"ov_tc", 0};
inline constexpr NumKey ov_cphase{"ov_cphase", 0};
inline constexpr std::string_view ov_start = "ov_start";  // [x, y, z] of the last "playerStart"
inline constexpr NumKey ov_bx{"ov_bx", 0}, ov_by{"ov_by", 0}, ov_bz{"ov_bz", 0};
inline constexpr NumKey ov_vx{"ov_vx", 0}, ov_vy{"ov_vy", 0}, ov_vz{"ov_vz", 0};
inline constexpr std::string_view ov_spawn = "ov_spawn";  // [x, y, z], read as [0, 0, 0]
inline constexpr std::string_view ov_rot = "ov_rot";      // nine numbers, the identity when unset
inline constexpr NumKey ov_spin{"ov_spin", 0}, ov_jumps{"ov_jumps", 0}, ov_ground{"ov_ground", 0};
inline constexpr NumKey ov_score{"ov_score", 0}, ov_hp{"ov_hp", 100}, ov_hurt_t{"ov_hurt_t", 0};
inline constexpr NumKey ov_score_font{"ov_score_font", 0};  // read with the UI font as default
inline constexpr NumKey ov_star_rot{"ov_star_rot", 0};
inline constexpr NumKey ov_roll_v{"ov_roll_v", -1};
// Where the ball starts without portals and without any "playerStart" seen this run.
inline constexpr double ov_start_default[3] = {0, -10, 0};
// The ball's lowest-point bound when the level load left none (respawn below y 700).
inline constexpr double ov_bounds_ball_default[6] = {0, 0, 0, 0, 400, 0};
// The minimap's bounds when the level load left none.
inline constexpr double ov_bounds_map_default[6] = {-1, -1, -1, 1, 1, 1};

// ---- Play keys kept across entries -------------------------------------------------------
inline constexpr NumKey ov_talking{"ov_talking", 0}, ov_portal_ask{"ov_portal_ask", 0};
inline constexpr NumKey ov_dlg_font{"ov_dlg_font", 0}, ov_tag_font{"ov_tag_font", 0};
inline constexpr NumKey ov_tag_i{"ov_tag_i", -1};
inline constexpr NumKey ov_pad_a{"ov_pad_a", 0}, ov_pad_a2{"ov_pad_a2", 0};

// ---- Object lists ---------------------------------------------------------------------------
inline constexpr std::string_view sp_x = "sp_x", sp_y = "sp_y", sp_z = "sp_z", sp_v = "sp_v";
inline constexpr std::string_view sn_x = "sn_x", sn_y = "sn_y", sn_z = "sn_z", sn_face = "sn_face",
                                  sn_emb = "sn_emb", sn_name = "sn_name", sn_dlg = "sn_dlg", sn_ph = "sn_ph";
inline constexpr std::string_view sl_x = "sl_x", sl_y = "sl_y", sl_z = "sl_z", sl_f = "sl_f",
                                  sl_ch = "sl_ch", sl_ph = "sl_ph";
inline constexpr std::string_view sm_x = "sm_x", sm_y = "sm_y", sm_z = "sm_z", sm_vx = "sm_vx",
                                  sm_vy = "sm_vy", sm_vz = "sm_vz", sm_s = "sm_s", sm_yin = "sm_yin",
                                  sm_cd = "sm_cd";
inline constexpr std::string_view sg_r = "sg_r", sg_c = "sg_c", sg_ch = "sg_ch", sg_roll = "sg_roll";

// Every list the entry empties, in the order ov_list_names gives them.
inline constexpr std::string_view kListNames[31] = {
    sp_x, sp_y, sp_z, sp_v,
    sn_x, sn_y, sn_z, sn_face, sn_emb, sn_name, sn_dlg, sn_ph,
    sl_x, sl_y, sl_z, sl_f, sl_ch, sl_ph,
    sm_x, sm_y, sm_z, sm_vx, sm_vy, sm_vz, sm_s, sm_yin, sm_cd,
    sg_r, sg_c, sg_ch, sg_roll,
};

// ---- Caches (prefix + name), kept for a project -----------------------------------------------
inline constexpr std::string_view ovt_ = "ovt:";          // + asset path: texture handle
inline constexpr std::string_view ovf_ = "ovf:";          // + font file: text font handle
inline constexpr std::string_view ovm_ = "ovm:";          // + level: mesh handle
inline constexpr std::string_view ovc_ = "ovc:";          // + level: collision handle
inline constexpr std::string_view ove_ = "ove:";          // + level: floor edges, six numbers each
inline constexpr std::string_view ovtorch_ = "ovtorch:";  // + level: torch list
inline constexpr std::string_view kCachePrefixes[6] = {ovt_, ovf_, ovm_, ovc_, ove_, ovtorch_};

// ---- Keys of other owners (the UI font, pen, game_* and camera keys) come from rt/.
// The title camera hands this width to the field of view when vp_w is unset.
inline constexpr double vp_w_default = 1280;

// ---- Scene options and their defaults --------------------------------------------------------
struct Option {
    std::string_view name;
    std::string_view dflt;
};
inline constexpr Option opt_mode{"mode", ""}, opt_screen{"screen", "level"}, opt_blur{"blur", "0.55"},
    opt_level{"level", "level00"}, opt_hub{"hub", "0"}, opt_torch_spacing{"torch_spacing", "34"},
    opt_next{"next", "scenes/hub.vscene"}, opt_warps{"warps", "scenes/hub.vscene"},
    opt_fog{"fog", "6,3,14,110,560"}, opt_ambient{"ambient", "0.42"};

}  // namespace modes::keys
