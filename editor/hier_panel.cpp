// The hierarchy panel: the scene's nodes as an indented tree with search, eye, lock
// and expand toggles, selection, rename on a double click and drag-and-drop moves.
#include <cmath>
#include <string>

#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/hier.h"
#include "editor/layout_constants.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

namespace theme = rt::theme;
using rt::num;

constexpr double kRowH = 22;
constexpr double kSelFill = rt::theme::list_selected_fill, kHoverFill = rt::theme::row_hover;
constexpr double kHidden = rt::theme::panel, kDimText = rt::theme::list_dim_text, kSelText = rt::theme::selected_text;
constexpr double kKeyMarker = rt::theme::key_marker, kDropMarker = rt::theme::accent, kGhost = rt::theme::drag_ghost;
constexpr double kEyeShown = rt::theme::secondary_label, kEyeHidden = rt::theme::icon_off,
                 kIconHover = rt::theme::selected_text;
constexpr double kLocked = rt::theme::lock_on, kUnlocked = rt::theme::icon_off, kAddIcon = rt::theme::text;

struct Drop {
    double target = 0;
    std::string_view where;
};

std::string exp_key(const Value& id) { return std::string(keys::exp_) + rt::display(id); }

// One row: toggles, the press that selects and arms a drag, and the drop marker.
void row(double x, double w, double ry, const Value& id, double depth, bool dragging, Drop& drop) {
    double r = rt::nd_find(id);
    double nid = rt::to_num(id);
    Value kind = rt::nd_get(r, "kind");
    bool selected = sel_has(id);
    bool hovered = rt::u_hot(x, ry, w - 12, kRowH);
    double ix = x + 8 + 14 * depth;
    if (selected) rt::g_rect(x, ry, w - 1, kRowH, kSelFill);
    else if (hovered) rt::g_rect(x, ry, w - 1, kRowH, kHoverFill);

    if (hier_has_children(nid)) {
        bool expanded = rt::get(exp_key(id), 1) > 0.5;
        rt::icon_draw(expanded ? "chev_d" : "chev_r", ix + 5, ry + 11, 8, theme::muted_text);
        if (rt::u_pressed() && rt::u_hot(ix - 2, ry, 14, kRowH)) {
            rt::put(exp_key(id), expanded ? 0.0 : 1.0);
            rt::put(keys::hier_eat, 1.0);
        }
    }
    bool vis = rt::to_num(rt::nd_get(r, "vis")) > 0.5;
    double icol = rt::kind_col(kind);
    if (!vis) icol = rt::c_mix(icol, kHidden, 0.55);
    rt::icon_draw(rt::kind_icon(kind), ix + 22, ry + 11, 12, icol);
    double tcol = selected ? kSelText : vis ? theme::text : kDimText;
    rt::g_text_fit(ix + 34, ry + 5, (x + w - 100) - ix, 12, tcol, rt::display(rt::nd_get(r, "name")));
    if (rt::key_node_has(nid)) rt::g_diamond(x + w - 62, ry + 11, 4, kKeyMarker);

    bool eye_hot = rt::u_hot(x + w - 54, ry, 16, kRowH);
    rt::icon_draw(vis ? "eye" : "eye_off", x + w - 46, ry + 11, 11, eye_hot ? kIconHover : vis ? kEyeShown : kEyeHidden);
    if (eye_hot && rt::u_pressed()) {
        undo_push();
        rt::nd_set(r, "vis", num(vis ? 0 : 1));
        rt::put(keys::hier_eat, 1.0);
    }
    bool locked = rt::to_num(rt::nd_get(r, "lock")) > 0.5;
    bool lock_hot = rt::u_hot(x + w - 36, ry, 16, kRowH);
    if (locked || lock_hot) rt::icon_draw("lock", x + w - 28, ry + 11, 10, locked ? kLocked : kUnlocked);
    if (lock_hot && rt::u_pressed()) {
        undo_push();
        rt::nd_set(r, "lock", num(locked ? 0 : 1));
        rt::put(keys::hier_eat, 1.0);
    }

    if (hovered && rt::get(keys::hier_eat) < 0.5) {
        if (rt::u_pressed()) {
            sel_press(id, rt::u_ctrl());
            rt::put(keys::hdrag_id, nid);
            rt::put(keys::hdrag_x, rt::u_mx());
            rt::put(keys::hdrag_y, rt::u_my());
            rt::put(keys::hdrag_live, 0.0);
            if (rt::u_double()) {
                // The prompt renames the first selected node: make it this one.
                sel_set(id);
                modal_text("Rename node", "node_rename", rt::display(rt::nd_get(r, "name")));
            }
        } else if (rt::u_rpressed()) {
            if (!selected) sel_set(id);
            ctx_open("node", rt::display(id), rt::u_mx(), rt::u_my());
        }
    }

    double dragged = rt::get(keys::hdrag_id);
    if (dragging && rt::get(keys::hdrag_live) > 0.5 && dragged != nid && rt::u_in(x, ry, w - 12, kRowH) &&
        !hier_inside(nid, dragged)) {
        double f = (rt::u_my() - ry) / kRowH;
        if (f < 0.25) {
            drop.where = "before";
            rt::g_rect(x + 4, ry, w - 10, 2, kDropMarker);
        } else if (f > 0.75) {
            drop.where = "after";
            rt::g_rect(x + 4, ry + 20, w - 10, 2, kDropMarker);
        } else {
            drop.where = "child";
            rt::g_frame(x + 2, ry, w - 6, kRowH, kDropMarker);
        }
        drop.target = nid;
    }
}

