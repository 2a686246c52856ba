// The 2-D canvas view: draws the design canvas with its grid and the scene's 2-D
// nodes as the game lays them out, frames the main selection with resize handles and
// answers zoom, pan, pick, move, resize, text edit, the canvas menu and asset drops.
// Everything is drawn before the frame's input is applied.
#include <cmath>
#include <string>

#include "editor/assets.h"
#include "editor/canvas2d.h"
#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_hud.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace editor {

namespace {

using rt::num;
using rt::text;

// Shows the canvas through one mapping per frame, worked out from the view rectangle and the
// stored zoom and pan, and shared by drawing, hit tests and drags. Gestures last over several
// frames, so their state lives in the store: the active id tells a pan, move or resize apart,
// c2_id holds the node, and c2_v0 the values at the press. A press fills these in, pan and drag
// act on them in that frame and the following ones, and releasing the button clears the active id.
// Moves and resizes are computed afresh from the starting values, so snapping does not build up
// error, whereas a pan adds up the pointer's steps.
constexpr const char* kHandles[8] = {"tl", "tc", "tr", "cl", "cr", "bl", "bc", "br"};
constexpr double kGridStep = 40;

struct Canvas {
    double cw, ch;
    CanvasMap m;
};

// Lines start one step in and stop short of the far side, leaving the border to the outline. A
// 1280 x 720 canvas gets vertical lines at 40 to 1240 and horizontal ones at 40 to 680.
void draw_grid(const Canvas& c) {
    const CanvasMap& m = c.m;
    for (double gx = kGridStep; gx < c.cw; gx += kGridStep)
        rt::g_line_a(m.ox + gx * m.s, m.oy, m.ox + gx * m.s, m.oy + c.ch * m.s, rt::theme::canvas_grid, 0.5);
    for (double gy = kGridStep; gy < c.ch; gy += kGridStep)
        rt::g_line_a(m.ox, m.oy + gy * m.s, m.ox + c.cw * m.s, m.oy + gy * m.s, rt::theme::canvas_grid, 0.5);
}

// Painted back to front: shadow, background, caption, grid and outline, then the nodes, so the
// grid lies beneath them.
void draw_canvas(const Canvas& c, double t) {
    const CanvasMap& m = c.m;
    double W = c.cw * m.s, H = c.ch * m.s;
    rt::g_rect_a(m.ox + 4, m.oy + 6, W, H, rt::theme::shadow, 0.4);
    rt::g_rect(m.ox, m.oy, W, H, rt::to_num(rt::sc_get("bg", num(0x1B1B1B))));
    std::string bg3d = rt::display(rt::sc_ex("bg3d", text("")));
    if (!bg3d.empty()) rt::g_text(m.ox + 8, m.oy + H - 18, 10, rt::theme::text, "3D background: " + bg3d);
    if (get_flag(keys::view_grid, 1)) draw_grid(c);
    rt::raster().outline(m.ox - 1, m.oy - 1, W + 2, H + 2, rt::theme::canvas_outline, 1);
    rt::hud_draw(t, m.ox, m.oy, m.s, num(0));
}

// Frames the main selection when it is a 2-D node; gives the handle under the pointer
// ("" for none), the last in the fixed order where handles overlap.
std::string draw_selection(const CanvasMap& m, double row, double t, bool hot) {
    // The row test must come first, since -1 stands for no selection and is no row to read a kind
    // from.
    if (row < 0 || !rt::nd_is_2d(rt::nd_get(row, "kind"))) return "";
    rt::HudRect r = rt::hud_rect(row, t);
    double sx = m.ox + r.x * m.s, sy = m.oy + r.y * m.s, sw = r.w * m.s, sh = r.h * m.s;
    rt::raster().outline(sx - 1, sy - 1, sw + 2, sh + 2, rt::theme::selection, 1);
    double mx = rt::u_mx(), my = rt::u_my();
    std::string under;
    for (const char* code : kHandles) {
        double hx = sx + rt::anchor_fx(text(code)) * sw, hy = sy + rt::anchor_fy(text(code)) * sh;
        rt::g_rect(hx - 4, hy - 4, 8, 8, rt::theme::canvas_handle);
        // The grab area reaches 6 px from the centre while the drawn square reaches 4, which makes
        // the handles easier to hit. When the view is not hot they are still drawn, but none is
        // reported.
        if (hot && std::fabs(mx - hx) < 6 && std::fabs(my - hy) < 6) under = code;
    }
    std::string label = rt::display(rt::nd_get(row, "name")) + "  " + rt::display(num(std::floor(r.w))) + "x" +
                        rt::display(num(std::floor(r.h)));
    rt::g_text(sx, sy - 14, 10, rt::theme::text, label);
    return under;
}

// The drag's start: the node's placement and the pointer, taken once at the press.
void begin_drag(std::string_view id, double row) {
    rt::u_set_active(id);
    // The node's id is kept, not its row, and drag looks the row up again in each frame, so a
    // change in row order does not redirect the gesture.
    rt::put(keys::c2_id, rt::nd_id(row));
    // Taken at the press, before drag writes to the node, so the undo state holds the placement
    // from before the gesture.
    undo_push();
    // Without the clear, values of the previous drag would stay in front. drag relies on this
    // order: px, py, w, h at 0 to 3, pointer x and y at 4 and 5.
    rt::list_clear(keys::c2_v0);
    for (const char* col : {"px", "py", "w", "h"}) rt::list_push(keys::c2_v0, num(rt::to_num(rt::nd_get(row, col))));
    rt::list_push(keys::c2_v0, num(rt::u_mx()));
    rt::list_push(keys::c2_v0, num(rt::u_my()));
}

void press_left(const CanvasMap& m, double row, const std::string& handle, double t) {
    // Handles are tested before nodes because they stick out past the box and may lie over a
    // neighbour, which a pick would select instead.
    if (!handle.empty() && row >= 0) {
        put_text(keys::c2_handle, handle);
        begin_drag("c2_resize", row);
        return;
    }
    double hit = view2d_pick(m.ox, m.oy, m.s, t);
    bool ctrl = rt::u_ctrl();
    if (hit < 0) {
        // Ctrl keeps the selection, so a missed click while gathering several nodes does not lose
        // them.
        if (!ctrl) sel_clear();
        return;
    }
    runtime::Value id = rt::nd_id(hit);
    sel_press(id, ctrl);
    // A double click returns before begin_drag, so it neither starts a move nor pushes an undo
    // state for one.
    if (rt::u_double()) {
        std::string kind = rt::display(rt::nd_get(hit, "kind"));
        if (kind == "label" || kind == "button") {
            put_text(keys::insp_field, "txt");
            modal_text("Text", "node_field", rt::display(rt::nd_get(hit, "txt")));
        }
        return;
    }
    // With ctrl held the press just changes the selection.
    if (!ctrl) begin_drag("c2_move", hit);
}

void input(const CanvasMap& m, double row, const std::string& handle, double t) {
    double scroll = rt::get(keys::scroll);
    // The wheel_used flag lets a single consumer take the wheel movement; it is set below once the
    // zoom has used it.
    if (scroll != 0 && !rt::flag(keys::wheel_used)) {
        // One step multiplies the zoom by 1.12, so two steps from 1 give 1.2544, within 0.2 to 6.
        // The mapping in use was computed earlier, so the change shows in the next frame.
        rt::put(keys::c2_zoom, rt::clampf(rt::get(keys::c2_zoom) * std::pow(1.12, scroll), 0.2, 6));
        rt::put(keys::wheel_used, 1);
    }
    if (rt::u_mpressed()) rt::u_set_active("c2_pan");
    // A press counts when no other gesture or widget is active, and that includes a pan begun on
    // the line above.
    if (rt::u_pressed() && get_text(keys::active).empty()) press_left(m, row, handle, t);
    if (rt::u_rpressed()) ctx_open("canvas", "", rt::u_mx(), rt::u_my());
}

void pan() {
    if (get_text(keys::active) != "c2_pan") return;
    if (!rt::u_mdown()) {
        rt::u_set_active("");
        return;
    }
    // Offsets are in screen pixels, because canvas_map adds them after scaling; the canvas follows
    // the pointer at the same speed at any zoom.
    rt::put(keys::c2_ox, rt::get(keys::c2_ox) + rt::u_dx());
    rt::put(keys::c2_oy, rt::get(keys::c2_oy) + rt::u_dy());
}

void drag(double s) {
    std::string active = get_text(keys::active);
    if (active != "c2_move" && active != "c2_resize") return;
    double r = rt::nd_find(rt::get_value(keys::c2_id, num(0)));
    // Releasing the button, losing the node or finding an incomplete start list ends the gesture,
    // and nothing is written in that frame.
    if (!rt::u_down() || r < 0 || rt::list_len(keys::c2_v0) < 6) {
        rt::u_set_active("");
        return;
    }
    double V[6];
    for (int i = 0; i < 6; i++) V[i] = rt::to_num(rt::list_get(keys::c2_v0, i));
    // Screen distance becomes canvas units: 30 px at a scale of 0.5 is a drag of 60 units. view2d
    // calls this with a usable mapping, so s is above 0.
    double dx = (rt::u_mx() - V[4]) / s, dy = (rt::u_my() - V[5]) / s;
    // Holding ctrl during the drag suspends snapping; it is read again in each frame.
    bool snap = get_flag(keys::snap_on, 1) && !rt::u_ctrl();
    CanvasBox start{V[0], V[1], V[2], V[3]};
    if (active == "c2_move") {
        CanvasBox b = canvas_move(start, dx, dy, snap);
        set_prop(r, "px", num(b.px));
        set_prop(r, "py", num(b.py));
        return;
    }
    CanvasBox b = canvas_resize(start, get_text(keys::c2_handle, "br"), dx, dy, snap);
    set_prop(r, "w", num(b.w));
    set_prop(r, "h", num(b.h));
    set_prop(r, "px", num(b.px));
    set_prop(r, "py", num(b.py));
}

void take_drop(const CanvasMap& m, double x, double y, double w, double h) {
    std::string path = get_text(keys::drop_path);
    if (path.empty() || !rt::u_in(x, y, w, h)) return;
    // The mapping in reverse: with ox 100 and s 0.5, a pointer at 300 gives canvas x 400. Both
    // coordinates are stored before the asset is added.
    rt::put(keys::drop_cx, (rt::u_mx() - m.ox) / m.s);
    rt::put(keys::drop_cy, (rt::u_my() - m.oy) / m.s);
    asset_add_to_scene(path, true);
    // Clearing the path makes the drop count once; left in place, it would be taken again in the
    // next frame.
    put_text(keys::drop_path, "");
}

std::string header_text(double cw, double ch, double zoom) {
    return rt::display(rt::sc_get("name", text(""))) + "   2D CANVAS " + rt::display(num(cw)) + "x" +
           rt::display(num(ch)) + "   zoom " + rt::display(rt::fmt1(zoom)) + "   " + get_text(keys::tool, "move");
}

}  // namespace

