// The inspector panel: the selected node's fields in a scrolled view, or the scene
// summary when nothing is selected.
#include <cmath>
#include <string>

#include "editor/assets.h"
#include "editor/editor_keys.h"
#include "editor/script_files.h"
#include "editor/commands.h"
#include "editor/inspector.h"
#include "editor/layout_constants.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/prop_fields.h"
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
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

constexpr double kLabel = rt::theme::text;
constexpr double kNote = rt::theme::muted_text;
constexpr double kOutline = rt::theme::border;
constexpr double kHover = rt::theme::focus_outline;
constexpr double kDiamond = rt::theme::key_marker;
constexpr double kDeleteAccent = rt::theme::warning_accent;  // red over blue: the toolkit's warning accent
constexpr double kNodeWhite = rt::theme::node_white;
constexpr double kNodeGrey = rt::theme::node_grey;

// Both tables share one index: picking label k stores code k, so they must keep the same order,
// row by row from the top and left to right.
constexpr std::string_view kAnchorCodes[9] = {"tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"};
constexpr std::string_view kAnchorLabels[9] = {"top left",    "top centre", "top right",
                                               "centre left", "centre",     "centre right",
                                               "bottom left", "bottom centre", "bottom right"};

constexpr std::string_view kExtraTip =
    "k=v;k=v options: hue=0.85 gain=1.2 (vmesh colour cycling), shape=sphere (orb actor), rainbow=1, flat=1, "
    "style=text, blink=1, font=Daemon";

Value text_list(const std::string_view* items, size_t n) {
    Value list = rt::list_new();
    for (size_t i = 0; i < n; i++) list = rt::list_append(list, text(items[i]));
    return list;
}

std::string header_text(double r, const std::string& kind, const Value& id) {
    std::string s = kind + "   #" + rt::display(id);
    Value par = rt::nd_get(r, "par");
    if (rt::to_num(par) > 0) s += "   child of " + rt::display(rt::nd_gid(par, "name"));
    return s;
}

double anchor_row(double L, double a, double W, double r) {
    rt::g_text(L, a + 6, 11, kLabel, "Anchor");
    Value codes = text_list(kAnchorCodes, 9);
    // A negative index, for a code outside the table, is shown as top left; the node keeps its
    // stored value until the user picks.
    double i = rt::max(0, rt::l_index(codes, rt::nd_get(r, "anc")));
    double k = rt::u_combo("insp_anc", L + 46, a, W - 46, 24, text_list(kAnchorLabels, 9), i);
    if (k >= 0 && k < 9) {
        undo_push();
        rt::nd_set(r, "anc", text(kAnchorCodes[static_cast<int>(k)]));
    }
    return a + 30;
}

