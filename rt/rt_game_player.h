#pragma once
// The built-in player controller: moves the actor tagged "player" of a 3-D scene when
// no game mode takes over. World y grows downward, so a jump starts with a negative
// vertical speed; node scales are half-extents.
namespace rt {

// One step: walk relative to the camera's yaw, face the move, jump, fall, stand on the
// floor and on solids, get pushed out of boxes, then the "hit" hooks of scripted nodes
// the player overlaps. Does nothing without a player. Gives 0.
double game_player_update(double dt);

}  // namespace rt
