// The timeline's layers and keys: one layer row per keyed or selected node, property
// rows under an expanded layer, key diamonds that select, drag and add keys, the Key
// and Auto key buttons, and the key and key-group drags.
#include "editor/timeline_rows.h"

#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/timeline.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

constexpr double kLabelW = 190, kHeaderH = 26, kRowH = 22, kBarW = 12;
// Half a millisecond: key times closer than this count as equal, since times worked out from
// frames are not exact.
constexpr double kSameTime = 0.0005;
constexpr double kButton = rt::theme::icon_button, kLayerRow = rt::theme::timeline_layer_row, kLayerRowSel = rt::theme::timeline_layer_row_selected,
                 kPropRow = rt::theme::background, kLayerTrack = rt::theme::panel, kName = rt::theme::timeline_text,
                 kNameSel = rt::theme::selected_text,
                 kPropText = rt::theme::secondary_label, kIcon = rt::theme::timeline_dim_text, kKeySel = rt::theme::selected_mark,
                 kKeyNow = rt::theme::timeline_now,
                 kLayerKey = rt::theme::muted_text, kLayerKeySel = rt::theme::selection, kHint = rt::theme::muted_text;

// One row: a node's layer, or one animated property of it.
struct Entry {
    Value id;
    std::string prop;  // "" for the layer row
};

// Names the node's expanded flag; label_cell writes it here and entries reads it back through
// get_num_of.
std::string tlx_key(const Value& id) { return std::string(keys::tlx_) + rt::display(id); }

// The colour follows the property's place in the animated list, so a property looks the same under
// every node.
double prop_colour(std::string_view prop) {
    return rt::c_pal(rt::l_index(rt::nd_props_anim(), text(prop)));
}

std::vector<Entry> entries() {
    std::vector<Value> layers = tl_layers();
    std::vector<Entry> out;
    out.reserve(layers.size());  // no moving of every entry as a long list grows
    for (const Value& id : layers) {
        out.push_back({id, ""});
        // A node with no flag stored reads as 0 and stays collapsed.
        if (get_num_of(keys::tlx_, id, 0) <= 0.5) continue;
        Value props = rt::key_props_of(rt::to_num(id));
        for (const Value& p : list_items(props)) out.push_back({id, rt::display(p)});
    }
    return out;
}

// Records the key's time and the pointer's x, and the drag later works from the difference.
// Grabbing a diamond off its centre therefore does not make it jump. The one checkpoint here
// covers the whole drag.
void start_drag(std::string_view id, double t0) {
    rt::u_set_active(id);
    rt::put(keys::kd_t0, t0);
    rt::put(keys::kd_x0, rt::u_mx());
    undo_push();
    rt::put(keys::tl_t, t0);
}

void label_cell(const TlFrame& f, const Entry& e, double r, double R) {
    bool layer = e.prop.empty(), chosen = layer && sel_has(e.id);
    rt::g_rect(f.x, R, kLabelW, kRowH, layer ? (chosen ? kLayerRowSel : kLayerRow) : kPropRow);
    rt::u_hsep(f.x, R + 21, kLabelW);
    if (!layer) {
        rt::g_text(f.x + 40, R + 5, 11, kPropText, e.prop);
        // The value shown is the property's value at the playhead, not that of a particular key.
        rt::g_text_r(f.x + 182, R + 5, 10, kPropText, rt::display(rt::fmt2(rt::to_num(rt::nd_val(r, e.prop, f.T)))));
        return;
    }
    bool open = get_num_of(keys::tlx_, e.id, 0) > 0.5;
    rt::icon_draw(open ? "chev_d" : "chev_r", f.x + 10, R + 11, 8, kIcon);
    // The first 18 px toggle the layer and the other 172 of the 190 select the node, so one press
    // does not do both.
    if (rt::u_hot(f.x, R, 18, kRowH) && rt::u_pressed()) rt::put(tlx_key(e.id), open ? 0.0 : 1.0);
    Value kind = rt::nd_get(r, "kind");
    rt::icon_draw(rt::kind_icon(kind), f.x + 26, R + 11, 11, rt::kind_col(kind));
    rt::g_text_fit(f.x + 38, R + 5, 144, 11, chosen ? kNameSel : kName, rt::display(rt::nd_get(r, "name")));
    if (rt::u_hot(f.x + 18, R, 172, kRowH) && rt::u_pressed()) sel_set(e.id);
}

