#pragma once
#include <string_view>

// The keyframe timeline's time axis, shared with the cutscene clip-track editor:
// time at the track area's left edge (`tl_off`) and pixels per second (`tl_zoom`).

namespace editor {

// The x pixel of time t for a track area starting at x0, and back.
double tl_px(double t, double x0);
double tl_time(double px, double x0);
// t on the nearest frame of the scene's rate, never below 0.
double tl_snap_time(double t);
// Seconds between labelled ruler ticks at `zoom` pixels a second and `fps` frames a second.
double tl_tick_step(double zoom, double fps);

// Pieces of the time ruler the cutscene clip-track editor draws the same way, for a
// track area at x0, w wide, in a panel from y, h high.
// The wheel over the track area: Ctrl zooms about the pointer (z becomes the new
// zoom), otherwise it pans, except with Shift held when shift_holds; takes the wheel.
void tl_wheel(double x0, double& z, bool shift_holds);
// Labelled ticks every s seconds with grid lines; frame ticks when fps > 0 and frames
// are over 6 px apart.
void tl_ticks(double y, double h, double x0, double w, double s, double z, double fps);
// The end line at length len, the shade after it and its handle: a press takes one
// checkpoint and makes `drag_id` active. True while the handle is hovered.
bool tl_end_handle(double y, double h, double x0, double w, double len, std::string_view tip,
                   std::string_view drag_id);
// The playhead line and marker at time t over the track area, with a label when not "".
void tl_playhead(double y, double h, double x0, double w, double t, std::string_view label);
// True while `id` is active with the left button held; its first frame up ends it.
bool tl_dragging(std::string_view id);

}  // namespace editor