void end_drag(const Drop& drop) {
    bool held = rt::u_down();
    double mx = rt::u_mx(), my = rt::u_my();
    if (held && (std::fabs(mx - rt::get(keys::hdrag_x)) > 5 || std::fabs(my - rt::get(keys::hdrag_y)) > 5))
        rt::put(keys::hdrag_live, 1.0);
    bool live = rt::get(keys::hdrag_live) > 0.5;
    if (live && held) {
        std::string name = rt::display(rt::nd_gid(num(rt::get(keys::hdrag_id)), "name"));
        rt::g_rrect_a(mx + 10, my + 6, rt::g_text_w(12, name) + 20, 20, 4, kGhost, 0.9);
        rt::g_text(mx + 20, my + 10, 12, kSelText, name);
    }
    if (rt::u_released()) {
        if (drop.target > 0 && live) hier_drop(rt::get(keys::hdrag_id), drop.target, drop.where);
        held = false;
    }
    if (!held) {
        rt::put(keys::hdrag_id, 0.0);
        rt::put(keys::hdrag_live, 0.0);
    }
}

}  // namespace

void hierarchy_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kPanelColour);
    rt::u_vsep(x + w - 1, y, h);
    rt::ds_word(x + 10, y + 8, 10, "HIERARCHY", rt::ds_col("call"), true);

    if (rt::u_hot(x + w - 30, y + 5, 22, 20)) rt::u_tip(rt::text("Add a node (Shift+A)"));
    if (rt::u_icon_button("hier_add", x + w - 30, y + 5, 22, 20, "plus", 11, kAddIcon, false)) modal_open("addnode");

    Value q = rt::u_textfield("hier_q", x + 118, y + 4, std::max(40.0, w - 156), 22, rt::get_value(keys::hier_q, rt::empty_text()));
    rt::put(keys::hier_q, q);
    if (rt::display(q).empty() && get_text(keys::focus) != "hier_q")
        rt::g_text(x + 126, y + 9, 11, theme::muted_text, "search");
    rt::u_hsep(x + 6, y + 31, w - 12);

    double ly = y + 36, lh = h - 40;
    hier_visible_rows();
    double n = rt::list_len(keys::hv_id);
    double scroll = rt::u_scroll_y("hier_sb", x, ly, w - 1, lh, kRowH * n + 8, rt::get(keys::hier_scroll));
    rt::put(keys::hier_scroll, scroll);
    rt::u_clip(x, ly, w - 1, lh);

    bool dragging = rt::get(keys::hdrag_id) > 0;
    Drop drop;
    for (double i = 0; i < n; i++) {
        double ry = ly + 4 + kRowH * i - scroll;
        if (ry + kRowH < ly || ry > ly + lh) continue;
        Value id = rt::list_get(keys::hv_id, i);
        if (rt::nd_find(id) < 0) continue;
        row(x, w, ry, id, rt::to_num(rt::list_get(keys::hv_depth, i)), dragging, drop);
    }
    if (n == 0)
        rt::g_text_wrap(x + 12, ly + 8, w - 24, 12, theme::muted_text,
                        get_text(keys::hier_q).empty() ? "Empty scene. Use Scene > Add, the + button or Shift+A."
                                                   : "(no match)");
    rt::u_unclip();
    rt::put(keys::hier_eat, 0.0);

    if (dragging) end_drag(drop);
    else if (rt::u_pressed() && rt::u_hot(x, ly, w - 12, lh) && rt::u_my() > ly + 4 + kRowH * n - scroll)
        sel_clear();
}

}  // namespace editor
