#pragma once
// Actor behaviours for game scripts: distance queries, facing, and per-frame steering
// (seek, flee, patrol, wander, chase) of one node on the ground plane. Nodes are rows
// of the scene under the current prefix; what a behaviour remembers between frames is
// kept under a key prefix + the node's id (rt/rt_ai_keys.h), shared across prefixes.
#include "rt/value.h"

namespace rt {

// Distances between the world positions of two rows: in 3-D, and on the ground plane.
double ai_dist(double i, double j);
double ai_dist_xz(double i, double j);
// Turns row i (its stored ry) toward row j's world position.
void ai_face(double i, double j);
// One step toward (tx, tz), facing the way it walks; the distance still to go, 0 when
// within 0.001 (then nothing is written).
double ai_seek(double i, double tx, double tz, double speed, double dt);
// One step of speed·dt away from (fx, fz), facing away; on the point itself, along +x.
void ai_flee(double i, double fx, double fz, double speed, double dt);
// Walks the points [x0, z0, x1, z1, ...] in turn, looping; the distance to the current
// point, 0 when the list holds none.
double ai_patrol(double i, const Value& points, double speed, double dt);
// Walks to random targets within radius of home, a new one every 2 to 5 s of game time.
double ai_wander(double i, double hx, double hz, double radius, double speed, double dt);
// Runs toward the player actor when it is closer than radius on the ground plane (true),
// else wanders near the node's home at half speed (false).
bool ai_chase(double i, double radius, double speed, double dt);
// The node's behaviour-tree handle, -1 for none (this system runs no trees).
double ai_bt_handle(double i);
Value ai_bt_tick(double i);

}  // namespace rt
