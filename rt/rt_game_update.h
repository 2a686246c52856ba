#pragma once
// One frame of the running game, before it is drawn: timeline time, co-op, the
// cutscene step and its end, exactly one game mode or the built-in player with
// triggers and camera, menu keys, script hooks and the backdrop spin. The caller has
// advanced the clocks already; nothing here writes a clock or clamps dt.
#include "rt/rt_game_keys.h"

namespace rt {

// Gives 0.
double game_update(double dt);

}  // namespace rt
