// The inspector's property rows and the submit of its text prompt.
#include "editor/prop_fields.h"

#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

constexpr double kLabel = rt::theme::text;
constexpr double kKeyOn = rt::theme::key_marker;     // a key at the playhead: the timeline's diamond colour
constexpr double kKeyIdle = rt::theme::key_idle;
constexpr double kKeyHover = rt::theme::text;
constexpr double kKeyHasKeys = rt::theme::key_has_keys;
constexpr double kPickSurface = rt::theme::button;

// The widget id of a per-node field: prefix, column, node id.
std::string field_id(std::string_view prefix, std::string_view column, const Value& id) {
    // The node id keeps a drag or focus from passing to the same column of another node: "pn_",
    // "x" and 7 give "pn_x7".
    return std::string(prefix) + std::string(column) + rt::display(id);
}

// The key button at the number row's right end; acts on presses of this frame.
void key_button(double x, double y, double w, double row, std::string_view column) {
    // The button has three states: a key at the playhead, keys elsewhere on this column, or none.
    // A press toggles the key at the playhead, and a right press clears the column's keys. Each
    // change takes its undo checkpoint first.
    double id = rt::to_num(rt::nd_id(row));
    double t = rt::get(keys::tl_t);
    bool has = rt::key_has(id, column);
    bool on = has && rt::key_at(id, column, t) >= 0;
    double kx = x + w - 8, ky = y + 12;
    bool hot = rt::u_hot(x + w - 16, y + 4, 16, 16);
    std::string tip;
    if (on) {
        // Two triangles sharing the middle line make up the filled diamond.
        rt::g_tri(kx - 5, ky, kx, ky - 5, kx + 5, ky, kKeyOn);
        rt::g_tri(kx - 5, ky, kx, ky + 5, kx + 5, ky, kKeyOn);
        tip = "Remove this key";
    } else if (has) {
        rt::icon_draw("key_off", kx, ky, 11, kKeyHasKeys);
        tip = "Add a key at the playhead (right-click: clear all keys of " + std::string(column) + ")";
    } else {
        rt::icon_draw("key_off", kx, ky, 11, hot ? kKeyHover : kKeyIdle);
        tip = "Key " + std::string(column) + " at the playhead";
    }
    if (!hot) return;
    rt::u_tip(text(tip));
    if (rt::u_pressed()) {
        undo_push();
        // The key takes the value as the node stores it, not the rounded or converted one shown in
        // the row.
        if (on) rt::key_del(rt::key_at(id, column, t));
        else rt::key_add(id, column, t, rt::to_num(rt::nd_get(row, column)), text("cubic_in_out"));
    }
    if (rt::get(keys::mrp) > 0.5 && has) {
        undo_push();
        rt::key_remove_prop(id, column);
    }
}

}  // namespace

// In "deg" mode the node holds radians, while the box, lo, hi and step work in degrees: 1.5708 is
// shown as 90, and an entry of 180 is stored as about 3.1416. In "int" mode both the text and the
// written value are rounded down, so 3.7 becomes 3 and -0.5 becomes -1.
void prop_num(std::string_view label, double x, double y, double w, double row, std::string_view column,
              double lo, double hi, double step, std::string_view mode) {
    Value id = rt::nd_id(row);
    rt::g_text(x, y + 6, 11, kLabel, label);
    double v = rt::to_num(rt::nd_get(row, column));
    bool deg = mode == "deg", whole = mode == "int";
    Value shown = deg ? rt::fmt1(v * kDegPerRad) : whole ? num(std::floor(v)) : rt::fmt2(v);
    double shown_v = deg ? v * kDegPerRad : v;
    // One checkpoint per press: the drag or typed entry that follows writes without one.
    if (rt::u_hot(x + 22, y, w - 40, 24) && rt::u_pressed()) undo_push();
    // The box ends at x + w - 18 and the key button's hot area starts at x + w - 16, so one press
    // cannot reach both.
    double r = rt::u_dragval(field_id("pn_", column, id), x + 22, y, w - 40, 24, shown_v, lo, hi, step, shown);
    // A frame without a new value writes nothing, which keeps the stored value from being rounded
    // just by being shown.
    if (rt::u_has(r)) set_prop(row, column, num(deg ? r / kDegPerRad : whole ? std::floor(r) : r));
    key_button(x, y, w, row, column);
}

void prop_text(std::string_view label, double x, double y, double w, double row, std::string_view column,
               std::string_view prefix) {
    rt::g_text(x, y + 6, 11, kLabel, label);
    std::string fid = field_id(prefix, column, rt::nd_id(row));
    Value cur = rt::nd_get(row, column);
    // Read before the text field runs, because that call can move the focus.
    bool was_focused = get_text(keys::focus) == fid;
    Value typed = rt::u_textfield(fid, x + 46, y, w - 46, 24, cur);
    if (!rt::eq(typed, cur)) {
        // The first change in a field takes the checkpoint and records the field's id; further
        // typing finds the id and takes none, so one undo reverts the whole entry.
        if (get_text(keys::insp_undo_fid) != fid) {
            undo_push();
            put_text(keys::insp_undo_fid, fid);
        }
        rt::nd_set(row, column, typed);
        mark_dirty();
    }
    // Cleared the frame after focus left, so the next focus takes its own checkpoint.
    if (!was_focused && get_text(keys::insp_undo_fid) == fid && get_text(keys::focus) != fid) put_text(keys::insp_undo_fid, "");
}

// Works as a button on release: the press makes it active, and only a release while still over it
// opens the picker, so dragging off cancels.
void prop_pick(double x, double y, double w, double row, std::string_view column, std::string_view exts,
               std::string_view title) {
    Value id = rt::nd_id(row);
    std::string pid = field_id("pp_", column, id);
    bool hot = rt::u_hot(x, y, w, 24);
    // Read before the press below is taken, so a release counts from the next frame on.
    bool held = get_text(keys::active) == pid;
    if (hot && rt::u_pressed()) rt::u_set_active(pid);
    double accent = rt::ds_col("ink");
    rt::g_rect(x, y, w, 24, rt::c_mix(kPickSurface, 0, 0.35));
    if (hot) rt::ds_hatch(x + 1, y + 1, w - 2, 22, accent, 45, 4, 0.3);
    if (held && hot) rt::g_rect_a(x, y, w, 24, accent, 0.25);
    rt::g_frame_a(x, y, w, 24, accent, hot ? 0.95 : 0.6);
    if (hot) rt::ds_brackets(x, y, w, 24, 5, accent);
    rt::g_text_c(x + w / 2, y + 5, 12, kLabel, rt::display(rt::g_fit(12, w - 8, "Pick")));
    if (hot) rt::put(keys::cursor_hand, 1);
    if (held && hot && rt::u_released()) {
        // The picker outlives this call and its command runs only on acceptance, so the node and
        // column it is meant for are left in the store first.
        rt::put(keys::pending_src, id);
        put_text(keys::pending_col, column);
        picker_open("open", title, exts, "node.set_src", rt::p_join(proj_root(), "assets"), "");
    }
}

void inspector_text_submit(std::string_view value) {
    double row = sel_index();
    // With nothing selected the text is dropped and no checkpoint is taken.
    if (row < 0) return;
    std::string column = get_text(keys::insp_field, "txt");
    undo_push();
    rt::nd_set(row, column, text(value));
}

}  // namespace editor