// Takes both names of the node: r is its row, for reading values, and e.id its id, for finding
// keys.
void property_keys(const TlFrame& f, const Entry& e, double r, double R, bool row_hot) {
    double node = rt::to_num(e.id), mx = rt::u_mx(), colour = prop_colour(e.prop);
    double prev = 0;
    int j = 0;
    Value order = rt::key_list(node, e.prop);
    for (const Value& kv : list_items(order)) {
        double k = rt::to_num(kv), kt = rt::to_num(rt::key_get(k, "t")), X = tl_px(kt, f.TX);
        // The first key has no earlier one to join to, so the line starts with the second.
        if (j++ > 0) rt::g_line_a(prev, R + 11, X, R + 11, colour, 0.5);
        prev = X;
        bool hot = row_hot && std::fabs(mx - X) < 6, chosen = rt::get(keys::key_sel) == k;
        // The selected key's colour wins over the mark for a key at the playhead, and that wins
        // over the property colour.
        double c = chosen ? kKeySel : std::fabs(kt - f.T) < kSameTime ? kKeyNow : colour;
        rt::g_diamond(X, R + 11, hot || chosen ? 6 : 5, c);
        if (!hot) continue;
        rt::u_tip(text(e.prop + " = " + rt::display(rt::fmt2(rt::to_num(rt::key_get(k, "v")))) + " @ " +
                       rt::display(rt::fmt2(kt)) + " s  (" + rt::display(rt::key_get(k, "e")) + ")"));
        if (rt::u_pressed()) {
            rt::put(keys::key_sel, k);
            // tl_key_drags moves the key with this index, so it must be set by the time the drag
            // is active.
            rt::put(keys::kd_idx, k);
            start_drag("tl_keydrag", kt);
        }
        if (rt::u_rpressed()) {
            rt::put(keys::key_sel, k);
            ctx_open("key", rt::display(num(k)), mx, rt::u_my());
        }
    }
    if (rt::u_double() && row_hot) {
        double t = tl_snap_time(tl_time(mx, f.TX));
        undo_push();
        // The new key takes the value the property already has at that time, so the value there
        // stays as it was. The checkpoint before it lets undo remove the key.
        rt::key_add(node, e.prop, t, rt::to_num(rt::nd_val(r, e.prop, t)), text("cubic_in_out"));
    }
}

// Set by layer_keys and read by tl_key_drags in the same frame; tl_rows clears it before drawing
// the rows.
bool group_pressed = false;

void layer_keys(const TlFrame& f, const Entry& e, double R, bool row_hot) {
    double mx = rt::u_mx();
    bool chosen = sel_has(e.id);
    Value times = rt::key_times_of(rt::to_num(e.id));
    // One diamond stands for the node's keys at that time, whatever their property, and dragging
    // it moves them together.
    for (const Value& tv : list_items(times)) {
        double kt = rt::to_num(tv), X = tl_px(kt, f.TX);
        bool hot = row_hot && std::fabs(mx - X) < 6;
        // Here the playhead mark comes before the selection colour, because chosen means the whole
        // node and would otherwise hide the mark.
        double c = std::fabs(kt - f.T) < kSameTime ? kKeyNow : chosen ? kLayerKeySel : kLayerKey;
        rt::g_diamond(X, R + 11, hot ? 6 : 5, c);
        if (!hot) continue;
        rt::u_tip(text("keys @ " + rt::display(rt::fmt2(kt)) + " s  (drag to move; expand the layer for easing)"));
        if (rt::u_pressed()) {
            // Tells tl_key_drags whose keys to move; the time comes from start_drag.
            rt::put(keys::kd_id, e.id);
            start_drag("tl_timedrag", kt);
            sel_set(e.id);
            group_pressed = true;
        }
    }
    // Reached after the diamonds: a press on one has already made a drag active, so only a press
    // on bare track moves the playhead. timeline_panel carries the scrub on from the next frame.
    if (row_hot && rt::u_pressed() && get_text(keys::active).empty() && !rt::u_double()) {
        rt::put(keys::tl_t, rt::clampf(tl_snap_time(tl_time(mx, f.TX)), 0, f.L));
        rt::u_set_active("tl_scrub");
    }
}

void row(const TlFrame& f, const Entry& e, double R) {
    // Rows out of view return before the node lookup: a long list draws only a few.
    if (R + kRowH < f.y + kHeaderH || R > f.y + f.h) return;
    double r = rt::nd_find(e.id);
    // An id whose node is gone draws nothing, but its place in the list stays blank because
    // positions come from the index.
    if (r < 0) return;
    label_cell(f, e, r, R);
    bool layer = e.prop.empty();
    rt::g_rect(f.TX, R, f.TW, kRowH, layer ? kLayerTrack : 0);
    rt::u_hsep(f.TX, R + 21, f.TW);
    bool row_hot = rt::u_hot(f.TX, R, f.TW, kRowH);
    if (layer) layer_keys(f, e, R, row_hot);
    else property_keys(f, e, r, R, row_hot);
}

}  // namespace

std::vector<Value> tl_layers() {
    std::vector<Value> out = rt::key_nodes_in_rows();
    Value selected = sel_ids();
    for (const Value& id : list_items(selected)) {
        bool listed = false;
        // Searches the growing list, selected nodes just added included, so an id found twice in
        // the selection still gets one layer.
        for (const Value& v : out) listed = listed || rt::eq_exact(v, id);
        if (!listed) out.push_back(id);
    }
    return out;
}

