#pragma once
// State keys of the toolkit core and the defaults they are read with. Flags are the
// numbers 1 and 0, set when above 0.5.
#include "rt/store.h"

namespace rt::keys {

// Frame input, written by u_begin.
inline constexpr NumKey mx{"mx", 0}, my{"my", 0}, pmx{"pmx", 0}, pmy{"pmy", 0};
inline constexpr NumKey md{"md", 0}, mrd{"mrd", 0}, mmd{"mmd", 0};
inline constexpr NumKey mp{"mp", 0}, mr{"mr", 0}, mrp{"mrp", 0}, mmp{"mmp", 0};
inline constexpr NumKey dbl{"dbl", 0}, scroll{"scroll", 0};
inline constexpr NumKey shift{"shift", 0}, ctrl{"ctrl", 0}, alt{"alt", 0};
inline constexpr NumKey now{"now", 0}, dt{"dt", 0.016};
// The frame clock time from which this frame's picture changes by itself (kNever: it does
// not); u_begin clears it, drawing that reads the clock lowers it.
inline constexpr NumKey wake_t{"wake_t", 1e300};
inline constexpr NumKey wheel_used{"wheel_used", 0}, bar_busy{"bar_busy", 0};
inline constexpr NumKey cursor_hand{"cursor_hand", 0};
inline constexpr NumKey press_x{"press_x", 0}, press_y{"press_y", 0};
inline constexpr NumKey lastclick_t{"lastclick_t", -10}, lastclick_x{"lastclick_x", 0},
    lastclick_y{"lastclick_y", 0};

// Scripted input: four parallel lists of frame, x, y and left button.
inline constexpr NumKey fake_on{"fake_on", 0}, frame{"frame", 0}, dv_i{"dv_i", 0};
inline constexpr ListKey dv_f{"dv_f"}, dv_x{"dv_x"}, dv_y{"dv_y"}, dv_d{"dv_d"};
inline constexpr NumKey fake_x{"fake_x", 0}, fake_y{"fake_y", 0}, fake_d{"fake_d", 0};
// The keys held from an entry on ("w+lctrl"; none for a four-field entry, which leaves
// them as they were), the applied set and the previous frame's.
inline constexpr ListKey dv_k{"dv_k"};
inline constexpr TextKey fake_keys{"fake_keys"}, fake_keys_prev{"fake_keys_prev"};

// Hover, clip, active widget and tooltip.
inline constexpr NumKey blk{"blk", 0}, clip_on{"clip_on", 0};
inline constexpr NumKey clip_x0{"clip_x0", 0}, clip_y0{"clip_y0", 0}, clip_x1{"clip_x1", 0},
    clip_y1{"clip_y1", 0};
// The far clip edges as a narrowing clip reads them when none was stored.
inline constexpr double clip_far_default = 100000;
inline constexpr TextKey active{"active"}, tip{"tip"}, focus{"focus"};
inline constexpr NumKey tip_t{"tip_t", 0};

// Drag anchors of the one active widget: sliders, drag-value fields, scroll bars.
// The slider's and the drag-value's value anchors are read with the widget's own value
// as their default.
inline constexpr NumKey sl_x0{"sl_x0", 0}, sl_v0{"sl_v0", 0}, ddv_v{"ddv_v", 0};
inline constexpr NumKey ddv_x{"ddv_x", 0}, sb_grab{"sb_grab", 0};
// The text of the drag-value field in edit mode.
inline constexpr TextKey dv_text{"dv_text"};

// The one combo list.
inline constexpr TextKey cb_open{"cb_open"}, cb_res{"cb_res"};
inline constexpr NumKey cb_x{"cb_x", 0}, cb_top{"cb_top", 0}, cb_hgt{"cb_hgt", 24}, cb_w{"cb_w", 120};
inline constexpr NumKey cb_cur{"cb_cur", -1}, cb_off{"cb_off", 0}, cb_eat{"cb_eat", 0};
inline constexpr ListKey cb_items{"cb_items"};

// The knob's press position; its value anchor defaults to the knob's value.
inline constexpr NumKey kn_y{"kn_y", 0}, kn_v{"kn_v", 0};

// The UI font handle; the game set-up reads it with -1 (none loaded yet).
inline constexpr NumKey font{"font", 0};

}  // namespace rt::keys
