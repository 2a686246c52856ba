#pragma once
// Trigger volumes and the camera of a 3-D scene without a game mode.
namespace rt {

// Fires every visible trigger the player has just entered, in row order: the id onto
// trig_done (fire-once triggers), the action, the trigger's "trigger" hook, the
// player's. An action that switches scenes ends the walk. Gives 0.
double game_triggers();
// Places the camera: the first visible camera node's rig (pose, orbit, follow,
// timeline pose), else a camera following the player from behind. Gives 0.
double game_camera_update(double dt);

}  // namespace rt
