#pragma once
// The transform gizmo of the 3-D viewport: move, rotate and scale handles of the first
// selected node, drawn and dragged in one call per frame.
#include <string_view>

namespace editor {

// Draws the gizmo of the node row, takes a press on a handle (one checkpoint) and
// applies a running drag. Writes gz_hover in every call. Gives 0.
double view3d_gizmo(double row, bool hot, double t);
// A filled arrowhead at (x2, y2) pointing away from (x1, y1).
double view3d_arrow(double x1, double y1, double x2, double y2, double colour);

// One drag frame's arithmetic. v0: px py pz rx ry rz sx sy sz at the press; handles:
// the X, Y and Z handle vectors on screen at the press; (dx, dy): pointer travel since
// the press; len: this frame's handle length in world units.
struct GizmoDrag {
    std::string_view tool, axis;
    const double* v0;
    const double* handles;
    double dx, dy, len;
    bool snap;
};
// Up to three column writes, in order.
struct GizmoWrites {
    int n = 0;
    std::string_view column[3];
    double value[3];
};
GizmoWrites gizmo_drag_values(const GizmoDrag& d);

}  // namespace editor
