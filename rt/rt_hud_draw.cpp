// HUD drawing: every visible 2-D node in row order (later rows on top), placed by the
// layout and mapped into the view by a fit; buttons answer the mouse and the menu keys.
#include <string>

#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_data.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/builtins.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

using scene_store::is_text;

// One drawn row: its view rectangle and the columns every kind reads.
struct Node {
    double row;
    // In view coordinates, after the fit; s is kept so that corner radii and text sizes can be
    // scaled alike.
    double X, Y, W, H;
    // What a means depends on the kind: fill opacity for a panel, text size in canvas units for a
    // label or button, and the value of a bar when its tag gives none.
    double col, a;
    double t, s;
};

Value option(double row, std::string_view key) { return nd_ex(row, key, empty_text()); }

double now() { return input_source().time_now(); }

Value replace_all(const Value& text, std::string_view from, const Value& to) {
    return str_replace(display(text), from, display(to));
}

void draw_panel(const Node& n) {
    double alpha = n.a < 0 ? 0 : n.a > 1 ? 1 : n.a;
    g_rrect_a(n.X, n.Y, n.W, n.H, 6 * n.s, n.col, alpha);
    g_rframe(n.X, n.Y, n.W, n.H, 6 * n.s, c_mix(n.col, theme::hud_panel_frame, 0.25));
}

// Half a second on, half a second off, by the clock since boot.
bool blink_on() {
    // The parity of the half-second count decides: at 1.3 s it is 2, even, so on; at 1.7 s it is
    // 3, so off.
    double half = rt_floor(2 * now());
    return half - 2 * rt_floor(half / 2) < 0.5;
}

void draw_label(const Node& n) {
    Value line = nd_get(n.row, "txt");
    std::string tag = display(nd_get(n.row, "tag"));
    if (!tag.empty()) {
        std::string key = std::string(keys::game_var_prefix) + tag;
        // Without such a variable the "{}" stays in the line. A number is floored, so 12.7 shows
        // as 12 and -0.5 as -1.
        if (has(key)) {
            Value v = get_value(key, Value::none());
            if (v.is_number()) v = Value::number(rt_floor(v.as_number()));
            line = replace_all(line, "{}", v);
        }
    }
    // Runs after the "{}" step, so fields inside the variable's own text are filled in too.
    line = hud_text_vars(line);
    // Text never goes below 6 in the view: a size of 20 at scale 0.25 would be 5.
    double size = max(6, n.a * n.s);
    double fx = anchor_fx(nd_get(n.row, "anc"));
    if (is_text(nd_ex(n.row, "blink", text("0")), "1") && !blink_on()) return;
    hud_text_wrap(hud_font(option(n.row, "font")), n.X, n.Y, n.W, size, n.col, display(line), fx);
}

void draw_text_button(const Node& n, double size, bool lit) {
    double font = hud_font(option(n.row, "font"));
    std::string caption = display(nd_get(n.row, "txt"));
    Raster& r = raster();
    double tw = r.font_width(font, size, caption);
    double colour = n.col;
    if (lit) {
        Value hi = option(n.row, "hi");
        colour = display(hi).empty() ? theme::hud_highlight : to_number(hi);
    }
    double tx = n.X + (n.W - tw) * 0.5, ty = n.Y + (n.H - size) * 0.5 - 1;
    r.text(font, tx, ty, size, colour, caption);
    if (!lit) return;
    // Swings between 0.2 and 1 about once a second, as a full turn of the sine takes 1.05 s.
    double pulse = 0.6 + 0.4 * rt_sin(6 * now());
    g_diamond(tx - 0.9 * size, n.Y + n.H * 0.5, size * 0.28 * pulse + 2, colour);
    r.hline(tx - 0.6 * size, n.Y + n.H * 0.5, size * 0.4, colour, 0.7);
}

void draw_boxed_button(const Node& n, double size, bool lit, bool selected) {
    Raster& r = raster();
    r.rect(n.X, n.Y, n.W, n.H, c_mix(theme::hud_button_base, 0, 0.35), 1);
    // The hatch reacts to hover or selection, but the caption colour to selection alone, so a
    // resting mouse can light a button without selecting it.
    ds_hatch(n.X + 1, n.Y + 1, n.W - 2, n.H - 2, n.col, 45, 5, lit ? 0.35 : 0.2);
    r.outline(n.X, n.Y, n.W, n.H, n.col, 0.95);
    ds_brackets(n.X, n.Y, n.W, n.H, min(6, n.H * 0.3), n.col);
    g_text_c(n.X + n.W * 0.5, n.Y + (n.H - size) * 0.5 - 1, size,
             selected ? theme::hud_caption_selected : theme::hud_caption, display(nd_get(n.row, "txt")));
}

