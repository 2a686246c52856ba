// The game inside the editor moves through the game shell's update; until the shell
// draws a running game, nothing is drawn in the play area.
#include "editor/play_game.h"

#include "rt/rt_game_update.h"

namespace editor {

void play_game_update(double dt) { rt::game_update(dt); }
void play_game_render(double, double, double, double) {}

}  // namespace editor