void tl_key_buttons(const TlFrame& f) {
    double bx = f.x + 142, by = f.y + 3;
    bool hot = rt::u_hot(bx, by, 20, 20);
    if (hot) {
        rt::u_tip(text("Key the selected nodes at the playhead (K)"));
        if (rt::u_pressed()) rt::u_set_active("tl_keybtn");
    }
    // Read after the press was handled, so the button already looks pressed in that frame.
    bool held = get_text(keys::active) == "tl_keybtn";
    double c = kButton;
    if (hot) c = rt::c_tint(c, 1.15);
    if (hot && held) c = rt::c_tint(c, 0.85);
    rt::g_rrect(bx, by, 20, 20, 3, c);
    rt::icon_draw("key", f.x + 152, f.y + 13, 11, kIcon);
    // Fires on release, and only when the press began on this button and the pointer is still over
    // it; sliding off before letting go cancels.
    if (hot && held && rt::u_released()) do_action("tl.key");

    if (rt::u_hot(f.x + 164, by, 20, 20)) rt::u_tip(text("Auto key"));
    if (rt::u_icon_button("tl_ak", f.x + 164, by, 20, 20, "rec", 9, kIcon, rt::get(keys::autokey) > 0.5))
        do_action("tl.autokey");
}

void tl_rows(const TlFrame& f) {
    std::vector<Entry> rows = entries();
    // The content height is 22 px a row plus 8 of slack, so 10 rows need 228 px.
    double scroll = rt::u_scroll_y("tl_sb", f.x, f.y + kHeaderH, f.w, f.h - kHeaderH,
                                   kRowH * static_cast<double>(rows.size()) + 8, rt::get(keys::tl_scroll));
    rt::put(keys::tl_scroll, scroll);
    // Leaves out the 12 px at the right so that rows do not paint over the scroll bar.
    rt::u_clip(f.x, f.y + kHeaderH, f.w - kBarW, f.h - kHeaderH);
    group_pressed = false;
    // With f.y 0 and scroll 10, row 3 is at 26 + 2 - 10 + 66 = 84.
    for (size_t i = 0; i < rows.size(); i++)
        row(f, rows[i], f.y + kHeaderH + 2 - scroll + kRowH * static_cast<double>(i));
    if (rows.empty())
        rt::g_text(f.TX + 12, f.y + 36, 12, kHint,
                   "Select a node and press K (or the diamond in the Inspector) to add keyframes.");
    rt::u_unclip();
}

// Moves what start_drag took hold of. New times are worked out from the starting time and pointer
// position, not from the last frame, so frame rounding does not add up over a long drag.
void tl_key_drags(const TlFrame& f) {
    std::string active = get_text(keys::active);
    double mx = rt::u_mx();
    if (active == "tl_keydrag") {
        double idx = rt::get(keys::kd_idx);
        // The index is checked each time because the key list may shrink while the button is down;
        // the drag then ends instead of writing to a missing key.
        if (rt::u_down() && idx >= 0 && idx < rt::key_count()) {
            // A key at 1 s dragged 50 px at zoom 100 goes to 1.5 s.
            double nt = tl_snap_time(rt::get(keys::kd_t0) + (mx - rt::get(keys::kd_x0)) / f.Z);
            rt::key_set(idx, "t", num(nt));
            rt::put(keys::tl_t, nt);
        } else {
            put_text(keys::active, "");
        }
    } else if (active == "tl_timedrag") {
        Value id = rt::get_value(keys::kd_id, num(0));
        double t0 = rt::get(keys::kd_t0);
        if (rt::u_down()) {
            // kd_cur is the time the group has now, which differs from t0 after its first move.
            double nt = tl_snap_time(t0 + (mx - rt::get(keys::kd_x0)) / f.Z), cur = rt::get(keys::kd_cur, t0);
            // Keys are rewritten only when the snapped time changes, not on every frame the button
            // is held.
            if (std::fabs(nt - cur) > 0.0001) {
                // The group is found again by node and present time. Searching for t0 would find
                // nothing once the keys had moved.
                for (double i = 0, n = rt::key_count(); i < n; i++)
                    if (rt::eq_exact(rt::key_get(i, "node"), id) &&
                        std::fabs(rt::to_num(rt::key_get(i, "t")) - cur) < kSameTime)
                        rt::key_set(i, "t", num(nt));
                rt::put(keys::kd_cur, nt);
                rt::put(keys::tl_t, nt);
            }
        } else {
            put_text(keys::active, "");
            // -1 is below any time tl_snap_time gives, so the next press does not take a leftover
            // time for its own group.
            rt::put(keys::kd_cur, -1.0);
        }
        // On the press frame after an earlier drag, kd_cur is still -1, no key matches and the
        // snapped time is stored. Putting back t0, the time the keys really have, lets the next
        // frame's search find them even when they lie between frames.
        if (group_pressed) rt::put(keys::kd_cur, t0);
    }
}

}  // namespace editor
