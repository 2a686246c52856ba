#pragma once
// The game shell as the play frame drives it: one update by dt, and the drawing of the
// running game into the play area.

namespace editor {

void play_game_update(double dt);
void play_game_render(double x, double y, double w, double h);

}  // namespace editor