void view2d(double x, double y, double w, double h) {
    double t = rt::get(keys::tl_t);
    rt::g_rect(x, y, w, h, rt::theme::canvas_view);
    rt::u_clip(x, y, w, h);
    double cw = rt::to_num(rt::sc_get("cw", num(1280))), ch = rt::to_num(rt::sc_get("ch", num(720)));
    double zoom = rt::get(keys::c2_zoom);
    Canvas c{cw, ch, canvas_map(x, y, w, h, cw, ch, zoom, rt::get(keys::c2_ox), rt::get(keys::c2_oy))};
    // Without a usable scale, drawing and gestures are skipped, but the header still appears and
    // the clip is still undone at the end.
    if (c.m.ok) {
        bool hot = rt::u_hot(x, y, w, h) && !rt::flag(keys::bar_busy);
        draw_canvas(c, t);
        double row = sel_index();
        std::string handle = draw_selection(c.m, row, t, hot);
        if (hot) input(c.m, row, handle, t);
        // Pan and drag run even when the view is not hot, so a gesture goes on, and can end, after
        // the pointer has left the view.
        pan();
        drag(c.m.s);
        take_drop(c.m, x, y, w, h);
    }
    rt::g_text(x + 12, y + 10, 11, rt::theme::text, header_text(cw, ch, zoom));
    if (c.m.ok && rt::nd_count() < 0.5)
        rt::g_text_c(x + w * 0.5, y + h * 0.5 - 8, 14, rt::theme::text,
                     "Empty menu - Scene > Add 2D Control, or drag an image here");
    rt::u_unclip();
}

}  // namespace editor
