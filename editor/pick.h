#pragma once
// Reaching nodes through the 3-D viewport: the floor point under the pointer, the node
// under a screen point, click selection and the move tool's drag over the node's own
// height plane.
namespace editor {

// Casts the pointer ray onto the scene floor; writes hit_ok and, on a hit, hit_x,
// hit_y, hit_z (x and z snapped while snapping is on).
bool view3d_hit(double mx, double my);
// The row under the screen point at time t, or -1.
double view3d_pick(double mx, double my, double t);
// A left press selects (Ctrl toggles, a double click focuses) and with the move tool
// starts the drag; every call then continues a running drag.
void view3d_pick_input(double x, double y, double w, double h, double t);
// Both offsets under 10 pixels.
bool view3d_near(double ax, double ay, double bx, double by);

}  // namespace editor