// Draws position and size for a 2D node in two of the three columns with the anchor below, or a 3
// by 3 grid for a 3D node. The row top returned differs: counted from below the heading, it is t +
// 90 for 2D and t + 118 for 3D.
double transform_rows(double L, double t, double W, double r, const std::string& kind, bool flat) {
    double cw = std::floor(W / 3);
    rt::u_section(L, t, W, "TRANSFORM", rt::ds_col("ctl"));
    t += 18;
    if (flat) {
        prop_num("X", L, t, cw, r, "px", -10000, 10000, 1, "int");
        prop_num("Y", L + cw, t, cw, r, "py", -10000, 10000, 1, "int");
        prop_num("W", L, t + 30, cw, r, "w", 1, 8000, 1, "int");
        prop_num("H", L + cw, t + 30, cw, r, "h", 1, 8000, 1, "int");
        return anchor_row(L, t + 60, W, r);
    }
    struct Row {
        std::string_view cols[3];
        double lo, hi, step;
        std::string_view mode;
    };
    // Each entry gives a row's three columns with their shared limits, step and field mode. The
    // 0.001 is passed as the lower limit for scale and size, so that zero is outside their range.
    const Row rows[3] = {{{"px", "py", "pz"}, -100000, 100000, 0.02, ""},
                         {{"rx", "ry", "rz"}, -3600, 3600, 0.5, "deg"},
                         {{"sx", "sy", "sz"}, 0.001, 10000, 0.01, ""}};
    // Rows sit 44 apart; the captions at t + 30 and t + 74 go in the gaps, each above the row it
    // names.
    const double tops[3] = {t, t + 44, t + 88};
    rt::g_text(L, t + 30, 10, kNote, "rotation (degrees)");
    rt::g_text(L, t + 74, 10, kNote, kind == "model" || kind == "actor" ? "scale" : "size (half extents)");
    constexpr std::string_view kXyz[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            prop_num(kXyz[j], L + cw * j, tops[i], cw, r, rows[i].cols[j], rows[i].lo, rows[i].hi, rows[i].step,
                     rows[i].mode);
    return t + 118;
}

double colour_rows(double L, double t, double W, double r, const Value& id) {
    rt::u_section(L, t, W, "COLOUR", rt::ds_col("asm"));
    double u = t + 18;
    double c = rt::to_num(rt::nd_get(r, "col"));
    // Three channels with 4 pixels after each and 24 for the colour chip fill the row: W = 246
    // gives 70 per channel, and 3 * 74 + 24 = 246.
    double cc = std::floor((W - 36) / 3);
    double ch[3] = {rt::c_r(c), rt::c_g(c), rt::c_b(c)};
    constexpr std::string_view kIds[3] = {"insp_r", "insp_g", "insp_b"};
    constexpr std::string_view kNames[3] = {"R ", "G ", "B "};
    double got[3];
    // The node id is part of the control id, so the same channel of two nodes counts as two
    // separate controls.
    for (int i = 0; i < 3; i++)
        got[i] = rt::u_dragval(std::string(kIds[i]) + rt::display(id), L + (cc + 4) * i, u, cc, 24, ch[i], 0, 255, 1,
                               std::string(kNames[i]) + rt::display(num(ch[i])));
    // Each channel from the colour read above: dragging writes without a checkpoint.
    for (int i = 0; i < 3; i++) {
        if (!rt::u_has(got[i])) continue;
        // Starts from the stored colour and replaces one channel: 200, 100, 50 with green dragged
        // to 120 is written as 200, 120, 50.
        double v[3] = {ch[0], ch[1], ch[2]};
        v[i] = got[i];
        set_prop(r, "col", num(rt::c_rgb(v[0], v[1], v[2])));
    }
    rt::g_rect(L + W - 24, u + 2, 20, 20, c);
    rt::g_frame(L + W - 24, u + 2, 20, 20, kOutline);
    double v = u + 30;
    for (int i = 0; i < 9; i++) {
        double sx = L + 20 * i;
        rt::g_rect(sx, v, 16, 14, node_swatch(i));
        if (!rt::u_hot(sx, v, 16, 14)) continue;
        rt::g_frame(sx, v, 16, 14, kHover);
        if (rt::u_pressed()) {
            undo_push();
            rt::nd_set(r, "col", num(node_swatch(i)));
        }
    }
    return v + 24;
}

double extra_row(double L, double t, double W, double r, const Value& id) {
    rt::g_text(L, t + 6, 11, kLabel, "Extra");
    Value ex = rt::nd_get(r, "ex");
    Value e = rt::u_textfield("insp_ex" + rt::display(id), L + 46, t, W - 46, 24, ex);
    // Written as typed with no checkpoint: option strings are edited in small steps.
    if (!rt::eq(e, ex)) {
        // This write goes straight to the node, with neither undo_push nor set_prop before it, so
        // the change is marked by hand.
        rt::nd_set(r, "ex", e);
        mark_dirty();
    }
    if (rt::u_hot(L + 46, t, W - 46, 24)) rt::u_tip(text(kExtraTip));
    return t + 30;
}

double script_rows(double L, double t, double W, double r) {
    rt::u_section(L, t, W, "SCRIPT", rt::ds_col("mod"));
    t += 18;
    prop_text("Script", L, t, W - 54, r, "scr");
    if (rt::u_button("insp_scr_new", L + W - 50, t, 50, 24, "Edit", 0)) {
        // With no script set, a name is asked for, prefilled from the node's own: "Old Door" gives
        // old_door. Otherwise the script's file is opened and the dock is shown at tab 2.
        std::string scr = rt::display(rt::nd_get(r, "scr"));
        if (scr.empty()) {
            std::string name = rt::display(rt::nd_get(r, "name"));
            for (char& ch : name)
                if (ch == ' ') ch = '_';
            modal_text("New script name", "new_script", uni_to_lower(name));
        } else {
            script_open(rt::p_join(proj_root(), "scripts/" + scr + ".vesk"));
            rt::put(keys::dock_tab, 2);
            rt::put(keys::show_dock, 1);
        }
    }
    return t + 30;
}

double key_rows(double L, double t, double W, const Value& id) {
    double nid = rt::to_num(id);
    Value props = rt::key_props_of(nid);
    // Keys are looked up by node id, not by row. A node without keys gets no heading, and t comes
    // back unchanged so that no gap is left.
    if (rt::length(props) == 0) return t;
    rt::u_section(L, t, W, "KEYS", rt::ds_col("bind"));
    t += 18;
    for (const Value& pv : list_items(props)) {
        std::string p = rt::display(pv);
        double n = rt::length(rt::key_list(nid, p));
        rt::g_diamond(L + 6, t + 8, 4, kDiamond);
        rt::g_text(L + 16, t + 2, 11, kLabel, p + "  " + rt::display(num(n)) + " keys");
        // The property name in the id keeps the clear buttons apart. A row cleared here still
        // takes its 24 pixels in this frame.
        if (rt::u_button("insp_kclr" + p, L + W - 54, t - 2, 54, 20, "clear", 0)) {
            undo_push();
            rt::key_remove_prop(nid, p);
        }
        t += 24;
    }
    return t;
}

// Draws the whole form from top to bottom with t as the row cursor: each part takes the current
// top and returns the next, so parts can change height without the others knowing. Fields read and
// write by the row r, while keys and per-node control ids use id.
void node_view(double x, double w, double r, double L, double W, double V, double VH) {
    Value id = rt::nd_id(r);
    std::string kind = rt::display(rt::nd_get(r, "kind"));
    bool flat = rt::nd_is_2d(text(kind));
    // The content height is known only after drawing, so the value stored by the last drawn frame
    // is used; 620 or 720 is the floor when that value is smaller.
    double H = rt::max(flat ? 620 : 720, rt::get(keys::insp_content));
    double s = rt::u_scroll_y("insp_sb", x + 1, V, w - 1, VH, H, rt::get(keys::insp_scroll));
    rt::put(keys::insp_scroll, s);
    rt::u_clip(x + 1, V, w - 1, VH);
    // The scroll offset enters here alone, and every later position follows from top. The height
    // stored at the end is a difference from top, so the offset cancels out.
    double top = V + 6 - s, t = top;

    double kc = rt::kind_col(text(kind));
    rt::icon_draw(rt::kind_icon(kind), L + 12, t + 12, 20, kc);
    rt::g_text(L + 30, t + 1, 11, kc, header_text(r, kind, id));
    t += 18;

    prop_text("Name", L, t, W, r, "name");
    t += 30;
    double vis = rt::to_num(rt::nd_get(r, "vis")), lock = rt::to_num(rt::nd_get(r, "lock"));
    if (rt::u_check("insp_vis", L, t, "Visible", vis > 0.5)) {
        undo_push();
        rt::nd_set(r, "vis", num(1 - vis));
    }
    if (rt::u_check("insp_lock", L + 90, t, "Locked", lock > 0.5)) {
        undo_push();
        rt::nd_set(r, "lock", num(1 - lock));
    }
    t += 26;

    t = transform_rows(L, t, W, r, kind, flat);
    t = colour_rows(L, t, W, r, id);
    rt::u_section(L, t, W, text(uni_to_upper(kind)), kc);
    t = inspector_kind(L, t + 18, W, r, kind);
    t = extra_row(L, t, W, r, id);
    t = script_rows(L, t, W, r);
    prop_text("Tag", L, t, W, r, "tag");
    t = key_rows(L, t + 30, W, id);

    // The command buttons come last because Duplicate and Delete can change the set of nodes while
    // r is a row number; after them only b and top are used, not r.
    double b = t + 8;
    if (rt::u_button("insp_dup", L, b, 80, 24, "Duplicate", 0)) do_action("edit.dup");
    if (rt::u_button("insp_focus", L + 86, b, 60, 24, "Focus", 0)) do_action("view.focus");
    if (rt::u_button("insp_del", L + W - 70, b, 70, 24, "Delete", kDeleteAccent)) do_action("edit.delete");

    // Measured while drawing: the next frame's scroll range.
    rt::put(keys::insp_content, (b + 40) - top + 20);
    rt::u_unclip();
}

}  // namespace

// 0 to 6 come from the palette, 7 is white and 8 or more is grey. The 7.5 bound separates the last
// two without an exact comparison of doubles.
double node_swatch(double i) { return i < 7 ? rt::c_pal(i) : i < 7.5 ? kNodeWhite : kNodeGrey; }

void inspector_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kPanelColour);
    rt::u_vsep(x, y, h);
    rt::ds_word(x + 12, y + 8, 10, "INSPECTOR", rt::ds_col("func"), true);
    rt::u_hsep(x + 6, y + 31, w - 12);
    // L and W leave 12 pixels on the left and 22 on the right: w = 280 gives W = 246. V lies below
    // the title, and the height of h - 40 passed on ends the view 4 pixels above the panel's
    // bottom.
    double L = x + 12, W = w - 34, V = y + 36;
    double r = sel_index();
    if (r < 0) {
        inspector_scene_summary(L, V, W);
        return;
    }
    node_view(x, w, r, L, W, V, h - 40);
}

}  // namespace editor
