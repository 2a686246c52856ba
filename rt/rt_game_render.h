#pragma once
// Draws one frame of the running game into a rectangle of the window canvas, after
// game_update of the same frame: a 2-D scene over its backdrop with clickable buttons,
// or the 3-D scene with the weapon view, "draw" hooks, overlay scene, cutscene
// overlay and mode HUDs; then the subtitle and the message line.
namespace rt {

// Writes the viewport keys and "ns" ("" again on return); a fired button runs its
// action from inside the frame. Gives 0.
double game_render(double x, double y, double w, double h);

}  // namespace rt
