#pragma once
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

}  // namespace editor
