#pragma once
// The 2-D canvas of menu and HUD scenes: the design canvas (cw x ch units) fitted into
// the view and shown through zoom and pan, with picking, move and resize of 2-D nodes.
// view2d itself is declared in editor/views.h.
#include <string_view>

namespace editor {

// Where the canvas lies in a view: a canvas point (cx, cy) shows at (ox + cx·s,
// oy + cy·s). `ok` is false when there is no usable scale (a view of 48 px or less,
// a canvas side of 0 or below): nothing may be mapped or divided by s then.
struct CanvasMap {
    double ox, oy, s;
    bool ok;
};
CanvasMap canvas_map(double x, double y, double w, double h, double cw, double ch, double zoom, double pan_x,
                     double pan_y);

// A node's stored placement in canvas units.
struct CanvasBox {
    double px, py, w, h;
};
// The node moved by (dx, dy) canvas units from v; with snap both land on multiples of 8.
CanvasBox canvas_move(CanvasBox v, double dx, double dy, bool snap);
// The node resized from v by its handle ("tl" ... "br") dragged (dx, dy): no side below
// 4 units, left and top handles keep the opposite edge; with snap the size (not the
// position) lands on multiples of 8.
CanvasBox canvas_resize(CanvasBox v, std::string_view handle, double dx, double dy, bool snap);

// The row of the topmost visible, unlocked 2-D node under the pointer, or -1.
double view2d_pick(double ox, double oy, double s, double t);

}  // namespace editor
