#pragma once
// State keys of the editor, with the defaults they are read with. Everything the
// editor keeps between calls lives in the store under these plain global keys.
#include <string_view>

#include "rt/store.h"

namespace editor::keys {

using rt::NumKey;
using sv = std::string_view;

// Frame loop and start-up.
inline constexpr NumKey frame{"frame", 0}, blk{"blk", 0}, frame_ms{"frame_ms", 0}, quit{"quit", 0};
inline constexpr sv app_root = "app_root", vesk_version = "vesk_version", font = "font";
inline constexpr sv kVeskVersion = "2030.1";  // the value of vesk_version
inline constexpr NumKey theme_black{"theme_black", 0}, menu_open{"menu_open", -1}, ctx_open{"ctx_open", 0};
inline constexpr sv modal = "modal", cb_open = "cb_open", focus = "focus";
inline constexpr NumKey dt{"dt", 0.016}, now{"now", 0};

// Layout and dock.
inline constexpr NumKey show_hier{"show_hier", 1}, show_assets{"show_assets", 1}, show_insp{"show_insp", 1},
    show_dock{"show_dock", 1}, dock_tab{"dock_tab", 0};
inline constexpr NumKey left_w{"left_w", 260}, left_split{"left_split", 0.5}, insp_w{"insp_w", 300},
    dock_h{"dock_h", 240};
inline constexpr sv active = "active", tool = "tool";
inline constexpr sv log_last_status = "log_last_status", log = "log";
inline constexpr NumKey log_scroll{"log_scroll", 0};

// Dock tools: the open script's buffer, the last export target, the Build tab's
// unsaved project settings and the tool chain setting.
inline constexpr sv ed_path = "ed_path", ed_lines = "ed_lines";
inline constexpr NumKey ed_cur{"ed_cur", 0}, ed_dirty{"ed_dirty", 0}, ed_scroll{"ed_scroll", 0};
inline constexpr sv build_last = "build_last", vesk_exe = "vesk_exe";
inline constexpr NumKey proj_dirty{"proj_dirty", 0};

// Timeline and play.
inline constexpr NumKey tl_playing{"tl_playing", 0}, tl_t{"tl_t", 0}, tl_loop{"tl_loop", 1},
    tl_zoom{"tl_zoom", 60}, playing{"playing", 0};

// Editing.
inline constexpr sv undo = "undo", redo = "redo", status = "status";
inline constexpr NumKey dirty{"dirty", 0};

// Project and recent projects.
inline constexpr sv proj_root = "proj_root", proj_name = "proj_name", proj_title = "proj_title",
    proj_version = "proj_version", proj_author = "proj_author", proj_start = "proj_start",
    proj_icon = "proj_icon", proj_source = "proj_source", proj_scenes = "proj_scenes";
inline constexpr NumKey proj_w{"proj_w", 1280}, proj_h{"proj_h", 720}, proj_fps{"proj_fps", 60};
inline constexpr sv recent = "recent", recent_menu = "recent_menu";
inline constexpr NumKey as_stale{"as_stale", 0};

// An asset carried from the assets panel: armed by a press on a row (drag_path, the
// press point drag_x, drag_y), live once moved (drag_live); on release the drag ghost
// hands a live drag to the views as drop_path. The views record the drop point in
// hit_ok, hit_x, hit_y, hit_z (3-D) or drop_cx, drop_cy (2-D).
inline constexpr sv drag_path = "drag_path", drop_path = "drop_path", asset_sel = "asset_sel";
inline constexpr NumKey drag_x{"drag_x", 0}, drag_y{"drag_y", 0}, drag_live{"drag_live", 0};
inline constexpr NumKey hit_ok{"hit_ok", 0}, hit_x{"hit_x", 0}, hit_y{"hit_y", 0}, hit_z{"hit_z", 0};
inline constexpr NumKey drop_cx{"drop_cx", 40}, drop_cy{"drop_cy", 40};

// Command line and start-up automation.
inline constexpr sv shot_name = "shot_name", auto_modal = "auto_modal", auto_select = "auto_select",
    auto_scene = "auto_scene", auto_time = "auto_time";
inline constexpr NumKey auto_play{"auto_play", 0};

// Autosave.
inline constexpr NumKey autosave{"autosave", 3};
inline constexpr sv autosave_t = "autosave_t";

}  // namespace editor::keys
