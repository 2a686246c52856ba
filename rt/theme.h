#pragma once
// The theme: every named colour of the compiled half, chosen once here, and the
// colour lookups by node kind and palette index. A dark slate look with light text.
#include <string_view>

#include "rt/value.h"

namespace rt::theme {

// Surfaces and text.
inline constexpr double background = 0x1B1F27;
inline constexpr double text = 0xE6E9EF;
// The one accent: focus outlines, hovered list rows, accent buttons, sliders, markers.
inline constexpr double accent = 0x508EDF;
// The editor's panels and dialog bodies.
inline constexpr double panel = 0x1E232B;
inline constexpr double muted_text = 0x8A93A3;
inline constexpr double separator = 0x2E3440;     // g_hsep, g_vsep
inline constexpr double ui_separator = 0x3B4252;  // u_hsep, u_vsep
inline constexpr double border = 0x4C566A;

// Buttons.
inline constexpr double button = 0x3A4250;
inline constexpr double icon_button = 0x2A303B;
inline constexpr double icon_button_on = 0x3D5A8A;

// Fields and sliders.
inline constexpr double field = 0x232833;
inline constexpr double field_hover = 0x2B313D;
inline constexpr double edit_field = 0x161A21;
inline constexpr double focus_outline = accent;
inline constexpr double caret = 0xF0F3F8;
inline constexpr double slider_track = 0x3B4252;

// Scroll bars.
inline constexpr double bar_outline = 0x4C566A;
inline constexpr double thumb = 0x5E6B80;
inline constexpr double thumb_hover = 0x7D8BA3;

// The combo box and its list.
inline constexpr double combo_box = 0x2A303B;
inline constexpr double combo_box_hover = 0x343B48;
inline constexpr double combo_text = 0xE6E9EF;
inline constexpr double combo_arrow = 0xA8B1C0;
inline constexpr double list_background = 0x1F242D;
inline constexpr double list_border = 0x4C566A;
inline constexpr double list_hover_row = accent;
inline constexpr double list_current_marker = 0x58B271;
inline constexpr double list_row_text = 0xD8DEE9;
inline constexpr double list_current_text = 0xFFFFFF;
inline constexpr double list_thumb = 0x5E6B80;

// Panel content.
inline constexpr double kv_label = 0x8A93A3;
inline constexpr double kv_value = 0xE6E9EF;
inline constexpr double tile_text_mix = 0xF4F1E8;  // small tile letters lean toward it
inline constexpr double card_title_bar = 0x1B1F27;

// Node kinds.
inline constexpr double kind_camera = 0xE0B050;
inline constexpr double kind_light = 0xF5D76E;
inline constexpr double kind_model = 0x6FA8DC;
inline constexpr double kind_spawn = 0x58B271;
inline constexpr double kind_trigger = 0xD9634A;
inline constexpr double kind_sound = 0xB57EDC;
inline constexpr double kind_2d = 0x4FC1C9;
inline constexpr double kind_empty = 0xA0A8B5;
inline constexpr double kind_swarm = 0xE38C4A;
inline constexpr double kind_knot = 0xC77DBB;
inline constexpr double kind_fallback = 0x7D8BA3;
inline constexpr double kind_fallback_mix = 0xC9D3E0;

// The 3-D view: ground grid lines, its two axis lines, the axes gizmo of empty nodes.
inline constexpr double grid_major = 0x4A5366;
inline constexpr double grid_minor = 0x323845;
inline constexpr double grid_axis_x = 0xC8504B;
inline constexpr double grid_axis_z = 0x4B7BD0;
inline constexpr double gizmo_x = 0xE5534B;
inline constexpr double gizmo_y = 0x6CC24A;
inline constexpr double gizmo_z = 0x4D8FEA;
// Selected nodes of the 3-D passes, and the notes of a MIDI roll that are sounding.
inline constexpr double selection = 0xFFB347;
inline constexpr double midi_sounding = 0xFFF1A8;

// The bars around the views: panel bar, toolbar and status line share one colour.
inline constexpr double bar = 0x252B35;
inline constexpr double bar_label = 0x8A93A3;  // "Panels" and "Dock"
// The dock tabs' accents: Timeline, Cutscene, Script, Build, Console.
inline constexpr double dock_tab_accent[5] = {accent, 0xE38C4A, 0xF5D76E, 0x58B271, 0xB57EDC};
inline constexpr double tool_icon = 0xA8B1C0;
inline constexpr double tool_icon_lit = 0xFFD166;
inline constexpr double time_box = 0x161A21;
inline constexpr double play_accent_on = 0xE5534B;
inline constexpr double play_accent_off = 0x58B271;
inline constexpr double add_accent = accent;
inline constexpr double status_text = 0xE6E9EF;
inline constexpr double status_line_edge = 0x2E3440;
inline constexpr double status_line_text = 0xA8B1C0;
// The asset carried over the window, and the tooltip box.
inline constexpr double drag_ghost = 0x3D5A8A;
inline constexpr double drag_ghost_text = 0xFFFFFF;
inline constexpr double tip_back = 0x101318;
inline constexpr double tip_frame = 0x4C566A;
inline constexpr double tip_text = 0xE6E9EF;

// The dock's tool tabs. The console log: its lines, the newest, the footer band.
inline constexpr double log_line = 0xA8B1C0;
inline constexpr double log_newest = 0xFFFFFF;
inline constexpr double dock_footer = 0x161A21;
// Build & Export: the card colours of the Pi and VeskOS targets, the web target and
// the desktop targets.
inline constexpr double card_os = 0xB57EDC;
inline constexpr double card_web = 0x4FC1C9;
inline constexpr double card_desktop = 0x6FA8DC;
// The script editor: list column, its rows, the code view, gutter and current line.
inline constexpr double script_list = 0x1A1E25;
inline constexpr double script_row_open = 0x2E3A4F;
inline constexpr double script_row_hover = 0x262C36;
inline constexpr double script_new_button = 0x3A4250;
inline constexpr double code_back = 0x161A21;
inline constexpr double code_header = panel;
inline constexpr double code_gutter = 0x1B1F27;
inline constexpr double code_line_number = 0x5E6B80;
inline constexpr double code_line_focused = 0x26324A;
inline constexpr double code_line = 0x20262F;
// Line colours by what a line starts with: comment, "fn", "bind"/"return", control, other.
inline constexpr double code_comment = 0x6A7385;
inline constexpr double code_function = 0x6FA8DC;
inline constexpr double code_binding = 0xE38C4A;
inline constexpr double code_control = 0xC77DBB;
inline constexpr double code_plain = 0xD8DEE9;

// The 2-D canvas: the view around the design canvas, its grid and outline, and the
// selected node's resize handles (its frame is `selection`).
inline constexpr double canvas_view = 0x15181E;
inline constexpr double canvas_grid = 0x3B4252;
inline constexpr double canvas_outline = 0x4C566A;
inline constexpr double canvas_handle = 0xF0F3F8;

// The cutscene overlay: flash, dialog box fill and frame, line text, title text.
inline constexpr double cut_flash = 0xFFFFFF;
inline constexpr double cut_box = 0x12151B;
inline constexpr double cut_frame = 0x8A93A3;
inline constexpr double cut_line_text = 0xF2F4F8;
inline constexpr double cut_title = 0xFFF1D0;

// Speaker name colours of the dialog box.
inline constexpr double speaker_narrator = 0xC8CCD4;
inline constexpr double speaker_king = 0xF2C14E;
inline constexpr double speaker_queen = 0xE58FB7;
inline constexpr double speaker_daemon = 0xB86BF0;
inline constexpr double speaker_coda = 0x5ED1C2;
inline constexpr double speaker_water = 0x4FA3F7;
inline constexpr double speaker_fire = 0xF26B3A;
inline constexpr double speaker_default = 0x9FD36B;

// The HUD: tints mixed into node colours, the bar track, the image placeholder, the
// boxed button and its captions, the text button's highlight.
inline constexpr double hud_panel_frame = 0xFFFFFF;
inline constexpr double hud_bar_track = 0x1C2028;
inline constexpr double hud_bar_frame = 0xFFFFFF;
inline constexpr double hud_image_tint = 0x8A93A3;
inline constexpr double hud_image_caption = 0xC9D3E0;
inline constexpr double hud_button_base = 0x2A3140;
inline constexpr double hud_caption = 0xD8DEE9;
inline constexpr double hud_caption_selected = 0xFFFFFF;
inline constexpr double hud_highlight = 0xFFD166;

// The palette of c_pal.
inline constexpr double palette[7] = {0xE5383B, 0xF77F00, 0xD19B00, 0x2A9D49,
                                      0x1F6FD6, 0x4B3FC4, 0x9B3FC9};

// File kinds.
inline constexpr double file_model = 0x6FA8DC;
inline constexpr double file_image = 0x4FC1C9;
inline constexpr double file_audio = 0xB57EDC;
inline constexpr double file_midi = 0xC77DBB;
inline constexpr double file_script = 0xF5D76E;
inline constexpr double file_scene = 0x58B271;
inline constexpr double file_cutscene = 0xE38C4A;
inline constexpr double file_font = 0xD8DEE9;
inline constexpr double file_plain = 0x8A93A3;

// The game view: the subtitle box and its text, the message line, the co-op
// partner's actor.
inline constexpr double subtitle_box = 0x12151B;
inline constexpr double subtitle_text = 0xF2F4F8;
inline constexpr double game_message = 0xE6E9EF;
inline constexpr double peer = 0x5ED1C2;

// The shooter HUD: "MISSION FAILED", "RELOADING", a drawn weapon's name, the intro
// card's stage name.
inline constexpr double fps_failed = 0xE8483A;
inline constexpr double fps_reloading = 0xF2C94C;
inline constexpr double fps_weapon_name = 0xE6E9EF;
inline constexpr double fps_stage_name = 0xF4F1E8;

// The editor's lists and timelines: the hovered row, selected text and marks, the key
// diamond and "now" markers, the ruler, ticks, grid, end line and playhead.
inline constexpr double row_hover = script_row_hover;
inline constexpr double selected_text = list_current_text;
inline constexpr double selected_mark = list_current_text;
inline constexpr double picker_selected = icon_button_on;
inline constexpr double secondary_label = combo_arrow;
inline constexpr double icon_off = thumb;
inline constexpr double folder = kind_camera;
inline constexpr double warning_accent = kind_trigger;
inline constexpr double key_marker = speaker_king;
inline constexpr double timeline_text = list_row_text;
inline constexpr double timeline_dim_text = kind_fallback_mix;
inline constexpr double timeline_now = tool_icon_lit;
inline constexpr double timeline_ruler = 0x20252E;
inline constexpr double timeline_tick = thumb;
inline constexpr double timeline_grid = script_row_hover;
inline constexpr double timeline_end = kind_swarm;
inline constexpr double timeline_layer_row = field;
inline constexpr double playhead = play_accent_on;
// Cutscene tracks: camera, dialog, anim, audio, fx, any other.
inline constexpr double track_camera = kind_camera;
inline constexpr double track_dialog = speaker_coda;
inline constexpr double track_anim = kind_model;
inline constexpr double track_audio = kind_sound;
inline constexpr double track_fx = kind_swarm;
inline constexpr double track_other = kind_spawn;
// The editor window behind its panels, the dock, the menu badge and its text, a
// dialog's hot close box, the menu titles (File, Edit, View, Scene, Play, Build, Help).
inline constexpr double window = canvas_view;
inline constexpr double dock = script_list;
inline constexpr double menu_badge = speaker_king;
inline constexpr double menu_badge_text = canvas_view;
inline constexpr double close_hot = ui_separator;
inline constexpr double menu_title[7] = {kind_model, kind_spawn, kind_camera, 0xC678DD,
                                         0x56B6C2,   0xD9834A,   0x9AA5B8};
// Lists' selected rows and dim rows, the hierarchy's lock, the inspector's node swatches,
// the timeline's selected layer row, faded tool icons and the key marker's states.
inline constexpr double list_selected_fill = 0x2F4A73, list_dim_text = 0x6B7485;
inline constexpr double lock_on = 0xE5883B;
inline constexpr double node_white = 0xF2F2F2, node_grey = 0x8A8F99;
inline constexpr double timeline_layer_row_selected = 0x2D3A52;
inline constexpr double tool_faded = 0x434343;
inline constexpr double key_idle = 0x6B7486, key_has_keys = 0xC9A24A;
// The 3-D view's backdrop when the scene names none; a drop shadow.
inline constexpr double view_default_bg = 0x08090B, shadow = 0x000000;
// The draw-sheet's categories: the palette in order, and the colour of any other.
inline constexpr double draw_category_default = 0x56657A;
// The widget sheet's sample accents.
inline constexpr double sample_green = kind_spawn;
inline constexpr double sample_orange = kind_swarm;

}  // namespace rt::theme

namespace rt {

double kind_col(std::string_view kind);
double kind_col(const Value& kind);  // a non-text kind matches no row
double c_pal(double i);

}  // namespace rt
