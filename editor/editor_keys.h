#pragma once
// State keys of the editor, with the defaults they are read with. Everything the
// editor keeps between calls lives in the store under these plain global keys.
#include <string_view>

#include "lang/version.h"
#include "rt/core_keys.h"
#include "rt/plat_os_keys.h"
#include "rt/rt_ai_keys.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_draw.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"

namespace editor::keys {

// The runtime's keys the editor shares (the frame input, the toolkit, the game shell),
// reached as keys:: like the editor's own.
using namespace rt::keys;

using rt::ListKey;
using rt::NumKey;
using rt::TextKey;

// Frame loop and start-up.
inline constexpr NumKey frame_ms{"frame_ms", 0}, quit{"quit", 0};
inline constexpr TextKey vesk_version{"vesk_version"};
inline constexpr std::string_view kVeskVersion = lang::kVeskVersion;  // the value of vesk_version
inline constexpr NumKey theme_black{"theme_black", 0}, menu_open{"menu_open", -1}, ctx_open{"ctx_open", 0};
inline constexpr TextKey modal{"modal"};

// Layout and dock.
inline constexpr NumKey show_hier{"show_hier", 1}, show_assets{"show_assets", 1}, show_insp{"show_insp", 1},
    show_dock{"show_dock", 1}, dock_tab{"dock_tab", 0};
inline constexpr NumKey left_w{"left_w", 260}, left_split{"left_split", 0.5}, insp_w{"insp_w", 300},
    dock_h{"dock_h", 240};
inline constexpr TextKey tool{"tool"};
inline constexpr TextKey log_last_status{"log_last_status"};
inline constexpr ListKey log{"log"};
inline constexpr NumKey log_scroll{"log_scroll", 0};

// Dock tools: the open script's buffer, the last export target, the Build tab's
// unsaved project settings and the tool chain setting.
inline constexpr TextKey ed_path{"ed_path"};
inline constexpr ListKey ed_lines{"ed_lines"};
inline constexpr NumKey ed_cur{"ed_cur", 0}, ed_dirty{"ed_dirty", 0}, ed_scroll{"ed_scroll", 0};
inline constexpr TextKey build_last{"build_last"}, vesk_exe{"vesk_exe"};
inline constexpr NumKey proj_dirty{"proj_dirty", 0};

// Timeline and play.
inline constexpr NumKey tl_playing{"tl_playing", 0}, tl_t{"tl_t", 0}, tl_loop{"tl_loop", 1},
    tl_zoom{"tl_zoom", 60}, playing{"playing", 0};

// Editing.
inline constexpr ListKey undo{"undo"}, redo{"redo"};
inline constexpr TextKey status{"status"};
inline constexpr NumKey dirty{"dirty", 0};

// Project and recent projects.
inline constexpr TextKey proj_name{"proj_name"}, proj_title{"proj_title"}, proj_version{"proj_version"},
    proj_author{"proj_author"}, proj_start{"proj_start"}, proj_icon{"proj_icon"}, proj_source{"proj_source"};
inline constexpr ListKey proj_scenes{"proj_scenes"};
inline constexpr NumKey proj_w{"proj_w", 1280}, proj_h{"proj_h", 720}, proj_fps{"proj_fps", 60};
inline constexpr ListKey recent{"recent"};
inline constexpr TextKey recent_menu{"recent_menu"};
inline constexpr NumKey as_stale{"as_stale", 0};

// An asset carried from the assets panel: armed by a press on a row (drag_path, the
// press point drag_x, drag_y), live once moved (drag_live); on release the drag ghost
// hands a live drag to the views as drop_path. The views record the drop point in
// hit_ok, hit_x, hit_y, hit_z (3-D) or drop_cx, drop_cy (2-D).
inline constexpr TextKey drag_path{"drag_path"}, drop_path{"drop_path"}, asset_sel{"asset_sel"};
inline constexpr NumKey drag_x{"drag_x", 0}, drag_y{"drag_y", 0}, drag_live{"drag_live", 0};
inline constexpr NumKey hit_ok{"hit_ok", 0}, hit_x{"hit_x", 0}, hit_y{"hit_y", 0}, hit_z{"hit_z", 0};
inline constexpr NumKey drop_cx{"drop_cx", 40}, drop_cy{"drop_cy", 40};

// Command line and start-up automation.
inline constexpr TextKey shot_name{"shot_name"}, auto_modal{"auto_modal"}, auto_select{"auto_select"},
    auto_scene{"auto_scene"};
inline constexpr NumKey auto_time{"auto_time", 0};
inline constexpr NumKey auto_play{"auto_play", 0};

// Autosave.
inline constexpr NumKey autosave{"autosave", 3};
inline constexpr NumKey autosave_t{"autosave_t", 0};

// ---- The 3-D viewport, its editor camera, picking, the move drag and the gizmo ----
// The editor camera: the target it orbits, yaw, pitch and distance.
inline constexpr NumKey ed_tx{"ed_tx", 0}, ed_ty{"ed_ty", 0}, ed_tz{"ed_tz", 0};
inline constexpr NumKey ed_yaw{"ed_yaw", 0.6}, ed_pitch{"ed_pitch", 0.42}, ed_dist{"ed_dist", 16};
inline constexpr NumKey orbit_speed{"orbit_speed", 1};
// The pose of the camera the last viewport frame looked through: six numbers.
inline constexpr TextKey ed_cam_pose{"ed_cam_pose"};
// Pointer travel of the current right-button drag.
inline constexpr NumKey v3_moved{"v3_moved", 0};

// View switches and settings.
inline constexpr NumKey view_grid{"view_grid", 1}, grid_step{"grid_step", 1}, view_campre{"view_campre", 0},
    cut_preview{"cut_preview", 1}, snap_on{"snap_on", 1};

// The move drag: node id, plane height and grab offsets.
inline constexpr TextKey v3_drag_id{"v3_drag_id"};
inline constexpr NumKey v3_drag_y{"v3_drag_y", 0}, v3_ox{"v3_ox", 0}, v3_oz{"v3_oz", 0};

// The transform gizmo: the handle under the pointer, the grabbed handle and the
// press values (gz_v0: px py pz rx ry rz sx sy sz; gz_dx: the three handle vectors).
inline constexpr TextKey gz_hover{"gz_hover"}, gz_axis{"gz_axis"};
inline constexpr TextKey gz_id{"gz_id"};
inline constexpr ListKey gz_v0{"gz_v0"}, gz_dx{"gz_dx"};
inline constexpr NumKey gz_x0{"gz_x0", 0}, gz_y0{"gz_y0", 0};

// Widget ids of the viewport's drags.
inline constexpr std::string_view id_orbit = "v3_orbit", id_pan = "v3_pan", id_move = "v3_move",
    id_gizmo = "v3_gizmo";

// ---- Panels, dialogs and drags ----
// + node id: the hierarchy row is open (read with 1).
inline constexpr std::string_view exp_ = "exp:";
// + node id: the timeline's layer shows its property rows (read with 0).
inline constexpr std::string_view tlx_ = "tlx:";

// Start-up: reopen the last project.
inline constexpr NumKey load_last{"load_last", 1};
// The interface sounds switch of the settings dialog (kept in settings.txt).
inline constexpr NumKey ui_sounds{"ui_sounds", 0};

// The context menu's subject (a node id, a path or a track).
inline constexpr TextKey ctx_arg{"ctx_arg"};

// Assets panel: the last scan, the file under the pointer, scroll, filter and the scanned rows.
inline constexpr NumKey as_scan_t{"as_scan_t", 0}, as_fi{"as_fi", 0}, as_scroll{"as_scroll", 0};
inline constexpr TextKey as_q{"as_q"};
inline constexpr ListKey as_path{"as_path"}, as_rel{"as_rel"}, as_ext{"as_ext"};

// The 2-D canvas's zoom and pan.
inline constexpr NumKey c2_zoom{"c2_zoom", 1}, c2_ox{"c2_ox", 0}, c2_oy{"c2_oy", 0};

// The 2-D canvas's drag: node, press values and handle; the inspector's text field.
inline constexpr NumKey c2_id{"c2_id", 0};
inline constexpr ListKey c2_v0{"c2_v0"};
inline constexpr TextKey c2_handle{"c2_handle"}, insp_field{"insp_field"};

// Cutscene clips: the insert time and the selected clip.
inline constexpr NumKey cs_at{"cs_at", 0}, clip_sel{"clip_sel", -1};

// Dialog window corner; the clip field a picked file fills.
inline constexpr NumKey wx{"wx", 0}, wy{"wy", 0};
inline constexpr TextKey clip_field{"clip_field"};

// The node clipboard.
inline constexpr TextKey clipboard{"clipboard"};

// The unsaved-changes question and what runs after it.
inline constexpr TextKey unsaved_then{"unsaved_then"}, confirm_title{"confirm_title"},
    confirm_msg{"confirm_msg"}, confirm_act{"confirm_act"};

// The file picker's answer; the new-project dialog.
inline constexpr TextKey pick_path{"pick_path"}, np_name{"np_name"}, np_dir{"np_dir"};
inline constexpr NumKey np_tpl{"np_tpl", 1}, np_w{"np_w", 1280}, np_h{"np_h", 720}, np_first{"np_first", 0};

// The node column a picked file fills; the file a confirmation is about; auto-key.
inline constexpr NumKey pending_src{"pending_src", 0}, autokey{"autokey", 0};
inline constexpr TextKey pending_col{"pending_col"}, confirm_target{"confirm_target"};

// Context menu and popups: kind, place, submenu and the clicks they eat.
inline constexpr TextKey menu_sub{"menu_sub"}, ctx_kind{"ctx_kind"};
inline constexpr NumKey ctx_x{"ctx_x", 0}, ctx_y{"ctx_y", 0}, ctx_eat{"ctx_eat", 0},
    popup_hit{"popup_hit", 0}, menu_sub_x{"menu_sub_x", 0}, menu_sub_y{"menu_sub_y", 0};

// The text the last copy put on the system clipboard.
inline constexpr TextKey clipboard_text{"clipboard_text"};

// The cutscene panel's clip drag.
inline constexpr NumKey cd_t0{"cd_t0", 0}, cd_d0{"cd_d0", 1}, cd_x0{"cd_x0", 0};

// The text and information dialogs.
inline constexpr TextKey text_title{"text_title"}, text_kind{"text_kind"}, text_val{"text_val"},
    info_title{"info_title"}, info_msg{"info_msg"};

// Hierarchy panel: clicks it eats, the row drag, filter, scroll and the shown rows.
inline constexpr NumKey hier_eat{"hier_eat", 0}, hdrag_id{"hdrag_id", 0}, hdrag_x{"hdrag_x", 0},
    hdrag_y{"hdrag_y", 0}, hdrag_live{"hdrag_live", 0}, hier_scroll{"hier_scroll", 0};
inline constexpr TextKey hier_q{"hier_q"};
inline constexpr ListKey hv_id{"hv_id"}, hv_depth{"hv_depth"};

// Inspector height and scroll.
inline constexpr NumKey insp_content{"insp_content", 700}, insp_scroll{"insp_scroll", 0};

// The open menu's left edge and the click that opened it.
inline constexpr NumKey menu_x{"menu_x", 0}, menu_click_eat{"menu_click_eat", 0};

// The window size dialogs lay out in.
inline constexpr NumKey ww{"ww", 0}, wh{"wh", 0};

// The file picker.
inline constexpr TextKey pick_exts{"pick_exts"}, pick_sel{"pick_sel"}, pick_name{"pick_name"},
    pick_mode{"pick_mode"}, pick_title{"pick_title"}, pick_act{"pick_act"}, pick_dir{"pick_dir"};
inline constexpr NumKey pick_scroll{"pick_scroll", 0}, native_dialogs{"native_dialogs", 0};

// Play mode: the scene, its file and the selection kept for the return.
inline constexpr TextKey play_backup{"play_backup"}, play_backup_path{"play_backup_path"};
inline constexpr NumKey play_sel_backup{"play_sel_backup", 0};

// The inspector field whose edits make one undo step.
inline constexpr TextKey insp_undo_fid{"insp_undo_fid"};

// Timeline scroll offset in seconds.
inline constexpr NumKey tl_off{"tl_off", 0};

// Timeline keyframes: the drag, the selection and scroll.
inline constexpr NumKey kd_t0{"kd_t0", 0}, kd_x0{"kd_x0", 0}, key_sel{"key_sel", -1}, kd_idx{"kd_idx", -1},
    kd_id{"kd_id", 0}, tl_scroll{"tl_scroll", 0}, kd_cur{"kd_cur", 0};

// The status line's last shown text and when it was shown.
inline constexpr TextKey status_seen{"status_seen"};
inline constexpr NumKey status_t{"status_t", 0};

}  // namespace editor::keys
