// The game inside the editor runs through the game shell: its update and its drawing.
#include "editor/play_game.h"

#include "rt/rt_game_render.h"
#include "rt/rt_game_update.h"

namespace editor {

void play_game_update(double dt) { rt::game_update(dt); }
void play_game_render(double x, double y, double w, double h) { rt::game_render(x, y, w, h); }

}  // namespace editor
