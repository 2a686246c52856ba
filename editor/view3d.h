#pragma once
// The 3-D viewport's parts below its frame (view3d, editor/views.h): the editor
// camera's pointer input and the overlay text.
namespace editor {

// Orbit, pan, fly and wheel zoom of the editor camera, the right-click menu, then the
// camera placed from the ed_* keys. Runs only while no camera preview has the view.
void view3d_camera_input(bool hover);
// Moves the camera target against the pointer motion along the screen's axes.
void view3d_pan(double dx, double dy, double dist);
// Scene label, camera frame, axis cross, counts and the empty-scene hint.
void view3d_overlay(double x, double y, double w, double h, bool camera_preview, double cam_row);

}  // namespace editor