// Draws the button and gives its action command when it was activated in this call.
bool draw_button(const Node& n, bool interactive) {
    double size = max(6, n.a * n.s);
    double mx = get(keys::mx), my = get(keys::my);
    // The right and bottom edges are excluded, so a mouse on the seam of two adjoining buttons
    // hovers only one.
    bool hover = interactive && mx >= n.X && my >= n.Y && mx < n.X + n.W && my < n.Y + n.H;
    Value id = nd_id(n.row);
    bool selected = eq(get_value(keys::menu_sel.name, Value::number(keys::menu_sel.dflt)), id);
    // Hovering alone does not move the selection: the mouse has to move onto the button.
    if (hover && (u_dx() != 0 || u_dy() != 0)) {
        // Stored before the key check below, so a request still pending fires this button in the
        // same call.
        put(keys::menu_sel.name, id);
        selected = true;
    }
    bool lit = hover || selected;
    if (is_text(option(n.row, "style"), "text")) draw_text_button(n, size, lit);
    else draw_boxed_button(n, size, lit, selected);

    bool activated = false;
    if (hover && get(keys::mp) > 0.5) activated = true;
    if (interactive && selected && get(keys::hud_key_fire) > 0.5) {
        activated = true;
        // Cleared at once, so one key request activates a single button even if a later row takes
        // the selection.
        put(keys::hud_key_fire, 0);
    }
    if (activated) put(keys::hud_action_node.name, id);
    return activated;
}

void draw_image(const Node& n) {
    Value src = nd_get(n.row, "src");
    double handle = image_handle(src);
    if (handle >= 0) {
        plat_image_draw(handle, n.X, n.Y, n.W, n.H);
        return;
    }
    // Reached when src is empty or its file was not found, both of which give a handle of -1.
    double tint = c_mix(n.col, theme::hud_image_tint, 0.5);
    g_frame(n.X, n.Y, n.W, n.H, tint);
    g_line(n.X, n.Y, n.X + n.W, n.Y + n.H, tint);
    g_line(n.X + n.W, n.Y, n.X, n.Y + n.H, tint);
    g_text_fit(n.X + 4, n.Y + 4, n.W - 8, 10 * n.s, theme::hud_image_caption, p_base(display(src)));
}

void draw_bar(const Node& n) {
    double v = to_num(hud_bound_value(n.row, Value::number(n.a)));
    // The floor of 0.001 keeps the division below from meeting a zero b.
    double m = max(0.001, to_num(nd_val(n.row, "b", n.t)));
    g_rrect(n.X, n.Y, n.W, n.H, 3 * n.s, theme::hud_bar_track);
    // With v 30, b 120 and W 202 the fill is 200 * 0.25 = 50 wide. The outer max keeps a box
    // narrower than 2 from getting a negative width.
    g_rrect(n.X + 1, n.Y + 1, max(0, (n.W - 2) * clampf(v / m, 0, 1)), n.H - 2, 2 * n.s, n.col);
    g_rframe(n.X, n.Y, n.W, n.H, 3 * n.s, c_mix(n.col, theme::hud_bar_frame, 0.3));
}

}  // namespace

Value hud_draw(double t, double ox, double oy, double s, const Value& interactive_value) {
    bool interactive = truth(interactive_value);
    Value result = empty_text();
    double count = nd_count();
    for (double i = 0; i < count; i++) {
        Value kind = nd_get(i, "kind");
        // A hidden button is skipped whole here, so it neither hovers nor uses up a key request.
        if (!(to_num(nd_get(i, "vis")) > 0.5) || !nd_is_2d(kind) || !hud_parent_visible(i)) continue;
        HudRect r = hud_rect(i, t);
        Node n{i, ox + r.x * s, oy + r.y * s, r.w * s, r.h * s, to_num(nd_get(i, "col")),
               to_num(nd_val(i, "a", t)), t, s};
        // A click is not cleared by the button it hits, and each activated button overwrites the
        // result, so of two under the mouse the one drawn on top wins.
        if (is_text(kind, "panel")) draw_panel(n);
        else if (is_text(kind, "label")) draw_label(n);
        else if (is_text(kind, "image")) draw_image(n);
        else if (is_text(kind, "bar")) draw_bar(n);
        else if (is_text(kind, "button") && draw_button(n, interactive)) result = nd_get(i, "scr");
    }
    return result;
}

}  // namespace rt
