// The canvas's arithmetic: fitting it into the view, and the move and resize of a node
// by a drag measured in canvas units.
#include <algorithm>
#include <cmath>

#include "editor/canvas2d.h"
#include "rt/core.h"
#include "rt/rt_hud.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace editor {

namespace {

// Computes where the design canvas lies in its view, how a drag changes a node's box, and which
// node the pointer is on. The mapping and box functions work on their arguments and return new
// values, leaving the store alone, so a caller can run them again from the same start in each
// frame. view2d_pick applies the same offset and scale to the nodes' laid-out rectangles, so that
// what is hit matches what is drawn.
double snap8(double v) { return std::round(v / 8) * 8; }

}  // namespace

CanvasMap canvas_map(double x, double y, double w, double h, double cw, double ch, double zoom, double pan_x,
                     double pan_y) {
    // The 48 leaves a 24 px margin on both sides at zoom 1: a 1328 x 768 view fits a 1280 x 720
    // canvas at scale 1, with ox at x + 24.
    double s = std::min((w - 48) / cw, (h - 48) / ch) * zoom;
    // A side of 0 divides to infinity, which min() alone would let through.
    if (!(cw > 0) || !(ch > 0) || !(s > 0) || !std::isfinite(s)) return {x, y, 0, false};
    return {x + (w - cw * s) * 0.5 + pan_x, y + (h - ch * s) * 0.5 + pan_y, s, true};
}

CanvasBox canvas_move(CanvasBox v, double dx, double dy, bool snap) {
    v.px += dx;
    v.py += dy;
    if (snap) {
        v.px = snap8(v.px);
        v.py = snap8(v.py);
    }
    return v;
}

CanvasBox canvas_resize(CanvasBox v, std::string_view handle, double dx, double dy, bool snap) {
    rt::Value code = rt::text(handle);
    double fx = rt::anchor_fx(code), fy = rt::anchor_fy(code);
    CanvasBox out = v;
    // Fractions near 1 mean a right or bottom handle and near 0 a left or top one; a middle handle
    // matches neither test and leaves that axis unchanged.
    if (fx > 0.75) out.w = std::max(4.0, v.w + dx);
    if (fx < 0.25) {
        out.w = std::max(4.0, v.w - dx);
        // Uses the limited width, not dx: a 100 wide box dragged 98 from the left becomes 4 wide
        // and shifts by 96, so its right edge stays put.
        out.px = v.px + (v.w - out.w);
    }
    if (fy > 0.75) out.h = std::max(4.0, v.h + dy);
    if (fy < 0.25) {
        out.h = std::max(4.0, v.h - dy);
        out.py = v.py + (v.h - out.h);
    }
    if (snap) {
        // The 4 unit minimum cannot snap to nothing, since 4 / 8 rounds up to 1 and gives 8.
        out.w = snap8(out.w);
        out.h = snap8(out.h);
    }
    return out;
}

double view2d_pick(double ox, double oy, double s, double t) {
    double mx = rt::u_mx(), my = rt::u_my();
    // Rows are searched from the last to the first, so where nodes overlap the later row wins.
    for (double row = rt::nd_count() - 1; row >= 0; row--) {
        std::string kind = rt::display(rt::nd_get(row, "kind"));
        if (kind != "panel" && kind != "label" && kind != "button" && kind != "image" && kind != "bar") continue;
        if (!(rt::to_num(rt::nd_get(row, "vis")) > 0.5) || rt::to_num(rt::nd_get(row, "lock")) > 0.5) continue;
        rt::HudRect r = rt::hud_rect(row, t);
        double sx = ox + r.x * s, sy = oy + r.y * s;
        // Left and top edges count as inside, right and bottom ones do not, so a point on an edge
        // shared by two adjoining nodes belongs to one of them.
        if (mx >= sx && my >= sy && mx < sx + r.w * s && my < sy + r.h * s) return row;
    }
    return -1;
}

}  // namespace editor
