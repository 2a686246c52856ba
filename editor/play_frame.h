#pragma once
// One frame of the game running inside the editor, in the play area.

namespace editor {

void play_frame(double x, double y, double w, double h);

}  // namespace editor
