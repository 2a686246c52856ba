#pragma once
// The shooter's guards: a table of 23 parallel store lists "gd_" + column, one index
// per guard, rows never removed (a dead guard keeps state 2 until the next reset).
// Guards patrol, see and hunt the player, fire bursts, react to hits, die, drop their
// weapon, and are drawn as box-limbed figures through the platform's native 3-D.
//
// Positions are their nodes' px, py (feet), pz in the current namespace; y grows
// downward, so a point h above the feet has y = py - h. Heading yaw looks along
// (sin yaw, cos yaw) in x and z. States: 0 calm, 1 alerted, 2 dead.
#include <array>
#include <string_view>
#include <vector>

#include "rt/value.h"
#include "rt/vec3.h"

namespace modes {

using rt::Value;
using rt::Vec3;

// ---- Table ------------------------------------------------------------------------------
Value gget(double i, std::string_view column);
void gset(double i, std::string_view column, const Value& v);
void gset(double i, std::string_view column, double v);
double gd_count();

// ---- Roster and state -------------------------------------------------------------------
// Rebuilds the table from the actor nodes tagged exactly "guard", in row order.
void gd_reset();
// The "weapon" option limited to 1..4 (missing, empty, a word or NaN give 1).
double gd_weapon(double i);
bool gd_alive(double i);
double gd_alive_count();
// A noise at (x, z): every calm guard closer than r turns alerted toward it.
void gd_alert_near(double x, double z, double r);
// Switches the animation; its clock restarts only when the name changes.
void gd_set_anim(double i, std::string_view name);
// Where the guard's shots start: 0.62 ahead, 0.2 to its right, 1.38 above its feet.
Vec3 gd_muzzle(double i);

// ---- Movement ---------------------------------------------------------------------------
// A difference of headings wrapped into -3.14159..3.14159 by turns of 6.28318; a
// non-finite difference is no turn.
double gd_wrap(double diff);
// One frame toward the target, sliding along solids, turning toward it; the distance
// the full step leaves.
double gd_walk_to(double i, double tx, double tz, double speed, double dt);
// Turns a share min(1, k) of the way to the heading.
void gd_face(double i, double target, double k);
// The "patrol" option's numbers [x1, z1, x2, z2, ...].
std::vector<double> gd_patrol_points(double i);

// ---- Behaviour, fire, hits --------------------------------------------------------------
// All guards for one frame; py is the player node's y, eye the player's eye y.
void gd_update_all(double dt, double px, double py, double pz, double eye);
void gd_fire(double i, double px, double py, double pz, double eye, double dist);
// The chance that a guard's shot with the weapon hits a player dist away, by the
// difficulty and whether the player moves (fp_speed above 0.5).
double gd_hit_chance(double weapon, double dist);

struct GuardRay {
    double dist;  // -1 when no zone is struck
    double zone;  // 0 head, 1 body, 2 legs; 0 on a miss
};
// The ray (unit direction) against the guard's head sphere, body and legs boxes.
GuardRay gd_ray(double i, double ox, double oy, double oz, double dx, double dy, double dz);
// Applies a hit of dmg in the zone along the shot's unit direction; 1 when it killed.
double gd_hit(double i, double zone, double dmg, double dx, double dy, double dz);

// ---- Pose and figure --------------------------------------------------------------------
// Hips and knees (left, right), shoulders and elbows (left, right), torso lean, head
// tilt, hip height offset, whole-body tilt.
using GuardPose = std::array<double, 12>;
GuardPose gd_pose(double i);
// Coat, trousers, skin, cap, boots of a look ("scientist", "guard", "officer", else
// the soldier's).
std::array<double, 5> gd_colors(std::string_view look);
// The local point turned about x by rx, then about y by ry, then moved to (x, y, z).
Vec3 gd_w(double x, double y, double z, double rx, double ry, double lx, double ly, double lz);
// Draws one limb segment and gives its local end point.
Vec3 gd_limb(double colour, double x, double y, double z, double rx, double ry, double ox, double oy, double oz,
             double ang, double len, double w, double d);
// Draws guard i's figure without any flash and gives its muzzle's world point (the
// shooter's world drawing adds fx_flash there while the guard's flash runs).
Vec3 gd_figure(double i);
// The figure with its own muzzle flash while gd_fl is above 0, visible or not.
void gd_draw(double i);
// Every guard whose node is shown (vis above 0.5), blending on around each flash.
void gd_draw_all();

}  // namespace modes
