#pragma once
// The cutscene camera preview of the 3-D viewport: the scene's camera, fx and dialog
// clips evaluated at the playhead into the keys the game's cutscene player also writes.
namespace editor {

// Camera from the active camera clip; cut_fade, cut_box and cut_flash; the dialog line.
void cut_preview_eval(double t);
// Letterbox, flash, fade and dialog line from those keys, over the rectangle.
void cut_preview_draw(double x, double y, double w, double h);

}  // namespace editor
