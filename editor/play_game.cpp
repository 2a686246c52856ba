// Until the game shell is built, a game inside the editor neither moves nor draws.
#include "editor/play_game.h"

namespace editor {

void play_game_update(double) {}
void play_game_render(double, double, double, double) {}

}  // namespace editor
